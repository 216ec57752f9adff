// The opening element: data, record, clearances, schedule answers,
// quantities and editing.
#include "material/opening/opening.h"

#include <cmath>
#include <cstdio>

#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "material/wall/wall.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SOpening, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;

struct OpeningClass {
    OpeningClass() {
        SMaterials::RegisterMadeClass(SOpening::kBaseParts, -1, RUNTIME_CLASS(SOpening));
        SMaterials::RegisterFamily(SOpening::kBaseParts, RUNTIME_CLASS(SOpening));
    }
};
const OpeningClass s_class;

bool IsZero(double v) { return std::fabs(v) <= kTol; }
bool InGapRange(double v) { return v >= -100.0 - kTol && v <= 500.0 + kTol; }
}  // namespace

SOpening::SOpening() {
    m_pObject = new SObject;
    m_Frame.SetLoop(true);
}

SOpening::~SOpening() {
    delete m_pObject;
    m_pObject = nullptr;
}

// ---- record ----

void SOpening::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The switch travels in the flag word; storing changes nothing else.
        m_dwFlag = m_bMirrored ? (m_dwFlag | kMirrored) : (m_dwFlag & ~DWORD(kMirrored));
        SMaterial::Serialize(ar);
        ar << kRecordVersion << m_dwBasePointID << static_cast<DWORD>(m_nSectionIndex) << m_dRatio;
        m_BottomHeight.Serialize(ar, 0);
        ar << m_dTopGap << m_dTopOuterGap << m_dSideGap << m_dSideOuterGap << m_dBottomGap << m_dDrainBoard
           << m_dDepth;
        return;
    }
    SMaterial::Serialize(ar);
    m_bMirrored = (m_dwFlag & kMirrored) != 0;
    DWORD version = 0, basePoint = 0, index = 0;
    double ratio = 0.0;
    ar >> version;
    // A newer writer's record is read with the current layout.
    ar >> basePoint >> index >> ratio;
    LHeight bottom;
    if (version >= 12)
        bottom.Serialize(ar, 0);
    else
        bottom.SerializeOld(ar);
    double gaps[7] = {20.0, 20.0, 15.0, 15.0, 90.0, 0.0, 0.0};
    if (version >= 11) {
        for (double& g : gaps) ar >> g;
    } else {
        DWORD turnOver = 0;
        ar >> turnOver;
        if (turnOver != 0) m_dwFlag |= kTurnOver;
    }
    m_dwBasePointID = basePoint;
    m_nSectionIndex = static_cast<int>(index);
    m_dRatio = ratio;
    m_BottomHeight = bottom;
    m_dTopGap = gaps[0];
    m_dTopOuterGap = gaps[1];
    m_dSideGap = gaps[2];
    m_dSideOuterGap = gaps[3];
    m_dBottomGap = gaps[4];
    m_dDrainBoard = gaps[5];
    m_dDepth = gaps[6];
    m_dwOrigin = kNone;
}

// ---- copies ----

void SOpening::CopyFields(const SOpening& o) {
    m_dwBasePointID = o.m_dwBasePointID;
    m_nSectionIndex = o.m_nSectionIndex;
    m_dRatio = o.m_dRatio;
    m_BottomHeight = o.m_BottomHeight;
    m_dTopGap = o.m_dTopGap;
    m_dTopOuterGap = o.m_dTopOuterGap;
    m_dSideGap = o.m_dSideGap;
    m_dSideOuterGap = o.m_dSideOuterGap;
    m_dBottomGap = o.m_dBottomGap;
    m_dDrainBoard = o.m_dDrainBoard;
    m_dDepth = o.m_dDepth;
    m_Frame = o.m_Frame;
    m_Center = o.m_Center;
    m_bMirrored = o.m_bMirrored;
    m_dEdgeLength = o.m_dEdgeLength;
    m_dDistance = o.m_dDistance;
    m_dDistanceToEnd = o.m_dDistanceToEnd;
    m_dwOrigin = o.m_dwOrigin;
    m_dKeptThickness = o.m_dKeptThickness;
}

SMaterial& SOpening::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* op = dynamic_cast<const SOpening*>(&o)) CopyFields(*op);
    return SMaterial::operator=(o);
}

SOpening& SOpening::operator=(const SOpening& o) {
    if (this == &o) return *this;
    SMaterial::operator=(static_cast<const SMaterial&>(o));
    CopyFields(o);
    m_bRotate = o.m_bRotate;
    m_bCheckWallThickness = o.m_bCheckWallThickness;
    m_bKeepIndex = o.m_bKeepIndex;
    return *this;
}

// ---- links ----

const SWall* SOpening::GetHost() const {
    if (m_dwParentID == kNone || !m_pMaterials) return nullptr;
    return dynamic_cast<const SWall*>((*m_pMaterials)[m_dwParentID]);
}

const kivOpeningList* SOpening::GetOpeningData() const {
    const SList* list = List();
    return list ? list->m_Opening.GetData(m_dwListID) : nullptr;
}

GBase SOpening::HostBase() const {
    if (const SWall* host = GetHost()) return host->GetBase();
    return GetBase();
}

double SOpening::HostThickness() const {
    const SWall* host = GetHost();
    return host ? host->GetWallThickness() : 0.0;
}

void SOpening::ReferBottomHeight(const GBase& base, const GPoint3d& p, double z) {
    m_BottomHeight.GlobalTo(z, base, base.GetNearestID(p));
}

// ---- clearances ----

double SOpening::GetTopGap() const { return IsZero(m_dDepth) ? m_dTopOuterGap : m_dTopGap; }
double SOpening::GetSideGap() const { return IsZero(m_dDepth) ? m_dSideOuterGap : m_dSideGap; }

namespace {
// A gap beside its outer gap: without a recess both move together, with
// one the blank between them stays.
void SetPairedGap(double& gap, double& outer, double v, double depth) {
    if (IsZero(depth)) {
        gap = outer = v;
    } else {
        outer += v - gap;
        gap = v;
    }
}
}  // namespace

bool SOpening::SetTopGap(double v) {
    if (!InGapRange(v)) return false;
    SetPairedGap(m_dTopGap, m_dTopOuterGap, v, m_dDepth);
    return Touch();
}

bool SOpening::SetSideGap(double v) {
    if (!InGapRange(v)) return false;
    SetPairedGap(m_dSideGap, m_dSideOuterGap, v, m_dDepth);
    return Touch();
}

bool SOpening::SetTopBlank(double v) {
    if (IsZero(m_dDepth) || v < -kTol || m_dTopGap + v > 500.0 + kTol) return false;
    m_dTopOuterGap = m_dTopGap + v;
    return Touch();
}

bool SOpening::SetSideBlank(double v) {
    if (IsZero(m_dDepth) || v < -kTol || m_dSideGap + v > 500.0 + kTol) return false;
    m_dSideOuterGap = m_dSideGap + v;
    return Touch();
}

bool SOpening::SetBottomGap(double v) {
    if (!InGapRange(v)) return false;
    m_dBottomGap = v;
    return Touch();
}

bool SOpening::SetDrainBoard(double v) {
    if (v < -kTol || v > 500.0 + kTol) return false;
    m_dDrainBoard = v;
    return Touch();
}

bool SOpening::SetDepth(double v) {
    const SWall* host = GetHost();
    if (!host || !host->GetWallData()) return false;
    if (v < -kTol || v > host->GetWallThickness() - 30.0 + kTol) return false;
    m_dDepth = v;
    return Touch();
}

void SOpening::SetTurnOver(bool b) {
    if (IsTurnOver() == b) return;
    SetFlagBit(kTurnOver, b);
    SetUpdate(true);
}

void SOpening::SetInsideOut(bool b) {
    if (IsInsideOut() == b) return;
    SetFlagBit(kInsideOut, b);
    SetUpdate(true);
}

// ---- schedule ----

CStringW SOpening::GetListName(DWORD listID) const {
    const SList* list = List();
    return list ? list->m_Opening.GetName(listID) : CStringW();
}

CStringW SOpening::GetListSize(DWORD listID) const {
    const SList* list = List();
    const kivOpeningList* row = list ? list->m_Opening.GetData(listID) : nullptr;
    if (!row) return CStringW();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%3.0f\xC3\x97%3.0f", row->Width(), row->Height());
    return CStringW::FromUtf8(buf);
}

SArray<DWORD> SOpening::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List()) list->m_Opening.GetListIDs(ids);
    return ids;
}

bool SOpening::CancelDeleteList() {
    SList* list = List();
    if (!list || !list->m_Opening.IsDelete(m_dwListID)) return false;
    list->m_Opening.CancelDelete(m_dwListID);
    return true;
}

bool SOpening::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const kivOpeningList* row = GetOpeningData();
    return row && row->IsUpdate();
}

bool SOpening::IsMaking() const { return GetOpeningData() != nullptr; }

// ---- quantities ----

double SOpening::GetOpeningSpace() const {
    const kivOpeningList* row = GetOpeningData();
    return row ? 2.0 * std::fabs(row->GetShape().GetSpace()) : 0.0;
}

double SOpening::GetOpeningVolume() const {
    const kivOpeningList* row = GetOpeningData();
    return row ? std::fabs(row->GetShape().GetSpace()) * HostThickness() : 0.0;
}

double SOpening::GetShapeSpace() const {
    const kivOpeningList* row = GetOpeningData();
    const SList* list = List();
    if (!row || !list) return 0.0;
    const GFrame2d& shape = row->GetShape();
    const double area = shape.GetSpace();
    const double zFix = GetBottomHeight();
    const double floorBottom = list->m_Floor.GetBottom(m_dwFloorID);
    double length = 0.0;
    for (int i = 0; i < shape.GetLineSize(); ++i) {
        const GPoints2d pts = shape.Transform(i);
        if (pts.GetSize() < 2) continue;
        bool counts = IsSide();
        const GPoint2d& p0 = pts[0];
        const GPoint2d& p1 = pts[1];
        const bool sill = !shape.IsCircle(i) && std::fabs(p1.y - p0.y) <= kTol && ((p1.x < p0.x) != (area < 0.0));
        if (sill && !(floorBottom + 200.0 + kTol < zFix - p0.y && std::fabs(p0.x - p1.x) < 1499.9999))
            counts = IsLid() || IsBottom();
        if (!counts) continue;
        for (INT_PTR k = 1; k < pts.GetSize(); ++k) length += std::hypot(pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y);
    }
    return length * HostThickness();
}

// ---- handles ----

SArray<DWORD> SOpening::GetIDs(int /*mode*/, int kind) const {
    SArray<DWORD> ids;
    if (kind == kPoint || kind == kAllKinds)
        for (DWORD i = 0; i < 3; ++i) ids.Add(i);
    if (kind == kElement || kind == kAllKinds) ids.Add(0x3000000u);
    return ids;
}

SArray<DWORD> SOpening::MovePointIDs() const {
    SArray<DWORD> ids;
    ids.Add(m_dwBasePointID);
    return ids;
}

SArray<DWORD> SOpening::ReferToPointIDs() const {
    SArray<DWORD> ids;
    for (DWORD i = 0; i < 3; ++i) ids.Add(i);
    return ids;
}

GPoint3d SOpening::GetPoint(DWORD id) const {
    const double z = GetBottomHeight();
    switch (IDtoIndex(id)) {
        case 0: return m_Frame.GetSize() > 0 ? GPoint3d(m_Frame.GetPoint(0).x, m_Frame.GetPoint(0).y, z) : GPoint3d(0, 0, z);
        case 1: return GPoint3d(m_Center.x, m_Center.y, z);
        case 2: return m_Frame.GetSize() > 0 ? GPoint3d(m_Frame.Last().x, m_Frame.Last().y, z) : GPoint3d(0, 0, z);
        default: return GPoint3d();
    }
}

GFrame3d SOpening::GetLine(DWORD) const {
    GFrame3d f;
    f.SetLoop(false);
    return f;
}

CRect SOpening::GetTextRect(DWORD id, const SView& view) const { return view.GetTextRect(GPoint3d(), GetText(id)); }

double SOpening::GetBottomHeight() const { return m_BottomHeight.ToGlobal(HostBase()); }

bool SOpening::SetBottomHeight(double z) {
    m_BottomHeight.GlobalTo(z, HostBase());
    return Touch();
}

// ---- editing ----

bool SOpening::SetAngle(const SRadian& angle, const GPoint3d&) {
    m_Angle = angle - GetBase().angle;
    return Touch();
}

bool SOpening::SetListID(DWORD id) {
    const SList* list = List();
    if (!list || !list->m_Opening.GetData(id)) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    UpdateFrame();
    return Touch();
}

bool SOpening::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    return Touch();
}

bool SOpening::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    m_Angle += kit::ParentBase(*this, oldParent).angle - kit::ParentBase(*this, newParent).angle;
    return Touch();
}

bool SOpening::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    return Touch();
}

DWORD SOpening::New(const GPoint3d& p) {
    const kivOpeningList* row = GetOpeningData();
    const SList* list = List();
    if (!row || !list || !m_pMaterials) return kNone;
    SPArray<SMaterial> walls;
    m_pMaterials->GetMaterials(walls, SWall::kCastInPlace, m_dwFloorID);
    const GPoint2d at(p.x, p.y);
    for (INT_PTR w = 0; w < walls.GetSize(); ++w) {
        auto* wall = dynamic_cast<SWall*>(walls[w]);
        if (!wall || wall->IsDelete() || !wall->GetWallData()) continue;
        const GFrame2d frame = wall->GetWallFrame();
        const int i = frame.IsHitLine(at, static_cast<int>(wall->GetWallThickness()));
        if (i < 0 || i >= frame.GetLineSize()) continue;
        SetParent(nullptr, wall);
        m_dwBasePointID = 1;
        m_nSectionIndex = i;
        const double length = frame.GetLineLength(i);
        const double along = frame.GetLengthToPt(i, at);
        m_dRatio = length > 0.0 ? along / length : 0.0;
        const GPoint2d on = frame.GetPosition(i, along);
        const double z = list->m_Floor.GetBottom(m_dwFloorID) - row->GetRect().bottom;
        ReferBottomHeight(wall->GetBase(), GPoint3d(on.x, on.y, z), z);
        m_dDistance = m_dRatio * length;
        m_dwOrigin = kNone;
        SetLid(false);
        SetBottom(false);
        SetSide(true);
        SetConcrete(true);
        UpdateFrame();
        m_dwFixPointID = 1;
        SetUpdate(true);
        return 1;
    }
    return kNone;
}

bool SOpening::ChangeParent(const SMaterial* oldParent, const SMaterial* newParent, const GPoint3d& p) {
    const auto* wall = dynamic_cast<const SWall*>(newParent);
    if (!newParent) return true;
    const double z = m_BottomHeight.ToGlobal(newParent->GetBase());
    SetParent(const_cast<SMaterial*>(oldParent), const_cast<SMaterial*>(newParent));
    m_nSectionIndex = 0;
    if (wall) {
        const GFrame2d frame = wall->GetWallFrame();
        if (frame.GetLineSize() > 0) {
            const GPoint2d at(p.x, p.y);
            const double length = frame.GetLineLength(0);
            const double along = frame.GetLengthToPt(0, at);
            m_dRatio = length > 0.0 ? along / length : 0.0;
            const GPoint2d on = frame.GetPosition(0, along);
            ReferBottomHeight(newParent->GetBase(), GPoint3d(on.x, on.y, z), z);
            m_dDistance = m_dRatio * length;
        }
    }
    // The place on the new wall is the one of p: a distance to an end of
    // the old wall's edge, kept from a drag of its handle, belongs to that
    // wall and that drag.
    m_dwOrigin = kNone;
    SetLid(false);
    SetBottom(false);
    SetSide(true);
    SetConcrete(true);
    return true;
}

DWORD SOpening::SelectPoint(DWORD id, const GPoint3d&, bool) {
    const DWORD k = static_cast<DWORD>(IDtoIndex(id));
    if (k != m_dwBasePointID) {
        m_dwBasePointID = k;
        SetUpdate(true);
    }
    if (const SWall* host = GetHost()) {
        const GFrame2d frame = host->GetWallFrame();
        const GPoint3d p = GetPoint(m_dwBasePointID);
        const int j = frame.IsHitLine(GPoint2d(p.x, p.y), HostThickness());
        if (j >= 0 && j < frame.GetLineSize() && j != m_nSectionIndex) m_nSectionIndex = j;
        if (m_nSectionIndex >= 0 && m_nSectionIndex < frame.GetLineSize()) {
            const double length = frame.GetLineLength(m_nSectionIndex);
            if (length > 0.0) m_dRatio = frame.GetLengthToPt(m_nSectionIndex, GPoint2d(p.x, p.y)) / length;
        }
    }
    m_dwOrigin = kNone;
    m_bKeepIndex = true;
    m_dwFixPointID = m_dwBasePointID;
    return m_dwBasePointID;
}

DWORD SOpening::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const SWall* host = GetHost();
    if (!host) return id;
    const GFrame2d frame = host->GetWallFrame();
    const GPoint2d at(p.x, p.y);
    const int j = frame.IsHitLine(at, static_cast<int>(HostThickness()));
    if (j < 0 || j >= frame.GetLineSize()) return id;
    m_nSectionIndex = j;
    const double length = frame.GetLineLength(j);
    m_dRatio = length > 0.0 ? frame.GetLengthToPt(j, at) / length : 0.0;
    const GBase base = HostBase();
    ReferBottomHeight(base, p, p.z);
    m_dDistance = m_dRatio * length;
    m_dwOrigin = kNone;
    UpdateFrame();
    SetUpdate(true);
    return id;
}

DWORD SOpening::MoveMaterial(DWORD id, const GPoint3d& p, bool flag) {
    MovePoint(m_dwFixPointID, p, flag);
    return id;
}

void SOpening::PostUpdate() {
    SMaterial::PostUpdate();
    UpdateFrame();
    if (m_dwParentID == kNone) return;
    const GBase base = HostBase();
    m_BottomHeight.SetBaseID(base.GetNearestID(GetPoint(m_dwFixPointID)), base);
}

void SOpening::Mirroring(const SMaterial&, const GPoint3d&, const GPoint3d&, const GVector3d&) {
    m_bMirrored = !m_bMirrored;
    UpdateFrame();
    SetUpdate(true);
}
