#include "material/others/type3others.h"

#include <algorithm>

#include "material/element/materials.h"
#include "material/kit/pickids.h"
#include "material/kit/planlabel.h"
#include "material/kit/section.h"
#include "material/lists/list.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "platform/core/archive.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SType3Others, SOthers, VERSIONABLE_SCHEMA | 10)

// ---- record ----

void SType3Others::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_dwFlag = m_bMirrored ? (m_dwFlag | kMirrored) : (m_dwFlag & ~kMirrored);
        SMaterial::Serialize(ar);
        ar << kRecordVersion << m_dwReference;
        m_Base.Serialize(ar, 0);
        ar << static_cast<DWORD>(m_nBaseParts);
        return;
    }
    SMaterial::Serialize(ar);
    DWORD version = 0;
    ar >> version >> m_dwReference;
    m_bMirrored = (m_dwFlag & kMirrored) != 0;
    if (version >= kRecordVersion)
        m_Base.Serialize(ar, 0);
    else
        m_Base.SerializeOld(ar);
    ReadBaseParts(ar, version >= 11, version == 11);
    if (version < kRecordVersion) SOthers::SerializeOld(ar);
}

SMaterial& SType3Others::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* t = dynamic_cast<const SType3Others*>(&o)) {
        m_dwReference = t->m_dwReference;
        m_Base = t->m_Base;
        m_bMirrored = t->m_bMirrored;
    }
    return SOthers::operator=(o);
}

// ---- schedule ----

const kivOthersList3* SType3Others::Row() const {
    return static_cast<const kivOthersList3*>(OthersRowOf(RUNTIME_CLASS(kivOthersList3)));
}

SArray<DWORD> SType3Others::GetListIDs() const { return RowIDsOfClass(RUNTIME_CLASS(kivOthersList3)); }

CStringW SType3Others::GetListSize(DWORD id) const {
    const kivOthersList* row = OthersRowByID(id);
    CStringW text;
    if (row) {
        const SRect3d r = row->GetRect();
        text.Format(u"%3.0f×%3.0f×%3.0f", r.Width(), r.Height(), r.Depth());
    }
    return text;
}

bool SType3Others::SetListID(DWORD id) { return SetListIDOfClass(id, RUNTIME_CLASS(kivOthersList3)); }

bool SType3Others::IsUpdate() const { return IsUpdateWithRow(RUNTIME_CLASS(kivOthersList3)); }

// ---- fixed answers ----

GFrame3d SType3Others::GetLine(DWORD) const {
    GFrame3d line;
    line.SetLoop(false);
    line.SetType(0);
    return line;
}

CRect SType3Others::GetTextRect(DWORD, const SView& view) const { return view.GetTextRect(GPoint3d(), CString()); }

SArray<DWORD> SType3Others::GetMenuIDs(DWORD) const {
    SArray<DWORD> ids;
    ids.Add(kit::kMenuCancel);
    return ids;
}

bool SType3Others::SetParentPointID(DWORD id, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(id, parentPointID)) return false;
    return MarkOnly();
}

// ---- points ----

SRect3d SType3Others::RowBox(bool mirrored) const {
    const kivOthersList3* row = Row();
    if (!row) return SRect3d();
    SRect3d box = row->GetRect();
    if (mirrored) box = SRect3d(-box.x2, box.y1, -box.z2, -box.x1, box.y2, -box.z1);
    return box;
}

GPoint2d SType3Others::HandlePoint(const SRect3d& box, int k) const {
    return kit::SectionPoint(SRect2d(box.x1, box.y1, box.x2, box.y2), GetAngle(), k);
}

SArray<DWORD> SType3Others::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    if (kind == kPoint || kind == kAllKinds) {
        const DWORD upper = IsUpperReference() ? kUpper : 0;
        if (mode == 0 || mode == 3)
            for (DWORD k = 0; k <= 8; ++k) ids.Add(k + upper);
        if (mode == 1 || mode == 3) {
            ids.Add(static_cast<DWORD>(ReferenceHandle()));
            ids.Add(static_cast<DWORD>(ReferenceHandle()) + kUpper);
        }
    }
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SType3Others::MovePointIDs() const {
    SArray<DWORD> ids;
    ids.Add(m_dwReference);
    return ids;
}

SArray<DWORD> SType3Others::ReferToPointIDs() const {
    SArray<DWORD> ids;
    kit::AddRangeIDs(ids, IsUpperReference() ? kUpper : 0, 9);
    return ids;
}

GPoint3d SType3Others::GetPoint(DWORD id) const {
    const GPoint3d b = GetBasePoint();
    if (!IsPointID(id)) return b;
    const SRect3d box = RowBox(m_bMirrored);
    const int i = static_cast<int>(IDtoIndex(id) % kUpper);
    const GPoint2d p = GPoint2d(b.x, b.y) - HandlePoint(box, ReferenceHandle()) + HandlePoint(box, i);
    double z = b.z;
    if (IsUpperReference()) z -= box.Depth();
    if (IDtoIndex(id) >= static_cast<int>(kUpper)) z += box.Depth();
    return GPoint3d(p.x, p.y, z);
}

GPoint3d SType3Others::GetCenterPoint() const {
    const GPoint3d b = GetBasePoint();
    if (!Row()) return b;
    const SRect3d box = RowBox(false);
    const GPoint2d p = GPoint2d(b.x, b.y) - HandlePoint(box, ReferenceHandle()) + HandlePoint(box, 8);
    return GPoint3d(p.x, p.y, b.z + (IsUpperReference() ? -box.Depth() : box.Depth()) / 2.0);
}

bool SType3Others::SetTopHeight(double z) {
    const GPoint3d b = GetBasePoint();
    m_Base.GlobalTo(GPoint3d(b.x, b.y, z), GetBase());
    return MarkOnly();
}

// ---- creation and editing ----

DWORD SType3Others::New(const GPoint3d& p) {
    const kivOthersList3* row = Row();
    if (!row) return kNone;
    const SList* list = List();
    const double top = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
    m_dwReference = 8;
    m_Base.GlobalTo(GPoint3d(p.x, p.y, top - row->GetRect().z1), GetBase(), 1);
    m_dwFixPointID = 8;
    SetNewFaceFlags(true);
    return kit::kElementHandle;
}

bool SType3Others::NewDirect(const GPoint3d& p, int handle) {
    if (handle < 0 || handle > 8) return false;
    m_dwReference = static_cast<DWORD>(handle);
    m_Base.GlobalTo(p, GetBase(), 1);
    SetNewFaceFlags(false);
    m_dwFixPointID = static_cast<DWORD>(handle);
    return true;
}

DWORD SType3Others::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    m_Base.GlobalTo(p, GetBase());
    SetUpdate(true);
    return id;
}

DWORD SType3Others::SelectPoint(DWORD id, const GPoint3d&, bool) {
    const GPoint3d q = GetPoint(id);
    MoveMaterial(kit::kElementHandle, q, false);
    m_dwFixPointID = id;
    m_dwReference = static_cast<DWORD>(IDtoIndex(id));
    return kit::kElementHandle;
}

bool SType3Others::SetAngle(const SRadian& a, const GPoint3d& c) {
    const GBase base = GetBase();
    const SRadian turn = a - m_Angle - base.angle;
    m_Base.GlobalTo(turn.Rotate(GetBasePoint(), c), base);
    m_Angle = a - base.angle;
    return MarkOnly();
}

bool SType3Others::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = ParentBase(oldParent), to = ParentBase(newParent);
    m_Angle += from.angle - to.angle;
    m_Base.ChangeBase(from, to);
    return MarkOnly();
}

void SType3Others::Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    GVector3d n;
    m_Angle = MirroredAngle(p1, p2, v, n);
    m_bMirrored = !m_bMirrored;
    static const int kSwap[] = {1, 0, 3, 2, 4, 6, 5, 7, 8};
    const int k = ReferenceHandle();
    if (k <= 8) m_dwReference = static_cast<DWORD>(kSwap[k]) | (m_dwReference & kUpper);
    m_Base.MirrorBy(n, p1, GetBase());
    SetAngle(GetAngle(), GPoint3d());
    if (const auto* t = dynamic_cast<const SType3Others*>(&source)) {
        const DWORD id = FindPointID(MirrorPoint(t->GetPoint(t->m_dwFixPointID), n, p1));
        if (id != kNone) SelectPoint(id, GPoint3d(), false);
    }
    SetUpdate(true);
}

// ---- solid ----

void SType3Others::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    const kivOthersList3* row = Row();
    if (!solid || !row) return;
    SObject shape = row->GetObjectW();
    if (shape.m_points.GetSize() == 0) return;
    if (!shape.m_setup) shape.Setup();
    SRect3d r(shape.m_points[0], shape.m_points[0]);
    for (INT_PTR i = 1; i < shape.m_points.GetSize(); ++i) r |= shape.m_points[i];
    // Faces are typed by their (inward) normal; a lid well below the top is
    // a tread that takes formwork.
    for (INT_PTR i = 0; i < shape.m_faces.GetSize(); ++i) {
        SFace& f = shape.m_faces[i];
        const double nz = f.m_normal.z;
        SFaceData data;
        if (nz <= SType3Others::kLidLimit)
            data = SFaceData(kFaceLid, IsLid() || r.z2 - f.MaxPoint().z > 100.0, 0, 0, 0);
        else if (nz < kBottomLimit)
            data = SFaceData(kFaceSide, IsSide(), 0, 0, 0);
        else
            data = SFaceData(kFaceBottom, IsBottom(), 0, 0, 0);
        static_cast<SFaceData&>(f) = data;
    }
    const int k = ReferenceHandle();
    double px = (k == 0 || k == 2 || k == 5) ? r.x1 : (k == 1 || k == 3 || k == 6) ? r.x2 : 0.0;
    const double py = (k == 0 || k == 1 || k == 4) ? r.y1 : (k == 2 || k == 3 || k == 7) ? r.y2 : 0.0;
    const double pz = IsUpperReference() ? r.z2 : r.z1;
    if (m_bMirrored && (k == 4 || k == 7 || k == 8)) px = r.x1 + r.x2 - px;
    solid->CopyShape(&shape);
    const GPoint3d b = GetBasePoint();
    const SRadian a = GetAngle();
    for (INT_PTR i = 0; i < solid->m_points.GetSize(); ++i) {
        const GPoint3d q = solid->m_points[i];
        const GPoint3d t = a.Rotate(GPoint3d(q.x - px, q.y - py, 0.0), GPoint3d());
        solid->m_points[i] = GPoint3d(b.x + t.x, b.y + t.y, b.z + q.z - pz);
    }
    solid->Setup();
}

// ---- drawing ----

void SType3Others::Draw(CDC* dc, const SView& view, int mode) const {
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : SMaterials::kAnyKind;
    if (view.GetViewType() != 0 || !kit::IsPlanLabelVisible(view, mode, defaultCode, kOthersBaseParts)) return;
    const GPoint3d q = GetPoint(8);
    std::vector<CString> levels;
    if (view.IsSpecificationVisibled()) {
        const SList* list = List();
        levels.push_back(FormatHeight(q.z - (list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0)));
    }
    kit::DrawPlanLabel(dc, view, q, GetListName(m_dwListID), SView::GetTextColor(), levels);
}
