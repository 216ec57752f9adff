// SMaterial: the base of every building element. It holds what all elements
// share (identity in the container, schedule entry, floor, parent and
// children, rotation, parts code, option flags, term, name, time of the last
// change), the pick-ID scheme through which the plan view and the editing
// layer address an element's handles, the common record that opens every
// element's stored record, and the virtual interface that the element
// classes override. Base operations that have nothing to do give fixed
// nothing-results (false, 0x7fffffff, empty arrays and strings, 0.0).
#pragma once

#include <map>
#include <vector>

#include "morv/containers.h"
#include "object/angle.h"
#include "object/base.h"
#include "object/face.h"
#include "object/gframe2d.h"
#include "object/gframe3d.h"
#include "object/point.h"
#include "object/points.h"
#include "object/solid.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CDC;
class SView;
class SList;
class SMaterials;

class SMaterial : public CObject {
    DECLARE_SERIAL(SMaterial)
    friend class SMaterials;
    friend class SActive;  // the editing state drives the protected paste and move hooks

public:
    static constexpr DWORD kNone = 0x7fffffffu;
    static constexpr DWORD kRecordVersion = 15;

    // Handle kinds as the interface numbers them (not the top byte).
    enum IdKind { kPoint = 0, kLine = 1, kElement = 2, kText = 3, kEtc = 4, kAllKinds = 5 };
    // Run-time state bits (never stored).
    enum StateBit : DWORD { kDeleted = 0x1, kUpdated = 0x2, kFocus = 0x4, kRedraw = 0x8 };
    // Common bits of the stored flag word.
    enum FlagBit : DWORD {
        kBehind = 0x1,
        kHollowOut = 0x2,
        kLid = 0x4,
        kBottom = 0x8,
        kTread = 0x10,
        kSide = 0x20,
        kConcrete = 0x100,
    };
    // Solid kinds.
    enum SolidKind { kBody = 0, kExcavationSolid = 1, kLevelingSolid = 2, kBrokenStoneSolid = 3 };

    struct SIntersectInfo {
        int index = -1;          // segment along the wall outline
        double distance = 0.0;   // along the wall from its start
        GPoint3d point;          // z 0
    };

    ~SMaterial() override;

    // ---- pick IDs ----
    static DWORD MakeID(int kind, int index);
    static DWORD MakePointID(int i) { return static_cast<DWORD>(i); }
    static DWORD MakeLineID(int i) { return static_cast<DWORD>(i) | 0x1000000u; }
    static DWORD MakeTextID(int i) { return static_cast<DWORD>(i) | 0x2000000u; }
    static DWORD MakeMaterialID(int i) { return static_cast<DWORD>(i) | 0x3000000u; }
    static DWORD MakeEtcID(int i) { return static_cast<DWORD>(i) | 0x4000000u; }
    static int IDtoType(DWORD id);
    static int IDtoIndex(DWORD id) { return static_cast<int>(id & 0xFFFFFFu); }
    static bool IsPointID(DWORD id) { return (id >> 24) == 0; }
    static bool IsLineID(DWORD id) { return (id >> 24) == 1; }
    static bool IsTextID(DWORD id) { return (id >> 24) == 2; }
    static bool IsMaterialID(DWORD id) { return (id >> 24) == 3; }
    static bool IsEtcID(DWORD id) { return (id >> 24) == 4; }

    // ---- identity and accessors ----
    DWORD GetMaterialID() const { return m_dwMaterialID; }
    DWORD GetParentID() const { return m_dwParentID; }
    DWORD GetListID() const { return m_dwListID; }
    DWORD GetFloorID() const { return m_dwFloorID; }
    DWORD GetFixPointID() const { return m_dwFixPointID; }
    int GetParts() const { return m_nParts; }
    WORD GetTerm() const { return m_wTerm; }
    DWORD GetFlag() const { return m_dwFlag; }
    const CStringW& GetName() const { return m_strName; }
    const COleDateTime& GetUpdate() const { return m_dtUpdate; }
    SRadian GetAngle() const;
    GPoint3d GetFocusPoint() const { return GetPoint(m_dwFixPointID); }
    CStringW GetListName() const { return GetListName(m_dwListID); }
    CStringW GetListSize() const { return GetListSize(m_dwListID); }
    int GetLeftIntersectionCount() const { return m_nLeftIntersections; }
    int GetRightIntersectionCount() const { return m_nRightIntersections; }
    void SetLeftIntersectionCount(int n) { m_nLeftIntersections = n; }
    void SetRightIntersectionCount(int n) { m_nRightIntersections = n; }
    SIntersectInfo GetLeftIntersectionInfo() const { return m_LeftIntersection; }
    SIntersectInfo GetRightIntersectionInfo() const { return m_RightIntersection; }
    bool IsLoadedInDialog() const { return m_bLoadedInDialog; }
    void SetLoadedInDialog(bool b) { m_bLoadedInDialog = b; }
    DWORD GetPasteTargetID() const { return m_dwPasteTargetID; }
    const SPArray<SMaterial>& GetChildArray() const { return m_Children; }
    SMaterials* Materials() const { return m_pMaterials; }
    SList* List() const;

    // ---- state ----
    bool IsFocus() const { return (m_dwState & kFocus) != 0; }
    bool IsRedraw() const { return (m_dwState & kRedraw) != 0; }
    void SetFocus(bool b) { SetStateBit(kFocus, b); }
    void SetRedraw(bool b) { SetStateBit(kRedraw, b); }
    void SetUpdate(bool b);
    // Within a refresh: this element's stored record is about to be written
    // by the code of another element, `by` (a footing lowering the column it
    // carries), which the container's watchers are told of first.
    void WillChange(const SMaterial& by) const;
    bool IsDelete() const;
    void Delete();

    // ---- common flags ----
    bool IsBehind() const { return (m_dwFlag & kBehind) != 0; }
    bool IsHollowOut() const { return (m_dwFlag & kHollowOut) != 0; }
    bool IsLid() const { return (m_dwFlag & kLid) != 0; }
    bool IsBottom() const { return (m_dwFlag & kBottom) != 0; }
    bool IsTread() const { return (m_dwFlag & kTread) != 0; }
    bool IsSide() const { return (m_dwFlag & kSide) != 0; }
    bool IsConcrete() const { return (m_dwFlag & kConcrete) != 0; }
    void SetBehind(bool b) { SetFlagBit(kBehind, b); }
    void SetHollowOut(bool b);
    void SetLid(bool b) { SetFlagBit(kLid, b); }
    void SetBottom(bool b) { SetFlagBit(kBottom, b); }
    void SetTread(bool b) { SetFlagBit(kTread, b); }
    void SetSide(bool b) { SetFlagBit(kSide, b); }
    void SetConcrete(bool b) { SetFlagBit(kConcrete, b); }
    bool SetTerm(WORD term);

    // ---- parent and children ----
    bool SetParentID(DWORD id);
    void DeleteChildren(DWORD id) { DeleteChild(id); }
    int GetChildIDs(SArray<DWORD>& ids, bool recursive) const;
    int GetChilds(SPArray<SMaterial>& childs, bool recursive) const;
    bool IsParentOf(DWORD id) const;

    // ---- base and coordinates ----
    GBase GetBase() const;
    void ToGlobal(const LPoint3d& l, GPoint3d& g) const;
    void GlobalTo(LPoint3d& l, const GPoint3d& g) const;

    // ---- comparison ----
    bool operator==(const SMaterial& o) const { return m_dwMaterialID == o.m_dwMaterialID; }
    bool operator!=(const SMaterial& o) const { return m_dwMaterialID != o.m_dwMaterialID; }
    bool operator<(const SMaterial& o) const;
    bool operator>(const SMaterial& o) const;

    bool CanFillMaterial() const;
    bool CanHollowOut(const std::vector<int>& states) const;

    // ---- dispatch on pick IDs ----
    DWORD Select(DWORD id, const GPoint3d& p, bool flag);
    DWORD MoveTo(DWORD id, const GPoint3d& p, bool flag);
    void MoveTo(const GPoint3d& p) { MoveMaterial(p); }
    void MovePointUL(DWORD id, const GPoint3d& p, bool flag) { MovePoint(id, p, flag); }

    // The common record; element classes call it first in their own.
    void Serialize(CArchive& ar) override;

    // ======== the virtual interface, in table order ========
    virtual CStringW GetListName(DWORD /*listID*/) const { return CStringW(); }
    virtual CStringW GetListSize(DWORD /*listID*/) const { return CStringW(); }
    virtual GBase GetThisBase() const;
    virtual int GetBaseParts() const { return 0; }
    virtual bool CancelDeleteList() { return false; }
    virtual bool IsUpdate() const;
    virtual bool IsMaking() const { return false; }
    virtual bool IsMakeObject(int /*kind*/) const { return false; }
    virtual SArray<DWORD> GetIDs(int /*mode*/, int /*kind*/) const { return {}; }
    virtual SArray<DWORD> GetMenuIDs(DWORD /*id*/) const { return {}; }
    virtual SArray<DWORD> GetListIDs() const { return {}; }
    virtual SArray<DWORD> MovePointIDs() const { return {}; }
    virtual SArray<DWORD> ReferToPointIDs() const { return {}; }
    virtual DWORD GetParentPointID(DWORD /*id*/) const { return kNone; }
    virtual GPoint3d GetPoint(DWORD /*id*/) const { return GPoint3d(); }
    virtual GFrame3d GetLine(DWORD /*id*/) const { return GFrame3d(); }
    virtual CStringW GetText(DWORD /*id*/) const { return CStringW(); }
    virtual bool IsTopHeightEnabled() const { return false; }
    virtual bool IsBottomHeightEnabled() const { return false; }
    virtual double GetTopHeight() const { return 0.0; }
    virtual double GetBottomHeight() const { return 0.0; }
    virtual int GetSlopeType() const { return 3; }
    virtual SRadian GetSlopeAngle() const { return SRadian(); }
    virtual double GetSlopeValue() const { return 0.0; }
    virtual double GetRadius(DWORD /*id*/) const { return 0.0; }
    virtual double GetRatio(DWORD /*id*/) const { return 0.0; }
    virtual bool IsEditModeEnabled() const { return false; }
    virtual int GetEditMode() const { return 0; }
    virtual int GetFixPoints(GPoints2d& points, DWORD id) const;
    virtual CRect GetTextRect(DWORD /*id*/, const SView& /*view*/) const { return CRect(0, 0, 0, 0); }
    virtual void Draw(CDC* /*dc*/, const SView& /*view*/, int /*mode*/) const {}
    virtual bool IsHit(const SView& view, const CRect& rect) const;
    virtual DWORD IsHit(const SView& view, const CPoint& point) const;
    virtual DWORD MoveAddPointUL(DWORD /*id*/, const GPoint3d& /*p*/, bool /*flag*/) { return kNone; }
    virtual DWORD New(const GPoint3d&, const GPoint3d&, const GPoint3d&, const GPoint3d&) { return kNone; }
    virtual DWORD New(const GPoint3d&) { return kNone; }
    virtual DWORD New(const SView&, GPoint3d, GPoint3d, GPoint3d) { return kNone; }
    virtual DWORD New(const std::vector<GPoint3d>&) { return kNone; }
    virtual DWORD New(const GPoint3d&, GPoint3d) { return kNone; }
    virtual bool IsHit2(const SView& view, const CRect& rect) const;
    virtual SArray<DWORD> GetIDsFrame(int /*mode*/) const { return {}; }
    virtual GPoint3d GetPointFrame(DWORD /*id*/) const { return GPoint3d(-1.0, 32767.0, 0.0); }
    virtual bool CheckCircle(int, int) const { return false; }
    virtual DWORD AddSubNew(const GFrame2d&, const GPoint3d&, const GPoint3d&) { return kNone; }
    virtual GFrame2d GetSubFrame2d() const { return GFrame2d(); }
    virtual void MakeObject(SObject* solid, int kind, int flag);
    virtual void MakeObject();
    virtual void MakeOthersObject() {}
    virtual void PostUpdate();
    virtual void DeleteChild(DWORD id);
    virtual bool IsEnabledUpdateParent(const GBase& /*base*/) const { return true; }
    virtual void PostUpdateParent(const GBase& /*base*/) {}
    virtual void AddChild(SMaterial* child);
    virtual void RemoveChild(SMaterial* child);
    virtual bool SetParts(int code);
    virtual bool SetListID(DWORD /*id*/) { return true; }
    virtual bool SetFloorID(DWORD id);
    virtual bool SetParent(SMaterial* oldParent, SMaterial* newParent);
    virtual bool SetParentPointID(DWORD pointID, DWORD parentPointID);
    virtual void SelectText(DWORD /*id*/, const SView& /*view*/) {}
    virtual bool SetText(DWORD /*id*/, const CStringW& /*text*/) { return false; }
    virtual bool SetAngle(const SRadian& /*angle*/, const GPoint3d& /*centre*/) { return false; }
    virtual bool SetTopHeight(double) { return false; }
    virtual bool SetBottomHeight(double) { return false; }
    virtual bool SetSlopeType(int) { return false; }
    virtual bool SetSlopeAngle(const SRadian&) { return false; }
    virtual bool SetSlopeValue(double) { return false; }
    virtual bool AddPoint(DWORD, const GPoint3d&) { return false; }
    virtual DWORD AddPointUL(DWORD, const GPoint3d&) { return 0; }
    virtual bool RemovePoint(DWORD, const GPoint3d&) { return false; }
    virtual bool SetCurve(DWORD, const GPoint3d&) { return false; }
    virtual bool SetRadius(DWORD, double) { return false; }
    virtual bool SetRatio(DWORD, double) { return false; }
    virtual bool SetEditMode(int) { return false; }
    virtual bool CutJoint(DWORD) { return false; }
    virtual SPArray<SMaterial> ExplodeMaterial(SMaterial*) { return {}; }
    virtual bool CanExplodeMaterial() const { return false; }
    virtual void GetIndexPointSection(GPoint2d) {}
    virtual void SetDistanceSection() {}
    virtual void SetOriginPoint(int, int) {}
    virtual SObject* GetObjectW(int kind) { return kind == kBody ? m_pObject : nullptr; }
    virtual const SObject* GetObjectW(int kind) const { return kind == kBody ? m_pObject : nullptr; }
    virtual SMaterial& operator=(const SMaterial& o);
    virtual void Mirroring(const SMaterial& source, const GPoint3d& a, const GPoint3d& b, const GVector3d& n);
    virtual int GetType() const { return static_cast<int>(kNone); }
    virtual bool IsMaterialValid() const;
    virtual bool IsMiddleSectionTrim() const { return m_nLeftIntersections >= 1 && m_nRightIntersections >= 1; }
    virtual bool CanTrimMaterial() const { return false; }
    virtual void GetIntersectionPoints(const SView&, const SFace&) {}
    virtual bool TrimMaterial(const GPoint3d&) { return false; }
    virtual void CreateChildMaterialInfo() {}
    virtual bool IsHitChildMaterial(const GPoint3d&) const { return false; }
    virtual void UpdateIntersectPoints(const GPoint3d&) {}
    virtual bool GetMaterialFace(SFace&) const { return false; }
    virtual void SetRotate(bool) {}
    virtual int GetMaterialIndex() const { return 0; }

protected:
    SMaterial();
    SMaterial(const SMaterial&) = delete;

    virtual DWORD SelectText(DWORD, const GPoint3d&, bool) { return kNone; }
    virtual DWORD SelectPoint(DWORD, const GPoint3d&, bool) { return kNone; }
    virtual DWORD SelectLine(DWORD, const GPoint3d&, bool) { return kNone; }
    virtual DWORD SelectMaterial(DWORD, const GPoint3d&, bool) { return kNone; }
    virtual DWORD SelectEtc(DWORD, const GPoint3d&, bool) { return kNone; }
    virtual DWORD MovePoint(DWORD, const GPoint3d&, bool) { return kNone; }
    virtual DWORD MoveLine(DWORD, const GPoint3d&, bool) { return kNone; }
    virtual void MoveMaterial(const GPoint3d&) {}
    virtual DWORD MoveMaterial(DWORD, const GPoint3d&, bool) { return kNone; }
    virtual DWORD MoveText(DWORD, const GPoint3d&, bool) { return kNone; }
    virtual DWORD MoveEtc(DWORD, const GPoint3d&, bool) { return kNone; }
    virtual bool CanPasteChildMaterial(const SView&, const CPoint&, DWORD /*floorID*/) { return false; }
    virtual void ChangeBaseForChildMaterial(const SMaterial* /*newParent*/) {}
    virtual void MoveChildMaterialPoint() {}

    void SetStateBit(DWORD bit, bool b) { m_dwState = b ? (m_dwState | bit) : (m_dwState & ~bit); }
    void SetFlagBit(DWORD bit, bool b);
    // The parent whose base this element takes; null without one or when the
    // parent chain loops back to this element.
    const SMaterial* BaseParent() const;

public:
    // Members in the order of the original layout.
    CStringW m_strName;
    DWORD m_dwParentID = kNone;
    DWORD m_dwListID = kNone;
    DWORD m_dwFloorID = kNone;
    SRadian m_Angle;
    DWORD m_dwFixPointID = kNone;
    int m_nParts = static_cast<int>(kNone);
    DWORD m_dwState = 0;
    DWORD m_dwFlag = 0;
    WORD m_wTerm = 0;
    SObject* m_pObject = nullptr;  // owned by the element classes that build one
    SPArray<SMaterial> m_Children;  // not owned
    DWORD m_dwPasteTargetID = kNone;
    struct ChildInfo {
        DWORD pointID = kNone;
        GPoint3d point;
    };
    std::map<DWORD, ChildInfo> m_ChildInfo;
    SArray<DWORD> m_LeftChildIDs;
    SArray<DWORD> m_RightChildIDs;
    int m_nLeftIntersections = 0;
    int m_nRightIntersections = 0;
    SIntersectInfo m_LeftIntersection;
    SIntersectInfo m_RightIntersection;
    double m_dWallThickness = 0.0;
    std::vector<SIntersectInfo> m_Intersections;
    SMaterials* m_pMaterials = nullptr;
    DWORD m_dwMaterialID = kNone;
    COleDateTime m_dtUpdate;
    bool m_bLoadedInDialog = false;
};

// Implemented by the opening classes: re-refers the stored height from one
// base of the host to another (records before version 12 of the container
// stored it relative to the host itself).
class SHostedHeight {
public:
    virtual ~SHostedHeight() = default;
    virtual void ChangeHeightBase(const GBase& from, const GBase& to) = 0;
};

// Implemented by the others elements: the per-parts hollow-out check states.
class SHollowOutStates {
public:
    // How many states the default set holds (every part checked).
    static constexpr int kDefaultCount = 28;
    virtual ~SHollowOutStates() = default;
    virtual std::vector<int> GetHollowOutPartsCheckStates() const = 0;
    virtual void SetHollowOutPartsCheckStates(const std::vector<int>& states, bool update) = 0;
};
