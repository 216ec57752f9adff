// The drain groove: data, record, heights on the parent slab's slope plane,
// handles, editing and mirroring within the parent slab.
#include "material/slab/drain.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/kit/pickids.h"
#include "material/kit/texteditor.h"
#include "material/slab/normalslab.h"
#include "material/view/view.h"
#include "morv/calc.h"
#include "morv/numbers.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SDrain, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;

struct DrainClass {
    DrainClass() { SMaterials::RegisterMadeClass(20, -1, RUNTIME_CLASS(SDrain)); }
};
const DrainClass s_class;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

// Whether the slab's hit test at a world point gives a handle.
bool Hits(const SMaterial& m, const SView& view, const GPoint3d& p) {
    const GPoint2d q = view.GetPoint2d(p);
    return m.IsHit(view, CPoint(static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)))) !=
           SMaterial::kNone;
}
}  // namespace

SDrain::SDrain() {
    m_pObject = new SObject;
    m_Frame.SetLoop(false);
}

SDrain::~SDrain() {
    delete m_pObject;
    m_pObject = nullptr;
}

// ---- record ----

void SDrain::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_dWidth << m_dDepth << m_dOffset;
        m_Frame.Serialize(ar, 0);
        return;
    }
    DWORD version = 0;
    double width = 0.0, depth = 0.0, offset = 0.0;
    ar >> version >> width >> depth;
    if (version >= 12) ar >> offset;
    if (version >= 14)
        m_Frame.Serialize(ar, 0);
    else
        m_Frame.SerializeOld(ar, version >= 11 ? 1 : 0);
    // Before version 13 the offset was measured to the groove's middle.
    if (version < 13) offset += width / 2.0;
    m_dWidth = width;
    m_dDepth = depth;
    m_dOffset = offset;
}

// ---- data ----

double SDrain::GetOffset() const { return std::fabs(m_dOffset); }

bool SDrain::SetWidth(double w) {
    if (!(w > 0.0001 && w < 1000.0001)) return false;
    m_dWidth = w;
    SetUpdate(true);
    return true;
}

bool SDrain::SetDepth(double d) {
    if (!(d > 0.0001 && d < 1000.0001)) return false;
    m_dDepth = d;
    SetUpdate(true);
    return true;
}

bool SDrain::SetOffset(double v) {
    if (!(v > -1000.0 && v < 1000.0)) return false;
    // A groove on the left of the path (offset 0 or below) stays on the left.
    m_dOffset = m_dOffset >= 0.0001 ? v : -v;
    SetUpdate(true);
    return true;
}

GFrame2d SDrain::GetFrame() const { return m_Frame.ToGlobal(GetBase()); }

void SDrain::SetFrame(const GFrame2d& frame) {
    m_Frame.GlobalTo(frame, GetBase());
    m_dwFixPointID = 0;
    SetUpdate(true);
}

const SNormalSlab* SDrain::ParentSlab() const {
    if (!m_pMaterials || m_dwParentID == kNone) return nullptr;
    return dynamic_cast<const SNormalSlab*>((*static_cast<const SMaterials*>(m_pMaterials))[m_dwParentID]);
}

double SDrain::PlaneZ(const GPoint2d& q) const {
    const SNormalSlab* slab = ParentSlab();
    return slab ? slab->GetPlaneHeight(q) : 0.0;
}

void SDrain::GetShape(GFrame3d& out) const {
    if (!ParentSlab()) return;
    const GFrame2d g = GetFrame();
    out.RemoveAll();
    out.SetLoop(g.IsLoop());
    for (int i = 0; i < g.GetSize(); ++i) {
        const GPoint2d& p = g.GetPoint(i);
        out.Add(GPoint3d(p.x, p.y, PlaneZ(p)));
    }
    for (int i = 0; i < g.GetSize(); ++i)
        if (g.IsCircle(i)) {
            const GPoint2d pass = g.GetPassPoint(i);
            out.InsertCircle(i, GPoint3d(pass.x, pass.y, PlaneZ(pass)));
        }
}

double SDrain::GetLenght() const {
    const GFrame2d g = GetFrame();
    double sum = 0.0;
    const int n = g.GetSize();
    for (int i = 0; i + 1 < n; ++i) {
        GPoints2d pts;
        g.Transform(i, pts);
        for (INT_PTR j = 1; j < pts.GetSize(); ++j) {
            const GPoint2d& a = pts[j - 1];
            const GPoint2d& b = pts[j];
            // Each step rises with the slope plane as the point heights do.
            const double dz = PlaneZ(b) - PlaneZ(a);
            sum += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + dz * dz);
        }
    }
    return sum;
}

// ---- handles ----

SArray<DWORD> SDrain::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    if (mode != 0 && mode != 3) return ids;
    if (kind == kPoint || kind == kAllKinds) kit::AddVertexIDs(ids, m_Frame);
    if (kind == kLine || kind == kAllKinds) kit::AddLineIDs(ids, m_Frame.GetLineSize());
    if (kind == kElement || kind == kAllKinds) ids.Add(kElementHandle);
    if (kind == kText || kind == kAllKinds) ids.Add(kTextHandle);
    return ids;
}

SArray<DWORD> SDrain::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Frame);
    return ids;
}

SArray<DWORD> SDrain::GetMenuIDs(DWORD id) const {
    const int k = IDtoIndex(id);
    const bool arc = IsLineID(id) && k < m_Frame.GetLineSize() && m_Frame.IsCircle(k);
    SArray<DWORD> ids;
    if (IsLineID(id)) ids.Add(kit::kMenuLine);
    if (IsPointID(id) && k % 2 == 0) ids.Add(kit::kMenuVertex);
    if (IsLineID(id)) {
        ids.Add(kit::kMenuAddPoint);
        if (arc) {
            ids.Add(kit::kMenuArc);
            ids.Add(kit::kMenuArcRatio);
        }
    }
    ids.Add(kit::kMenuCancel);
    return ids;
}

GPoint3d SDrain::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const int i = IDtoIndex(id) / 2;
    if (i >= m_Frame.GetSize()) return GPoint3d();
    GPoint2d q;
    if (id % 2 == 0)
        q = m_Frame.GetPoint(i, GetBase());
    else if (m_Frame.IsCircle(i))
        q = m_Frame.GetPassPoint(i, GetBase());
    else
        return GPoint3d();
    return GPoint3d(q.x, q.y, PlaneZ(q));
}

GFrame3d SDrain::GetLine(DWORD id) const {
    const int k = IDtoIndex(id);
    if (!IsLineID(id) || k >= m_Frame.GetLineSize()) return GFrame3d();
    GFrame3d line = m_Frame.GetLine(k, GetBase());
    for (int i = 0; i < line.GetSize(); ++i) {
        GPoint3d p = line.GetPoint(i);
        p.z = PlaneZ(Plan(p));
        line.SetPoint(i, p);
        if (line.IsCircle(i)) {
            GPoint3d pass = line.GetPassPoint(i);
            pass.z = PlaneZ(Plan(pass));
            line.SetPassPoint(i, pass);
        }
    }
    line.SetType(0);
    return line;
}

CStringW SDrain::GetText(DWORD) const { return FormatFloatW(std::fabs(m_dOffset), 2, true, false); }

double SDrain::GetRadius(DWORD id) const {
    const int k = IDtoIndex(id);
    return k < m_Frame.GetLineSize() && m_Frame.IsCircle(k) ? m_Frame.GetRadius(k) : 0.0;
}

double SDrain::GetRatio(DWORD id) const {
    const int k = IDtoIndex(id);
    return k < m_Frame.GetLineSize() && m_Frame.IsCircle(k) ? m_Frame.GetRatio(k) : 0.0;
}

int SDrain::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const int n = m_Frame.GetSize();
    const int i = IDtoIndex(id) / 2;
    if (n == 0 || i >= n) return static_cast<int>(points.GetSize());
    const GBase base = GetBase();
    if (id % 2 == 1) {
        if (m_Frame.IsCircle(i)) points.Add(m_Frame.GetCenter(i, base));
        points.Add(m_Frame.GetPoint(i, base));
        points.Add(m_Frame.GetPoint((i + 1) % n, base));
    } else {
        if (i > 0 || m_Frame.IsLoop()) points.Add(m_Frame.GetPoint((i - 1 + n) % n, base));
        if (m_Frame.IsLoop() || i < n - 1) points.Add(m_Frame.GetPoint((i + 1) % n, base));
    }
    return static_cast<int>(points.GetSize());
}

CRect SDrain::GetTextRect(DWORD id, const SView& view) const {
    const GFrame2d g = GetFrame();
    if (g.GetSize() < 2) return CRect(0, 0, 0, 0);
    const GVector2d p = g.StartEdgePerpendicular(0), t = g.StartEdgeTangent(0);
    const double k = 45.0 / view.GetSize();
    const GPoint2d& s = g.GetPoint(0);
    const GPoint3d at(s.x + m_dOffset / 2.0 * p.x - k * t.x, s.y + m_dOffset / 2.0 * p.y - k * t.y, 0.0);
    return view.GetTextRect(at, CString(GetText(id)));
}

// ---- creation ----

DWORD SDrain::New(const GPoint3d& p) {
    if (!m_pMaterials) return kNone;
    SPArray<SMaterial> all;
    m_pMaterials->GetMaterials(all, 29, m_dwFloorID);
    const SView view;
    SMaterial* slab = nullptr;
    for (INT_PTR i = 0; i < all.GetSize() && !slab; ++i)
        if (dynamic_cast<SNormalSlab*>(all[i]) && Hits(*all[i], view, p)) slab = all[i];
    if (!slab) return kNone;
    SetParent(nullptr, slab);
    SetLid(true);
    SetBottom(false);
    SetSide(true);
    SetFlagBit(kConcrete, true);
    const GBase base = GetBase();
    const SRadian a = m_Angle + base.angle;
    m_Frame.SetAngle(a, Plan(p), base);
    const GPoint2d q0 = Plan(p);
    const GPoint2d q1(q0.x + 6000.0 * std::cos(a.GetRadian()), q0.y + 6000.0 * std::sin(a.GetRadian()));
    m_Frame.Add(q0, base, base.GetNearestID(q0));
    m_Frame.Add(q1, base, base.GetNearestID(q1));
    m_dwFixPointID = 2;
    SetUpdate(true);
    return 2;
}

// ---- editing ----

bool SDrain::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

bool SDrain::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent), to = kit::ParentBase(*this, newParent);
    m_Angle += from.angle - to.angle;
    return true;
}

bool SDrain::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

void SDrain::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

bool SDrain::SetText(DWORD, const CStringW& text) {
    SCalculater calc(text);
    double v = 0.0;
    if (!calc.Answer(v) || !std::isfinite(v)) return false;
    return SetOffset(v);
}

bool SDrain::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    const GBase base = GetBase();
    m_Angle = angle - base.angle;
    m_Frame.SetAngle(angle, Plan(centre), base);
    SetUpdate(true);
    return true;
}

bool SDrain::AddPoint(DWORD id, const GPoint3d& p) {
    const int k = IDtoIndex(id);
    if (!IsLineID(id) || k >= m_Frame.GetLineSize()) return false;
    const int at = m_Frame.InsertAt(k, Plan(p), GetBase(), true);
    if (at < 0 || at >= m_Frame.GetSize()) return false;
    m_dwFixPointID = MakePointID(2 * at);
    SetUpdate(true);
    return true;
}

bool SDrain::RemovePoint(DWORD id, const GPoint3d&) {
    if (!IsPointID(id) || m_Frame.GetSize() < 3) return false;
    const int i = IDtoIndex(id) / 2;
    if (i >= m_Frame.GetSize()) return false;
    m_Frame.RemoveAt(i, GetBase());
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

bool SDrain::SetCurve(DWORD id, const GPoint3d& p) {
    const int k = IDtoIndex(id);
    if (!IsLineID(id) || k >= m_Frame.GetLineSize()) return false;
    if (m_Frame.IsCircle(k)) {
        m_Frame.RemoveCircle(k);
        m_dwFixPointID = 0;
    } else {
        m_Frame.InsertCircle(k, Plan(p), GetBase());
        m_dwFixPointID = MakePointID(2 * k + 1);
    }
    SetUpdate(true);
    return true;
}

bool SDrain::SetRadius(DWORD id, double r) {
    const int k = IDtoIndex(id);
    if (k >= m_Frame.GetLineSize() || !m_Frame.IsCircle(k)) return false;
    m_Frame.SetRadius(k, r, GetBase());
    SetUpdate(true);
    return true;
}

bool SDrain::SetRatio(DWORD id, double ratio) {
    const int k = IDtoIndex(id);
    // Only an arc segment carries a ratio.
    if (k >= m_Frame.GetLineSize() || !m_Frame.IsCircle(k)) return false;
    m_Frame.SetRatio(k, ratio, GetBase());
    SetUpdate(true);
    return true;
}

DWORD SDrain::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    if (flag && IsPointID(id) && id % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SDrain::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return kElementHandle;
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SDrain::MovePoint(DWORD id, const GPoint3d& p, bool) {
    if (!IsPointID(id)) return id;
    const int i = IDtoIndex(id) / 2;
    if (i >= m_Frame.GetSize()) return id;
    const GBase base = GetBase();
    const DWORD near = base.GetNearestID(p);
    if (id % 2 == 0)
        m_Frame.SetPoint(i, Plan(p), base, near);
    else if (m_Frame.IsCircle(i))
        m_Frame.SetPassPoint(i, Plan(p), base, near);
    SetUpdate(true);
    return id;
}

DWORD SDrain::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d at = GetPoint(m_dwFixPointID);
    m_Frame.MoveBy(GPoint2d(p.x - at.x, p.y - at.y), GetBase());
    SetUpdate(true);
    return id;
}

// ---- copying, mirroring, children of a slab ----

SMaterial& SDrain::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* d = dynamic_cast<const SDrain*>(&o)) {
        m_dWidth = d->m_dWidth;
        m_dDepth = d->m_dDepth;
        m_dOffset = d->m_dOffset;
        m_Frame = d->m_Frame;
        m_bMirrored = d->m_bMirrored;
        m_MirrorPoint1 = d->m_MirrorPoint1;
        m_MirrorPoint2 = d->m_MirrorPoint2;
        m_MirrorVector = d->m_MirrorVector;
    }
    return SMaterial::operator=(o);
}

void SDrain::Mirroring(const SMaterial&, const GPoint3d& p, const GPoint3d& q, const GVector3d& d) {
    m_bMirrored = true;
    m_MirrorPoint1 = p;
    m_MirrorPoint2 = q;
    m_MirrorVector = d;
    CalculateMirror();
    SetUpdate(true);
}

void SDrain::Retie() {
    const SArray<DWORD> ids = GetIDs(3, kPoint);
    for (INT_PTR k = 0; k < ids.GetSize(); ++k) MovePoint(ids[k], GetPoint(ids[k]), false);
}

void SDrain::CalculateMirror() {
    const SNormalSlab* slab = ParentSlab();
    if (!slab) return;
    const GPoint3d c0 = slab->GetPoint(SNormalSlab::kRectHandle), c3 = slab->GetPoint(SNormalSlab::kRectHandle + 3);
    const GPoint3d bottom = slab->GetPoint(SNormalSlab::kRectHandle + 4);
    const GPoint3d top = slab->GetPoint(SNormalSlab::kRectHandle + 7);
    const GPoint2d m((c0.x + c3.x) / 2.0, (c0.y + c3.y) / 2.0);
    const GPoint2d along(m.x + top.x - bottom.x, m.y + top.y - bottom.y);
    m_Frame.MirrorBy(m, along, GetBase());
    m_Frame.RevertFrame();
    Retie();
    SetUpdate(true);
}

bool SDrain::CanPasteChildMaterial(const SView& view, const CPoint& point, DWORD floorID) {
    if (!m_pMaterials) return false;
    const DWORD id = m_pMaterials->GetFirstMaterialID(view, point, RUNTIME_CLASS(SNormalSlab), floorID);
    if (id == kNone) return false;
    m_dwPasteTargetID = id;
    return true;
}

void SDrain::ChangeBaseForChildMaterial(const SMaterial* previousParent) {
    const SMaterial* current = BaseParent();
    if (!current || !previousParent) return;
    const GBase from = previousParent->GetThisBase(), to = current->GetThisBase();
    m_Angle += from.angle - to.angle;
    m_Frame.ChangeBase(from, to);
}

void SDrain::MoveChildMaterialPoint() { Retie(); }
