#include "material/others/type1others.h"

#include "material/kit/texteditor.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/kit/pickids.h"
#include "material/kit/texteditor.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "morv/calc.h"
#include "morv/numbers.h"
#include "platform/core/archive.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SType1Others, SOthers, VERSIONABLE_SCHEMA | 10)

namespace {
GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
GPoint3d Times(const GVector3d& v, double k) { return GPoint3d(v.x * k, v.y * k, v.z * k); }
double Dot(const GPoint3d& p, const GVector3d& v) { return p.x * v.x + p.y * v.y + p.z * v.z; }

}  // namespace

SType1Others::SType1Others() {
    m_Frame.SetLoop(true);
    m_Frame.SetType(1);
}

// ---- record ----

void SType1Others::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<DWORD>(m_nEditMode);
        m_Frame.Serialize(ar, 0);
        m_Base.Serialize(ar, 0);
        ar << m_Leaning.GetRadian() << static_cast<DWORD>(m_nBaseParts);
        return;
    }
    DWORD version = 0, mode = 0;
    ar >> version >> mode;
    m_nEditMode = static_cast<int>(mode);
    if (version < kRecordVersion) {
        m_Frame.SerializeOld(ar, version < 11 ? 0 : 1);
        // The oldest frame form has no closed flag; a plate's outline is closed.
        if (version < 11) m_Frame.SetLoop(true);
        m_Base.SerializeOld(ar);
    } else {
        m_Frame.Serialize(ar, 0);
        m_Base.Serialize(ar, 0);
    }
    double leaning = 0.0;
    ar >> leaning;
    m_Leaning.SetRadian(leaning);
    ReadBaseParts(ar, version >= 12, version == 12);
    if (version < kRecordVersion) SOthers::SerializeOld(ar);
}

SMaterial& SType1Others::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* t = dynamic_cast<const SType1Others*>(&o)) {
        m_nEditMode = t->m_nEditMode;
        m_Frame = t->m_Frame;
        m_Base = t->m_Base;
        m_Leaning = t->m_Leaning;
    }
    return SOthers::operator=(o);
}

// ---- schedule ----

SArray<DWORD> SType1Others::GetListIDs() const { return RowIDsOfClass(RUNTIME_CLASS(kivOthersList1)); }

CStringW SType1Others::GetListSize(DWORD id) const {
    const kivOthersList* row = OthersRowByID(id);
    CStringW text;
    if (row) text.Format(u"%3.0f", row->GetValue(0));
    return text;
}

bool SType1Others::SetListID(DWORD id) { return SetListIDOfClass(id, RUNTIME_CLASS(kivOthersList1)); }

bool SType1Others::IsUpdate() const { return IsUpdateWithRow(RUNTIME_CLASS(kivOthersList1)); }

double SType1Others::GetThickness() const {
    const kivOthersList* row = OthersRowOf(RUNTIME_CLASS(kivOthersList1));
    return row ? row->GetValue(0) : 0.0;
}

// ---- geometry ----

GVector3d SType1Others::GetDir() const {
    const double t = GetAngle().GetRadian();
    return GVector3d(std::sin(t), -std::cos(t), 0.0);
}

GVector3d SType1Others::LeaningAxis(const SRadian& b) const {
    const GVector3d d = GetDir();
    const double c = std::cos(b.GetRadian()), s = std::sin(b.GetRadian());
    return GVector3d(d.x * c, d.y * c, s);
}

GVector3d SType1Others::GetThicknessDir() const {
    const GVector3d d = GetDir();
    const double c = std::cos(m_Leaning.GetRadian()), s = std::sin(m_Leaning.GetRadian());
    return GVector3d(d.x * s, d.y * s, -c);
}

double SType1Others::GetLeaningAngle() const {
    const double x = m_Leaning.GetAngle() + 180.0;
    return x >= 180.0 ? x - 360.0 + 180.0 : x + 180.0;
}

GPoint3d SType1Others::GetBasePoint() const { return m_Base.ToGlobal(GetBase()); }

GPoint3d SType1Others::OntoPlane(const GPoint3d& p) const {
    const GVector3d o = GetThicknessDir();
    return p - Times(o, Dot(p - GetBasePoint(), o));
}

SRectangle SType1Others::PlanRect() const {
    SRectangle r;
    m_Frame.GetRect(r, GetBase());
    return r;
}

SRect3d SType1Others::Box() const {
    SRect3d r;
    m_Frame.GetRect(r, GetBase());
    return r;
}

void SType1Others::TransformFrame(const std::function<GPoint3d(const GPoint3d&)>& f) {
    const GBase base = GetBase();
    auto apply = [&](LPoint3d& p) { p.GlobalTo(f(p.ToGlobal(base)), base); };
    for (int i = 0; i < m_Frame.GetSize(); ++i) {
        LPoint3d p = m_Frame.Point(i);
        apply(p);
        m_Frame.SetPointDirect(i, p);
        if (m_Frame.IsCircle(i)) {
            LCircle3d c = m_Frame.Circle(i);
            apply(c.pass);
            apply(c.center);
            m_Frame.SetCircleDirect(i, c);
        }
    }
}

// ---- points and lines ----

SArray<DWORD> SType1Others::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    if (kind == kPoint || kind == kAllKinds) {
        if (m_nEditMode == 1)
            kit::AddRangeIDs(ids, kRectHandle, 8);
        else
            kit::AddVertexIDs(ids, m_Frame);
    }
    if (kind == kLine || kind == kAllKinds) kit::AddLineIDs(ids, m_Frame.GetSize());
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    if ((kind == kText || kind == kAllKinds) && (mode == 1 || mode == 3)) ids.Add(kAngleText);
    return ids;
}

SArray<DWORD> SType1Others::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Frame);
    return ids;
}

SArray<DWORD> SType1Others::GetMenuIDs(DWORD id) const {
    const int i = IDtoIndex(id);
    return kit::MenuIDs(id, IsLineID(id) && i < m_Frame.GetSize() && m_Frame.IsCircle(i));
}

GPoint3d SType1Others::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const int index = IDtoIndex(id);
    if (index >= 0x800000) {
        const int k = index - 0x800000;
        if (k > 8) return GPoint3d();
        const GPoint2d p = PlanRect()[k];
        const SRect3d box = Box();
        const bool negative = m_Leaning.GetAngle() >= 180.0;
        double z = (box.z1 + box.z2) / 2.0;
        if (k == 0 || k == 1 || k == 4) z = negative ? box.z1 : box.z2;
        if (k == 2 || k == 3 || k == 7) z = negative ? box.z2 : box.z1;
        return GPoint3d(p.x, p.y, z);
    }
    const int i = index / 2;
    if (i >= m_Frame.GetSize()) return GPoint3d();
    if (index % 2 == 0) return m_Frame.GetPoint(i, GetBase());
    return m_Frame.IsCircle(i) ? m_Frame.GetPassPoint(i, GetBase()) : GPoint3d();
}

GFrame3d SType1Others::GetLine(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < m_Frame.GetLineSize() ? m_Frame.GetLine(i, GetBase()) : GFrame3d();
}

CStringW SType1Others::GetText(DWORD) const { return FormatFloatW(GetLeaningAngle(), 2, true, false); }

CRect SType1Others::GetTextRect(DWORD id, const SView& view) const {
    const double s = 20.0 / view.GetSize();
    const GPoint3d b = GetBasePoint();
    const GVector3d d = GetDir();
    const GPoint3d at(b.x + s * d.x, b.y + s * d.y, b.z + s * std::sin(m_Leaning.GetRadian()));
    return view.GetTextRect(at, GetText(id));
}

int SType1Others::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const int index = IDtoIndex(id);
    const int n = m_Frame.GetSize();
    const GBase base = GetBase();
    if (index >= 0x800000 && index <= 0x800003) {
        points.Add(PlanRect()[3 - (index - 0x800000)]);
    } else if (index < 0x800000 && index / 2 < n) {
        const int i = index / 2;
        if (index % 2 == 0) {
            points.Add(Plan(m_Frame.GetPoint(m_Frame.Previous(i), base)));
            points.Add(Plan(m_Frame.GetPoint(m_Frame.Next(i), base)));
        } else if (m_Frame.IsCircle(i)) {
            points.Add(Plan(m_Frame.GetPoint(i, base)));
            points.Add(Plan(m_Frame.GetPoint(m_Frame.Next(i), base)));
            points.Add(Plan(m_Frame.GetCenter(i, base)));
        }
    }
    return static_cast<int>(points.GetSize());
}

double SType1Others::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < m_Frame.GetSize() && m_Frame.IsCircle(i) ? m_Frame.GetRadius(i) : 0.0;
}

// ---- creation and editing ----

DWORD SType1Others::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const GVector2d u(GetAngle(), false), v(u, false);
    m_nEditMode = 1;
    m_Frame.RemoveAll();
    m_Frame.SetLoop(true);
    m_Frame.ChangeAngle(m_Angle);
    auto at = [&](double a, double b) { return GPoint3d(p.x + a * u.x + b * v.x, p.y + a * u.y + b * v.y, p.z); };
    for (const GPoint3d& q : {at(0, 0), at(500, 0), at(500, 500), at(0, 500)}) m_Frame.Add(q, base, 1);
    m_Base.GlobalTo(at(250, 250), base, 1);
    SetNewFaceFlags(true);
    m_dwFixPointID = 0x800003;
    return 0x800003;
}

bool SType1Others::SetEditMode(int mode) {
    m_nEditMode = mode;
    m_dwFixPointID = mode == 1 ? 0x800000 : 0;
    SetRedraw(true);
    return true;
}

bool SType1Others::SetTopHeight(double h) {
    const GPoint3d d(0.0, 0.0, h - GetBasePoint().z);
    m_Base.MoveBy(d, GetBase());
    m_Frame.MoveBy(d, GetBase());
    SetUpdate(true);
    return true;
}

bool SType1Others::SetLeaningAngle(double degrees) {
    // An upright plate has no plan extent across its hinge: refused.
    if (!(degrees > -90.0 + 0.0001 && degrees < 90.0 - 0.0001)) return false;
    const GVector3d lOld = LeaningAxis(m_Leaning), lNew = LeaningAxis(SRadian(degrees));
    const GPoint3d b = GetBasePoint();
    const GPoint3d step(lNew.x - lOld.x, lNew.y - lOld.y, lNew.z - lOld.z);
    TransformFrame([&](const GPoint3d& q) { return q + step * Dot(q - b, lOld); });
    m_Leaning = SRadian(degrees);
    SetUpdate(true);
    return true;
}

bool SType1Others::SetText(DWORD, const CStringW& text) {
    double value = 0.0;
    SCalculater calc(text);
    if (calc.Answer(value) && value > -90.0001 && value < 90.0001) SetLeaningAngle(value);
    SetUpdate(true);
    return true;
}

bool SType1Others::SetAngle(const SRadian& a, const GPoint3d& c) {
    const GBase base = GetBase();
    const SRadian before = m_Angle;
    m_Angle = a - base.angle;
    m_Frame.SetAngle(a, c, base);
    const SRadian turn = m_Angle - before;
    m_Base.GlobalTo(turn.Rotate(GetBasePoint(), c), base);
    SetUpdate(true);
    return true;
}

bool SType1Others::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = ParentBase(oldParent), to = ParentBase(newParent);
    m_Angle += from.angle - to.angle;
    m_Frame.ChangeBase(from, to);
    m_Base.ChangeBase(from, to);
    SetUpdate(true);
    return true;
}

bool SType1Others::SetParentPointID(DWORD id, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(id, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

bool SType1Others::AddPoint(DWORD id, const GPoint3d& p) {
    const int index = IDtoIndex(id);
    const int after = IsPointID(id) ? index / 2 : index;
    const int k = m_Frame.InsertAt(after, OntoPlane(p), GetBase(), false);
    if (k < 0 || k >= m_Frame.GetSize()) return false;
    m_nEditMode = 2;
    m_dwFixPointID = MakePointID(2 * k);
    SetUpdate(true);
    return true;
}

bool SType1Others::RemovePoint(DWORD id, const GPoint3d&) {
    const int index = IDtoIndex(id);
    if (!IsPointID(id) || index >= 0x800000 || m_Frame.GetSize() < 4 || index / 2 >= m_Frame.GetSize()) return false;
    m_Frame.RemoveAt(index / 2);
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

bool SType1Others::SetCurve(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetSize()) return false;
    if (m_Frame.IsCircle(i)) {
        m_Frame.RemoveCircle(i);
        m_dwFixPointID = 0;
    } else {
        m_Frame.InsertCircle(i, OntoPlane(p), GetBase());
        m_nEditMode = 2;
        m_dwFixPointID = MakePointID(2 * i + 1);
    }
    SetUpdate(true);
    return true;
}

bool SType1Others::SetRadius(DWORD id, double r) {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRadius(i, r, GetBase());
    SetUpdate(true);
    return true;
}

void SType1Others::SelectText(DWORD id, const SView& view) {
    kit::OpenTextEditor(view, this, id);
}

DWORD SType1Others::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const int index = IDtoIndex(id);
    if (flag && index < 0x800000 && index % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SType1Others::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return MakeMaterialID(0);
    AddPoint(id, p);
    return m_dwFixPointID;
}

void SType1Others::MoveRectHandle(int k, const GPoint3d& d) {
    const SRectangle r = PlanRect();
    const SRect3d box = Box();
    SRectangle moved = r;
    moved.Setup(k, Plan(d));
    const bool flat = std::fabs(r.Height()) <= 0.0001;
    if (flat && k != 5 && k != 6) {
        // A plate seen edge-on stays a line in plan.
        static const int kAgain[] = {2, 3, 0, 3, 7, -1, -1, 4, -1};
        if (k <= 8 && kAgain[k] >= 0) moved.Setup(kAgain[k], Plan(d));
    }
    const GBase base = GetBase();
    if (moved.Width() > 0.0001 && (moved.Height() > 0.0001 || flat)) {
        const GPoint3d b = GetBasePoint();
        const GVector2d e1 = r.GetVX(), e2 = r.GetVY();
        const GPoint2d rel = Plan(b) - r[0];
        const double sx = std::fabs(r.Width()) > 1e-12 ? moved.Width() / r.Width() : 1.0;
        const double sy = std::fabs(r.Height()) > 1e-12 ? moved.Height() / r.Height() : 1.0;
        const GPoint2d n = moved[0] + e1 * ((rel.x * e1.x + rel.y * e1.y) * sx) + e2 * ((rel.x * e2.x + rel.y * e2.y) * sy);
        m_Frame.SetRect(moved, base);
        m_Base.GlobalTo(GPoint3d(n.x, n.y, b.z), base);
    }
    if (k == 5 || k == 6 || k > 8) return;
    SRect3d after = box;
    if (k == 0 || k == 1 || k == 4)
        after.z2 = d.z;
    else
        after.z1 = d.z;
    const double depth = box.Depth(), newDepth = after.Depth();
    if (newDepth > 0.0001 && std::fabs(depth) > 0.0001) {
        auto map = [&](const GPoint3d& q) { return GPoint3d(q.x, q.y, (q.z - box.z1) * newDepth / depth + after.z1); };
        TransformFrame(map);
        m_Base.GlobalTo(map(GetBasePoint()), base);
    } else {
        after = box;
    }
    // The inclination whose rise over the plan depth matches the plate; a
    // plate leaning the other way keeps leaning that way.
    SRadian a;
    a.Setup(after.Depth(), -PlanRect().Height(), true);
    const bool negative = m_Leaning.GetAngle() >= 180.0;
    m_Leaning = negative ? SRadian(-a.GetAngle()) : a;
}

DWORD SType1Others::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int index = IDtoIndex(id);
    if (index >= 0x800000) {
        MoveRectHandle(index - 0x800000, p);
    } else if (index / 2 < m_Frame.GetSize()) {
        const int i = index / 2;
        if (index % 2 == 0)
            m_Frame.SetPoint(i, OntoPlane(p), GetBase());
        else if (m_Frame.IsCircle(i))
            m_Frame.SetPassPoint(i, OntoPlane(p), GetBase());
    }
    SetUpdate(true);
    return id;
}

DWORD SType1Others::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    m_Base.MoveBy(d, GetBase());
    m_Frame.MoveBy(d, GetBase());
    SetUpdate(true);
    return id;
}

void SType1Others::Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    const GBase base = GetBase();
    GVector3d n;
    m_Angle = MirroredAngle(p1, p2, v, n);
    m_Base.MirrorBy(n, p1, base);
    m_Frame.MirrorBy(n, p1, base);
    m_Frame.ChangeAngle(m_Angle);
    if (m_nEditMode == 1)
        if (const auto* t = dynamic_cast<const SType1Others*>(&source)) {
            const DWORD id = FindPointID(MirrorPoint(t->GetPoint(t->m_dwFixPointID), n, p1));
            if (id != kNone) m_dwFixPointID = id;
        }
    SetUpdate(true);
}

// ---- solid ----

void SType1Others::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid || !OthersRowOf(RUNTIME_CLASS(kivOthersList1))) return;
    const double h = GetThickness() / 2.0;
    const GVector3d o = GetThicknessDir();
    const GPoint3d up = Times(o, h);
    const GFrame3d g = m_Frame.ToGlobal(GetBase());
    GPoints3d bottom, top;
    for (int i = 0; i < g.GetLineSize(); ++i) {
        const GPoints3d q = g.Transform(i);
        for (INT_PTR j = 0; j + 1 < q.GetSize(); ++j) {
            GPoints3d side;
            side.Add(q[j] + up);
            side.Add(q[j + 1] + up);
            side.Add(q[j + 1] - up);
            side.Add(q[j] - up);
            solid->AddFace(side, SFaceData(kFaceSide, IsSide(), 0, 0, 0));
            bottom.Add(q[j] + up);
            top.Add(q[j] - up);
        }
    }
    solid->AddFace(bottom, SFaceData(kFaceBottom, IsBottom(), 0, 0, 0));
    solid->AddFace(top, SFaceData(kFaceLid, IsLid(), 0, 0, 0));
    solid->Setup();
}

// ---- drawing ----

void SType1Others::Draw(CDC* dc, const SView& view, int mode) const {
    if (IsFocus() && !dc->IsPrinting()) {
        CPen solidPen(PS_SOLID, 1, SView::GetTextColor());
        CBrush brush(SView::PartsColor(0, false));
        CBrush* oldBrush = dc->SelectObject(&brush);
        kit::DrawFocusPolyline(dc, view, OpenedCopy(m_Frame.ToGlobal(GetBase())));
        if (view.GetViewType() == 1) {
            CPen* oldPen = dc->SelectObject(&solidPen);
            const double s20 = 20.0 / view.GetSize(), s30 = 30.0 / view.GetSize();
            const GPoint3d b = GetBasePoint();
            const GVector3d d = GetDir();
            const double lean = m_Leaning.GetRadian();
            auto at = [&](double along, double rise) {
                return GPoint3d(b.x + along * d.x, b.y + along * d.y, b.z + rise);
            };
            view.DrawLine(dc, b, at(s30, 0.0));
            view.DrawLine(dc, b, at(s20 * std::cos(lean), s20 * std::sin(lean)));
            double phi = std::fmod(m_Leaning.GetAngle() + 90.0, 360.0);
            const double step = phi > 90.0 ? -1.0 : 1.0;
            auto arc = [&](double deg) {
                const double r = deg * 3.14159265358979323846 / 180.0;
                return CPoint(view.GetPoint2d(at(s20 * std::sin(r), -s20 * std::cos(r))));
            };
            dc->MoveTo(arc(phi));
            while (step < 0.0 ? phi > 90.0 : phi < 90.0) {
                phi += step;
                dc->LineTo(arc(phi));
            }
            dc->LineTo(CPoint(view.GetPoint2d(at(s20, 0.0))));
            CRect box = GetTextRect(kAngleText, view);
            dc->Rectangle(&box);
            dc->DrawText(GetText(kAngleText), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            dc->SelectObject(oldPen);
        }
        dc->SelectObject(oldBrush);
    }
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : SMaterials::kAnyKind;
    if (view.GetViewType() != 0 || !kit::IsPlanLabelVisible(view, mode, defaultCode, kOthersBaseParts)) return;
    kit::DrawPlanLabel(dc, view, GetPoint(0x800008), GetListName(m_dwListID), SView::GetTextColor());
}
