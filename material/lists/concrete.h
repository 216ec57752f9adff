// The concrete kinds of a building, which kind is used on which floor for
// which part, and the fixed names of the construction works.
#pragma once

#include "material/lists/array2.h"
#include "material/lists/listio.h"
#include "morv/containers.h"
#include "platform/core/object.h"

class SList;

// The concrete kinds: named rows with a bracket and an exclude switch.
// Rows are removed at once; there is no update state.
class SConcreteList : public CObject {
    DECLARE_DYNAMIC(SConcreteList)
    friend class SList;

public:
    class Item {
    public:
        enum : DWORD { kBracket = 1, kExclude = 2 };
        DWORD m_dwID = 0;
        CStringW m_strName;
        DWORD m_dwFlag = 0;

        bool operator==(const Item& o) const {
            return m_dwID == o.m_dwID && m_strName == o.m_strName && m_dwFlag == o.m_dwFlag;
        }
        bool operator!=(const Item& o) const { return !(*this == o); }
        bool IsBracket() const { return (m_dwFlag & kBracket) != 0; }
        bool IsExclude() const { return (m_dwFlag & kExclude) != 0; }
        void ValidateBracket(bool on) { m_dwFlag = on ? m_dwFlag | kBracket : m_dwFlag & ~DWORD(kBracket); }
        void ValidateExclude(bool on) { m_dwFlag = on ? m_dwFlag | kExclude : m_dwFlag & ~DWORD(kExclude); }
        void Serialize(CArchive& ar, int version);
    };

    SConcreteList() = default;
    SConcreteList(const SConcreteList& o) : CObject(), m_Items(o.m_Items), m_dwNextID(o.m_dwNextID) {}
    SConcreteList& operator=(const SConcreteList& o) {
        m_Items = o.m_Items;
        m_dwNextID = o.m_dwNextID;
        return *this;
    }

    DWORD AddList(const CStringW& name, bool bracket, bool exclude);
    // Refused while any floor uses the kind for any part.
    bool RemoveList(DWORD id);
    bool SetName(DWORD id, const CStringW& name);
    bool ValidateBracket(DWORD id, bool on);
    bool ValidateExclude(DWORD id, bool on);
    bool IsBracket(DWORD id) const;
    bool IsExclude(DWORD id) const;
    bool IsListEmpty(DWORD id) const;

    // The kind with the name as AddList holds it (kivlists::FindKept).
    DWORD Find(const CStringW& name) const;
    CStringW GetName(DWORD id) const;
    CStringW operator[](DWORD id) const { return GetName(id); }
    int GetListIDs(SArray<DWORD>& ids) const;
    int GetSize() const { return static_cast<int>(m_Items.GetSize()); }
    const Item& GetAt(int index) const { return m_Items[index]; }
    DWORD GetNextID() const { return m_dwNextID; }

    void Initialize();
    void SetDefaultSettings();
    void Setup(SList* list) { m_pList = list; }
    void Serialize(CArchive& ar) override;

private:
    bool Find(int& index, DWORD id) const;
    bool FindName(int& index, const CStringW& name) const;

    kivlists::ValueRows<Item> m_Items;
    DWORD m_dwNextID = 0;
    SList* m_pList = nullptr;
};

// The concrete kind ID of each floor (one column per floor ID) and parts code
// (128 rows).
class SConcreteSharedList : public SArray2<DWORD> {
    DECLARE_DYNAMIC(SConcreteSharedList)
    friend class SList;

public:
    enum { kCodes = 128 };
    enum : DWORD { kUpdated = 2 };

    SConcreteSharedList();
    SConcreteSharedList(const SConcreteSharedList& o);
    SConcreteSharedList& operator=(const SConcreteSharedList& o);

    DWORD GetConcreteID(DWORD floorID, int code) const;
    bool SetConcreteID(DWORD floorID, int code, DWORD concreteID);
    bool IsUsedID(DWORD concreteID) const;
    const SArray<DWORD>& GetFloorIDs() const { return m_FloorIDs; }

    void Initialize();
    void SetDefaultSettings();
    bool IsUpdate() const { return (m_dwFlag & kUpdated) != 0; }
    void ReleaseUpdate() { m_dwFlag = 0; }

    // Form 1: the current record (no version); form 0: the older record with
    // 100 one-byte codes per floor; other forms do nothing.
    void Serialize(CArchive& ar, int form);
    using SArray2<DWORD>::Serialize;

private:
    bool AddFloor(DWORD floorID);
    bool RemoveFloor(DWORD floorID);
    bool CopyTo(DWORD sourceID, DWORD targetID);
    void Setup(SList* list) { m_pList = list; }
    int Column(DWORD floorID) const { return m_FloorIDs.Find(floorID); }

    SArray<DWORD> m_FloorIDs;
    DWORD m_dwFlag = 0;
    SList* m_pList = nullptr;
};

// The fixed names of the 18 construction works (not stored).
class SConstructionList {
public:
    enum { kCount = 18 };
    SConstructionList();
    // An empty name outside 0 to 17.
    CStringW operator[](int index) const { return index >= 0 && index < kCount ? m_Names[index] : CStringW(); }

private:
    CStringW m_Names[kCount];
};
