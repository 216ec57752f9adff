#include "material/stair/sectorstaircase.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/kit/planlabel.h"
#include "material/kit/texteditor.h"
#include "material/view/view.h"
#include "morv/calc.h"
#include "morv/numbers.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SSectorStaircase, SStaircase, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;

struct Registration {
    Registration() { SMaterials::RegisterMadeClass(16, 2, RUNTIME_CLASS(SSectorStaircase)); }
};
const Registration s_registration;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

// p reflected in the plane through a with the normal n.
GPoint3d Reflect(const GPoint3d& p, const GPoint3d& a, const GVector3d& n) {
    const double nn = n.x * n.x + n.y * n.y + n.z * n.z;
    if (nn <= 0.0) return p;
    const double k = 2.0 * ((p.x - a.x) * n.x + (p.y - a.y) * n.y + (p.z - a.z) * n.z) / nn;
    return GPoint3d(p.x - k * n.x, p.y - k * n.y, p.z - k * n.z);
}
}  // namespace

SSectorStaircase::SSectorStaircase() { m_nSteps = 2; }

SSectorStaircase::~SSectorStaircase() { m_Outline.RemoveAll(); }

// ---- placing ----

DWORD SSectorStaircase::New(const GPoint3d& p) {
    const double a = GetAngle().GetRadian();
    const double ux = std::cos(a), uy = std::sin(a);
    const double mx = -uy, my = ux;
    const GBase base = GetBase();
    m_BottomHeight.GlobalTo(FloorBottom(), base, 0);
    m_TopHeight.GlobalTo(p.z, base, 1);
    m_Outline.RemoveAll();
    m_Outline.SetLoop(false);
    m_Outline.SetAngle(GetAngle(), Plan(p), base);
    m_bPlaced = false;
    m_Outline.Add(Plan(p), base);
    m_Outline.Add(GPoint2d(p.x + 1000.0 * ux + 1000.0 * mx, p.y + 1000.0 * uy + 1000.0 * my), base);
    m_Outline.InsertCircle(0, GPoint2d(p.x + 1000.0 * ux, p.y + 1000.0 * uy), base);
    SetNewFaceFlags();
    SetConcrete(true);
    m_dwFixPointID = MakePointID(1);
    return 1;
}

// ---- record ----

void SSectorStaircase::Serialize(CArchive& ar) {
    SStaircase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        m_Outline.SerializeOld(ar, 1);
        m_TopHeight.SerializeOld(ar);
        m_BottomHeight.SerializeOld(ar);
        return;
    }
    DWORD version = 0;
    ar >> version;
    // Read into a fresh outline so that a damaged record leaves none half-read.
    LFrame2d outline;
    LHeight top, bottom;
    if (version < 11) {
        outline.SerializeOld(ar, 1);
        top.SerializeOld(ar);
        bottom.SerializeOld(ar);
    } else {
        outline.Serialize(ar, 0);
        top.Serialize(ar, 0);
        bottom.Serialize(ar, 0);
    }
    m_Outline = outline;
    m_TopHeight = top;
    m_BottomHeight = bottom;
}

// ---- handles ----

SArray<DWORD> SSectorStaircase::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds;
    if (kind == kPoint || all)
        for (int i = 0; i < 5; ++i) ids.Add(MakePointID(i));
    if ((kind == kLine || all) && (mode == 0 || mode == 3)) ids.Add(MakeLineID(0));
    if (kind == kElement || all) ids.Add(MakeMaterialID(0));
    if (kind == kText || all) ids.Add(MakeTextID(0));
    return ids;
}

SArray<DWORD> SSectorStaircase::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    if (id == MakeLineID(0)) ids.Add(32803);
    ids.Add(32782);
    return ids;
}

GVector2d SSectorStaircase::StartNormal(const GFrame2d& outline) const {
    if (outline.GetSize() < 2) return GVector2d();
    return outline.StartEdgePerpendicular(0);
}

GPoint3d SSectorStaircase::GetPoint(DWORD id) const {
    if (!IsPointID(id) || m_Outline.GetSize() < 2) return GPoint3d();
    const GBase base = GetBase();
    const double t = GetTopHeight(), b = GetBottomHeight();
    switch (IDtoIndex(id)) {
        case 0: return m_Outline.GetPoint(0, base) + b;
        case 1: return m_Outline.GetPoint(1, base) + b;
        case 2: return HasArc() ? m_Outline.GetPassPoint(0, base) + b : GPoint3d();
        case 3: return HasArc() ? m_Outline.GetCenter(0, base) + t : GPoint3d();
        case 4: {
            const GFrame2d g = GetOutline();
            const GVector2d n = StartNormal(g);
            const double nose = GetNoseLength();
            const GPoint2d v = g.GetPoint(0);
            const double z = GetSteps() > 0 ? b + (t - b) / GetSteps() : b;
            return GPoint3d(v.x + nose * n.x, v.y + nose * n.y, z);
        }
        default: return GPoint3d();
    }
}

GFrame3d SSectorStaircase::GetLine(DWORD) const { return GFrame3d(GetOutline()); }

CStringW SSectorStaircase::GetText(DWORD) const { return FormatFloatW(GetNoseLength(), 2, true, false); }

double SSectorStaircase::GetRadius(DWORD) const { return HasArc() ? m_Outline.GetRadius(0) : 0.0; }

GPoint3d SSectorStaircase::TextPoint(const SView& view, GPoint3d* direction) const {
    const GFrame2d g = GetOutline();
    const GVector2d n = StartNormal(g);
    const GPoint3d dir = view.GetViewType() == 0 ? GPoint3d(n.y, -n.x, 0.0) : GPoint3d(0.0, 0.0, 1.0);
    if (direction) *direction = dir;
    const GPoint2d v = g.GetSize() > 0 ? g.GetPoint(0) : GPoint2d();
    const double half = GetNoseLength() / 2.0, off = 45.0 / view.GetSize();
    return GPoint3d(v.x + half * n.x + off * dir.x, v.y + half * n.y + off * dir.y, GetBottomHeight() + off * dir.z);
}

CRect SSectorStaircase::GetTextRect(DWORD id, const SView& view) const {
    return view.GetTextRect(TextPoint(view, nullptr), CString(GetText(id)));
}

// ---- editing ----

void SSectorStaircase::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

bool SSectorStaircase::SetText(DWORD, const CStringW& text) {
    SCalculater calc{CString(text)};
    double value = 0.0;
    if (!calc.Answer(value)) return false;
    return SetNoseLength(value);
}

bool SSectorStaircase::SetTopHeight(double h) {
    m_TopHeight.GlobalTo(h, GetBase());
    return Touch();
}

bool SSectorStaircase::SetBottomHeight(double h) {
    m_BottomHeight.GlobalTo(h, GetBase());
    return Touch();
}

bool SSectorStaircase::SetRadius(DWORD, double r) {
    // A radius of nothing would collapse the arc into its chord's midpoint.
    if (!(r > kTol) || !HasArc()) return false;
    m_Outline.SetRadius(0, r, GetBase());
    return Touch();
}

DWORD SSectorStaircase::MovePoint(DWORD id, const GPoint3d& p, bool) {
    if (!IsPointID(id) || m_Outline.GetSize() < 2) return TouchID(id);
    const int index = IDtoIndex(id);
    if (index > 4) return TouchID(id);
    if ((index == 2 || index == 3 || index == 4) && !HasArc()) return id;
    const GBase base = GetBase();
    GFrame2d g = GetOutline();
    double t = GetTopHeight(), b = GetBottomHeight(), nose = GetNoseLength();
    const GPoint2d q = Plan(p);
    switch (index) {
        case 0:
        case 1:
            g.SetPoint(index, q);
            b = p.z;
            break;
        case 2:
            g.SetPassPoint(0, q);
            b = p.z;
            break;
        case 3:
            g.SetCenter(0, q);
            t = p.z;
            break;
        default: {
            const GCircle2d& arc = g.Circle(0);
            nose = GPoint2d::GetLength(arc.center, q) - arc.radius;
            if (!arc.ccw) nose = -nose;
            break;
        }
    }
    const bool cw = g.IsCircle(0) && !g.Circle(0).ccw;
    const double radius = g.IsCircle(0) ? g.Circle(0).radius : 0.0;
    if (nose < -kTol || b - kTol > t) return id;
    if (cw && (GetSteps() + 1) * GetStairWidth() + nose - kTol > radius) return id;
    m_TopHeight.GlobalTo(t, base);
    m_BottomHeight.GlobalTo(b, base);
    m_dNoseLength = nose;
    switch (index) {
        case 0:
        case 1: m_Outline.SetPoint(index, q, base); break;
        case 2: m_Outline.SetPassPoint(0, q, base); break;
        case 3: m_Outline.SetCenter(0, q, base); break;
        default: break;
    }
    return TouchID(id);
}

DWORD SSectorStaircase::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    const GBase base = GetBase();
    m_Outline.MoveBy(Plan(d), base);
    m_TopHeight.MoveBy(d.z, base);
    m_BottomHeight.MoveBy(d.z, base);
    return TouchID(id);
}

bool SSectorStaircase::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    const GBase base = GetBase();
    m_Angle = angle - base.angle;
    m_Outline.SetAngle(angle, Plan(centre), base);
    return Touch();
}

bool SSectorStaircase::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent), to = kit::ParentBase(*this, newParent);
    m_Angle += from.angle - to.angle;
    m_Outline.ChangeBase(from, to);
    m_TopHeight.ChangeBase(from, to);
    m_BottomHeight.ChangeBase(from, to);
    return Touch();
}

bool SSectorStaircase::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    return Touch();
}

void SSectorStaircase::PostUpdate() {
    SMaterial::PostUpdate();
    const double t = GetTopHeight();
    const double top = RaisedHead(GetBottomHeight(), t, 400.0);
    if (top != t) {
        m_TopHeight.GlobalTo(top, GetBase());
        SetUpdate(true);  // its solids follow the raised top
    }
}

bool SSectorStaircase::IsEnabledUpdateParent(const GBase& base) const {
    if (!(m_BottomHeight.ToGlobal(base) <= m_TopHeight.ToGlobal(base) - kTol)) return false;
    return m_Outline.IsEnabled(base);
}

SMaterial& SSectorStaircase::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* s = dynamic_cast<const SSectorStaircase*>(&o)) {
        m_Outline = s->m_Outline;
        m_SweepAngle = s->m_SweepAngle;
        m_bPlaced = s->m_bPlaced;
        m_TopHeight = s->m_TopHeight;
        m_BottomHeight = s->m_BottomHeight;
    }
    return SStaircase::operator=(o);
}

void SSectorStaircase::Mirroring(const SMaterial& source, const GPoint3d& a, const GPoint3d& b,
                                 const GVector3d& v) {
    // Read first: the source may be this element itself.
    const GPoint3d sourceFix = source.GetPoint(source.GetFixPointID());
    const GBase base = GetBase();
    const GPoint3d axis = b - a;
    const GVector3d n(axis.y * v.z - axis.z * v.y, axis.z * v.x - axis.x * v.z, axis.x * v.y - axis.y * v.x);
    // The arcs turn the other way; reversed, the flight still climbs to the right.
    m_Outline.MirrorBy(Plan(a), Plan(b), base);
    m_Outline.RevertFrame();
    const GPoint3d fix = Reflect(sourceFix, a, n);
    for (int i = 0; i < 5; ++i) {
        const GPoint3d q = GetPoint(MakePointID(i));
        if (std::fabs(q.x - fix.x) <= kTol && std::fabs(q.y - fix.y) <= kTol && std::fabs(q.z - fix.z) <= kTol) {
            m_dwFixPointID = MakePointID(i);
            break;
        }
    }
    SetUpdate(true);
}

// ---- drawing ----

void SSectorStaircase::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc || m_Outline.GetSize() < 2) return;
    const GFrame2d g = GetOutline();
    const GVector2d n = StartNormal(g);
    const GPoint2d v0 = g.GetPoint(0);
    const double b = GetBottomHeight(), nose = GetNoseLength(), px = 1.0 / view.GetSize();
    const auto device = [&](double x, double y, double z) {
        return static_cast<CPoint>(view.GetPoint2d(GPoint3d(x, y, z)));
    };
    if (IsFocus() && !dc->IsPrinting()) {
        if (view.GetViewType() == 0) {
            kit::DrawFocusPolyline(dc, view, m_Outline.GetLine(0, GetBase()));
            // The climb arrow from the first nosing to the head of the flight.
            CPen pen(PS_SOLID, 1, kit::ElementColor(dc, GetBaseParts(), mode));
            CPen* old = dc->SelectObject(&pen);
            const double len = GetSteps() * GetStairWidth() + nose;
            const double kx = -n.y, ky = n.x;
            const GPoint2d tip(v0.x + len * n.x, v0.y + len * n.y);
            dc->MoveTo(device(v0.x + nose * n.x, v0.y + nose * n.y, b));
            dc->LineTo(device(tip.x, tip.y, b));
            dc->LineTo(device(tip.x + 5 * px * kx - 10 * px * n.x, tip.y + 5 * px * ky - 10 * px * n.y, b));
            dc->LineTo(device(tip.x - 5 * px * kx - 10 * px * n.x, tip.y - 5 * px * ky - 10 * px * n.y, b));
            dc->LineTo(device(tip.x, tip.y, b));
            dc->SelectObject(old);
        }
        // The nose length as a dimension with its text.
        GPoint3d dir;
        TextPoint(view, &dir);
        const GPoint3d P(v0.x, v0.y, b);
        const GPoint3d A = P + dir * (10 * px), B = A + dir * (20 * px);
        const GPoint3d C(A.x + nose * n.x, A.y + nose * n.y, A.z), D = C + dir * (20 * px);
        DrawDimensionLine(dc, view, A, B, D, C);
        const DWORD text = MakeTextID(0);
        CRect rect = GetTextRect(text, view);
        CBrush brush(SView::PartsColor(0, false));
        dc->FillRect(&rect, &brush);
        CPen frame(PS_SOLID, 1, SView::GetTextColor());
        CPen* old = dc->SelectObject(&frame);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&rect);
        dc->SelectObject(oldBrush);
        dc->SelectObject(old);
        dc->DrawText(CString(GetText(text)), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    const double half = GetSteps() * GetStairWidth() / 2.0;
    DrawTypeLabel(dc, view, mode, GPoint3d(v0.x + half * n.x, v0.y + half * n.y, 0.0), GetTopHeight(), b);
}
