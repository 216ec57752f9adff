// The named spans that span elements refer to. Row 0 is the no-span row (ID 0,
// empty name): it is never moved or removed and nothing is copied in front
// of it. Spans are removed at once; names are trimmed.
#pragma once

#include "material/lists/listio.h"
#include "morv/containers.h"
#include "platform/core/object.h"

class SSpanList : public CObject {
    DECLARE_DYNAMIC(SSpanList)
public:
    // One span: bit 0 of the flag word switches estimation, bit 8 the objects
    // (a span whose objects are off is never estimated). The update word is
    // not stored.
    class List {
    public:
        enum : DWORD { kEstimation = 0x1, kObject = 0x100 };

        DWORD m_dwID = 0;
        CStringW m_strName;
        DWORD m_dwFlag = 0;
        DWORD m_dwUpdate = 0;

        List() = default;
        List(const List& o) : m_dwID(o.m_dwID), m_strName(o.m_strName), m_dwFlag(o.m_dwFlag) {}
        List& operator=(const List& o) {
            m_dwID = o.m_dwID;
            m_strName = o.m_strName;
            m_dwFlag = o.m_dwFlag;
            return *this;
        }
        bool operator==(const List& o) const {
            return m_dwID == o.m_dwID && m_strName == o.m_strName && m_dwFlag == o.m_dwFlag;
        }
        bool operator!=(const List& o) const { return !(*this == o); }

        bool IsEstimationValid() const { return (m_dwFlag & (kEstimation | kObject)) == (kEstimation | kObject); }
        bool IsObjectValid() const { return (m_dwFlag & kObject) != 0; }
        bool IsUpdated() const { return (m_dwUpdate & 1) != 0; }
        void ValidateEstimation(bool on) { m_dwFlag = on ? m_dwFlag | kEstimation : m_dwFlag & ~DWORD(kEstimation); }
        void ValidateObject(bool on) { m_dwFlag = on ? m_dwFlag | kObject : m_dwFlag & ~DWORD(kObject); }
        void Update() { m_dwUpdate |= 1; }
        void ReleaseUpdate() { m_dwUpdate = 0; }
        void Serialize(CArchive& ar, int version);
    };

    SSpanList() = default;
    SSpanList(const SSpanList& o) : CObject(), m_dwNextID(o.m_dwNextID), m_Lists(o.m_Lists) {}
    SSpanList& operator=(const SSpanList& o) {
        m_dwNextID = o.m_dwNextID;
        m_Lists = o.m_Lists;
        return *this;
    }

    void Initialize();
    void SetDefaultSettings();

    DWORD AddSpan(const CStringW& name);
    bool CopyTo(DWORD sourceID, DWORD beforeID);
    bool MoveTo(DWORD id, DWORD beforeID);
    bool RemoveSpan(DWORD id);
    bool SetName(DWORD id, const CStringW& name);
    bool ValidateEstimation(DWORD id, bool on);
    bool ValidateObject(DWORD id, bool on);

    bool IsEstimationValid(DWORD id) const;
    bool IsObjectValid(DWORD id) const;
    bool IsUpdated(DWORD id) const;
    bool IsUpdated() const;
    void ReleaseUpdate();

    // The span with the name as AddSpan holds it (kivlists::FindKept).
    DWORD Find(const CStringW& name) const;
    CStringW GetName(DWORD id) const;
    CStringW operator[](DWORD id) const { return GetName(id); }
    int GetListIDs(SArray<DWORD>& ids) const;
    bool IsListEmpty(DWORD id) const;
    int GetSize() const { return static_cast<int>(m_Lists.GetSize()); }
    const List& GetAt(int index) const { return m_Lists[index]; }
    DWORD GetNextID() const { return m_dwNextID; }

    void Serialize(CArchive& ar) override;

protected:
    bool Find(int& index, DWORD id) const;
    bool FindName(int& index, const CStringW& name) const;

private:
    DWORD m_dwNextID = 0;
    kivlists::ValueRows<List> m_Lists;
};
