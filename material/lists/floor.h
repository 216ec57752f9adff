// The floors of a building: the storeys from the top down, each followed by
// the floors that hang under it (SL floors first, then foundation floors).
// Every element lies on one floor and is placed relative to the floor's base:
// the plan origin and angle of the list with base point 0 at the floor's
// bottom level and base point 1 at its top level.
#pragma once

#include "material/lists/listio.h"
#include "morv/containers.h"
#include "object/angle.h"
#include "object/base.h"
#include "object/point.h"
#include "platform/core/object.h"

class SList;

// One floor.
class kivFloor : public CObject {
    DECLARE_DYNAMIC(kivFloor)
public:
    enum Type { kOrdinary = 0, kSL = 1, kFoundation = 2 };
    enum Flag : DWORD { kDeleted = 1, kUpdated = 2 };

    DWORD m_dwParentID = kNoListID;  // the storey a hanging floor belongs to
    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    int m_nType = kOrdinary;
    double m_dTop = 0.0;
    double m_dBottom = 0.0;
    double m_dExcavationGL = 0.0;  // kept for hanging floors only
    DWORD m_dwFlag = 0;

    kivFloor() = default;
    kivFloor(const kivFloor& o) = default;
    kivFloor& operator=(const kivFloor& o) = default;

    bool operator==(const kivFloor& o) const { return m_dwID == o.m_dwID; }
    bool operator!=(const kivFloor& o) const { return m_dwID != o.m_dwID; }

    double GetHeight() const { return m_dTop - m_dBottom; }
    // Bottom level for storeys and SL floors, top level for foundation floors.
    double GetLevel() const { return m_nType == kFoundation ? m_dTop : m_dBottom; }
    // Storeys and SL floors keep their bottom, foundation floors their top.
    bool SetHeight(double h);
    // Moves the floor, keeping its height, so that its level becomes l.
    bool SetLevel(double l);
    void Update() { m_dwFlag |= kUpdated; }
    bool IsUpdate() const { return (m_dwFlag & kUpdated) != 0; }
    bool IsDelete() const { return (m_dwFlag & kDeleted) != 0; }

    // The current row record (no version); SerializeOld reads the older one,
    // which opens with its own version.
    void Serialize(CArchive& ar) override;
    void SerializeOld(CArchive& ar);
};

class SFloor : public SPArray<kivFloor> {
    DECLARE_DYNAMIC(SFloor)
    friend class SList;

public:
    SFloor() = default;
    SFloor(const SFloor& o);
    SFloor& operator=(const SFloor& o);
    ~SFloor() override;

    // ---- lookups ----
    bool Find(int& index, DWORD id) const;    // from the last row
    // The last row with the name as Add holds it (kivlists::FindKept).
    bool Find(DWORD& id, const CStringW& name) const;
    DWORD Find(const CStringW& name) const;
    bool IsEmpty(DWORD id) const;
    bool IsEmpty(const CStringW& name) const;
    using SPArray<kivFloor>::IsEmpty;
    kivFloor* GetData(DWORD id);
    const kivFloor* GetData(DWORD id) const;
    kivFloor* operator[](DWORD id) { return GetData(id); }
    const kivFloor* operator[](DWORD id) const { return GetData(id); }
    kivFloor* GetAt(int index) const { return SPArray<kivFloor>::GetAt(index); }
    int GetSize() const { return static_cast<int>(SPArray<kivFloor>::GetSize()); }
    DWORD GetID(int index) const { return GetAt(index)->m_dwID; }

    CStringW GetName(DWORD id) const;
    int GetType(DWORD id) const;
    double GetTop(DWORD id) const;
    double GetBottom(DWORD id) const;
    double GetExcavationGL(DWORD id) const;
    double GetHeight(DWORD id) const;
    DWORD Parent(DWORD id) const;
    // The IDs of the floors of a type in list order (type 4: all floors).
    int GetIDs(SArray<DWORD>& ids, int type) const;
    SArray<DWORD> Child(DWORD id) const;
    SArray<DWORD> Child(DWORD id, int type) const;
    bool HaveChild(DWORD id) const;
    bool HaveChild(DWORD id, int type) const;
    DWORD UpperFloor(DWORD id) const;
    DWORD UnderFloor(DWORD id) const;
    // Sort key: storeys 0x2000000 - index, SL floors 0x3000000 - index,
    // foundation floors 0x1000000 - index; -1 for an unknown floor.
    int Ranking(DWORD id) const;
    static const char16_t* GetTypeName(int type);
    GBase GetBase(DWORD id) const;
    int GetMode() const { return m_nMode; }
    bool SetMode(int mode);
    const GPoint2d& GetOrigin() const { return m_Origin; }
    const SRadian& GetAngle() const { return m_Angle; }
    DWORD GetNextID() const { return m_dwNextID; }

    // ---- editing ----
    DWORD Add(const CStringW& name) { return Add(name, kivFloor::kOrdinary, kNoListID); }
    DWORD Add(const CStringW& name, int type, DWORD floorID);
    DWORD AddCopy(DWORD sourceID, DWORD positionID);
    bool CopyTo(DWORD sourceID, DWORD targetID);
    bool SetName(DWORD id, const CStringW& name);
    bool SetHeight(DWORD id, double h);
    bool SetTop(DWORD id, double l);
    bool SetBottom(DWORD id, double l);
    bool SetExcavationGL(DWORD id, double l);
    bool MoveTo(DWORD id, DWORD targetID);
    bool Delete(DWORD id);
    bool CancelDelete(DWORD id);
    bool IsDelete(DWORD id) const;
    bool IsUpdate() const;

    void Serialize(CArchive& ar) override;

private:
    void Remove();
    void ReleaseUpdate();
    void Initialize();
    void Setup(SList* list) { m_pList = list; }

    void DeleteRows();
    void CopyRows(const SFloor& o);
    int IndexOf(DWORD id) const;  // -1 when unknown
    // The storeys above index k that sit on a floor whose old top was oldTop
    // follow it to newTop (the stacking of mode 1).
    void FollowUp(int k, double oldTop, double newTop);
    // Moves the storey at index k and its hanging floors to level l.
    void SetGroupLevel(int k, double l);
    int ChildCount(int k) const;  // rows directly after k that hang under it
    int LowestStorey() const;     // index, -1 without storeys
    // Moves count rows from k to stand before the row that stood at dest.
    void MoveBlock(int k, int count, int dest);

    DWORD m_dwNextID = 0;
    SRadian m_Angle;
    GPoint2d m_Origin;
    int m_nMode = 0;
    bool m_bUpdate = false;
    SList* m_pList = nullptr;
};
