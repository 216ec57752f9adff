// The update records of a generated-objects part: for every element whose
// solids were computed, its update time at that moment, its base parts code
// and the objects it touched. SPreviousUpdate is one table per solid group;
// lookups take the first record of a material ID, in insertion order.
#pragma once

#include "morv/containers.h"
#include "platform/core/afx.h"
#include "platform/core/datetime.h"

class CArchive;
class SMaterial;

struct kivPreviousUpdate {
    static constexpr DWORD kNone = 0x7fffffff;

    kivPreviousUpdate() = default;
    explicit kivPreviousUpdate(const SMaterial* element);

    // The key: records are found by material ID alone.
    bool operator==(const kivPreviousUpdate& o) const { return MaterialID == o.MaterialID; }
    bool operator!=(const kivPreviousUpdate& o) const { return !(*this == o); }

    DWORD MaterialID = kNone;
    int BaseParts = 0;
    SArray<DWORD> TouchIDs;
    COleDateTime Update;
};

class SPreviousUpdate : public CObject {
    DECLARE_SERIAL(SPreviousUpdate)

public:
    SPreviousUpdate() = default;
    SPreviousUpdate(const SPreviousUpdate& o) : CObject(), m_Records(o.m_Records) {}
    SPreviousUpdate& operator=(const SPreviousUpdate& o) {
        m_Records = o.m_Records;
        return *this;
    }
    ~SPreviousUpdate() override = default;

    // Appends the element's record (also when it is already present).
    int Add(const SMaterial* element);
    int Add(const kivPreviousUpdate& record) { return int(m_Records.Add(record)); }
    bool Find(int& index, DWORD materialID) const;

    kivPreviousUpdate& operator[](int index) { return m_Records[index]; }
    const kivPreviousUpdate& operator[](int index) const { return m_Records[index]; }
    // The update time of the first record of the ID; null when none.
    COleDateTime* operator[](DWORD materialID);
    const COleDateTime* operator[](DWORD materialID) const;

    int GetSize() const { return int(m_Records.GetSize()); }
    void SetSize(int size) { m_Records.SetSize(size); }
    void RemoveAt(int index) { m_Records.RemoveAt(index); }
    void RemoveAll() { m_Records.RemoveAll(); }

    bool GetTouchIDs(DWORD materialID, SArray<DWORD>& out) const;
    // True also when the object was already there.
    bool SetTouchID(DWORD materialID, DWORD objectID);
    bool SetTouchIDs(DWORD materialID, const SArray<DWORD>& ids);
    bool RemoveTouchID(DWORD materialID, DWORD objectID);
    bool RemoveAllTouchIDs(DWORD materialID);
    bool IsObjectTouched(DWORD materialID, DWORD objectID) const;

    // The table as a generated-objects part stores it: count, then each
    // record with its touched IDs (the layout does not depend on version).
    void Serialize(CArchive& ar, int version);
    // The older layout with its own version 11; records of older versions
    // hold no touched IDs and are dropped on reading.
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

    static constexpr int kOldVersion = 11;

private:
    SArray<kivPreviousUpdate> m_Records;
    kivPreviousUpdate* Lookup(DWORD materialID);
    const kivPreviousUpdate* Lookup(DWORD materialID) const;
};

// Whether a stored solid made at time `record` is still current for an
// element last updated at `element`: the record is later, or both lie
// within half a second (or both are null).
bool IsRecordCurrent(const COleDateTime& record, const COleDateTime& element);
