// The five formwork lists in which a building kept its finish types before
// the finish layer list existed. They are only read, from an older list
// section, to rebuild the finish layer list; nothing writes them and nothing
// keeps them afterwards.
#pragma once

#include "material/lists/decoration.h"
#include "material/lists/listio.h"
#include "morv/containers.h"
#include "platform/core/object.h"

// Row records: each opens with its own u32 version.
class kivDecoration1List1_1 : public CObject {
    DECLARE_DYNAMIC(kivDecoration1List1_1)
public:
    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    DWORD m_dwValue1 = 0;
    double m_dValue = 0.0;
    DWORD m_dwValue2 = 0;
    void Serialize(CArchive& ar) override;
};

class kivDecoration1List1_2 : public CObject {
    DECLARE_DYNAMIC(kivDecoration1List1_2)
public:
    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    DWORD m_dwValue1 = 0;
    double m_dValue1 = 0.0;
    double m_dValue2 = 0.0;
    DWORD m_dwValue2 = 0;
    void Serialize(CArchive& ar) override;
};

// A formwork entry: a formwork kind in the older numbering (0-15).
class kivDecoration1List2_1 : public CObject {
    DECLARE_DYNAMIC(kivDecoration1List2_1)
public:
    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    DWORD m_dwCast = 0;
    float m_fValue = 0.0f;  // f64 in rows before version 11
    SArray<DWORD> m_Values;
    void Serialize(CArchive& ar) override;
};

class kivDecoration1List2_2 : public CObject {
    DECLARE_DYNAMIC(kivDecoration1List2_2)
public:
    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    SArray<DWORD> m_Values;
    void Serialize(CArchive& ar) override;
};

class SDecoration1List3;

// A finish type: one to three levels below an optional ceiling space, and per
// surface category (the IDs of the default category tree) a formwork entry ID.
class kivDecoration1List3 : public CObject {
    DECLARE_DYNAMIC(kivDecoration1List3)
public:
    enum { kMaxLevels = 3 };
    SDecoration1List3* m_pOwner = nullptr;
    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    DWORD m_dwLevels = 1;
    DWORD m_dwCeiling = 0;
    double m_dHeights[4] = {};  // ceiling space, level 1, level 2, level 3
    SArray<DWORD> m_Categories;
    // The value of a category; 0x7fffffff when none was stored.
    DWORD GetCategory(DWORD id) const {
        return id < static_cast<DWORD>(m_Categories.GetSize()) ? m_Categories[static_cast<int>(id)] : kNoListID;
    }
    void Serialize(CArchive& ar) override;
};

// Every old list: u32 version, u32 next list ID, u32 row count, the rows.
template <class Row>
class TOldFinishList : public CObject {
public:
    TOldFinishList() = default;
    TOldFinishList(const TOldFinishList&) = delete;
    TOldFinishList& operator=(const TOldFinishList&) = delete;
    ~TOldFinishList() override { DeleteRows(); }

    int GetSize() const { return static_cast<int>(m_Rows.GetSize()); }
    const Row* GetData(int index) const { return m_Rows.GetAt(index); }
    DWORD GetNextID() const { return m_dwNextID; }

    // Reads only: nothing stores the old lists.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) return;
        DeleteRows();
        DWORD version = 0;
        ar >> version >> m_dwNextID;
        // A row holds at least its version, ID and name length.
        const int n = kivlists::LoadPlainCount(ar, 4 + 4 + 1);
        for (int i = 0; i < n; ++i) {
            Row* row = new Row;
            m_Rows.Add(row);
            Link(*row);
            row->Serialize(ar);
        }
    }

protected:
    virtual void Link(Row&) {}
    void DeleteRows() {
        for (int i = 0; i < GetSize(); ++i) delete m_Rows[i];
        m_Rows.RemoveAll();
    }
    SPArray<Row> m_Rows;
    DWORD m_dwNextID = 0;
};

class SDecoration1List1_1 : public TOldFinishList<kivDecoration1List1_1> {
    DECLARE_DYNAMIC(SDecoration1List1_1)
};
class SDecoration1List1_2 : public TOldFinishList<kivDecoration1List1_2> {
    DECLARE_DYNAMIC(SDecoration1List1_2)
};
class SDecoration1List2_1 : public TOldFinishList<kivDecoration1List2_1> {
    DECLARE_DYNAMIC(SDecoration1List2_1)
public:
    // The older formwork kind of the entry with the ID; 0 when none has it.
    DWORD GetCast(DWORD id) const;
};
class SDecoration1List2_2 : public TOldFinishList<kivDecoration1List2_2> {
    DECLARE_DYNAMIC(SDecoration1List2_2)
};

class SDecoration1List3 : public TOldFinishList<kivDecoration1List3> {
    DECLARE_DYNAMIC(SDecoration1List3)
public:
    void Setup(const SDecoration1List2_1* casts, const SDecoration1List2_2* list2) {
        m_pCasts = casts;
        m_pList2 = list2;
    }
    const SDecoration1List2_1* GetCasts() const { return m_pCasts; }
    // Rebuilds the finish layer list from the finish types.
    void Convert(SDecorationList& target) const;

    // Reads the five records that an older list section holds in place of the
    // finish layer list and rebuilds that list from them.
    static void LoadOld(CArchive& ar, SDecorationList& target);

protected:
    void Link(kivDecoration1List3& row) override { row.m_pOwner = this; }

private:
    const SDecoration1List2_1* m_pCasts = nullptr;
    const SDecoration1List2_2* m_pList2 = nullptr;
};
