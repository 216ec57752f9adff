#include "material/stair/spiralstaircase.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/kit/planlabel.h"
#include "material/kit/texteditor.h"
#include "material/view/view.h"
#include "morv/calc.h"
#include "morv/numbers.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SSpiralStaircase, SStaircase, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;
constexpr double kTwoPi = 6.283185307179586;

struct Registration {
    Registration() { SMaterials::RegisterMadeClass(16, 1, RUNTIME_CLASS(SSpiralStaircase)); }
};
const Registration s_registration;

double Normalised(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, kTwoPi);
    if (a < 0.0) a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
}

double PolarAngle(const GPoint3d& p, const GPoint3d& c) { return Normalised(std::atan2(p.y - c.y, p.x - c.x)); }
}  // namespace

SSpiralStaircase::SSpiralStaircase() {
    m_Spiral.type = kCircleSpiral;
    m_Spiral.ratio = 1.0;
    m_Spiral.ccw = true;
}

// ---- geometry ----

GPoint3d SSpiralStaircase::Walk::At(double phi, double radius, double z) const {
    return GPoint3d(line.center.x + radius * std::cos(phi), line.center.y + radius * std::sin(phi), z);
}

SSpiralStaircase::Walk SSpiralStaircase::WalkOf(const GBase& base) const {
    return WalkOf(m_Start.ToGlobal(base), m_End.ToGlobal(base), m_Spiral.ToGlobal(base));
}

SSpiralStaircase::Walk SSpiralStaircase::WalkOf(const GPoint3d& A, const GPoint3d& B, const GCircle3d& line) const {
    Walk w;
    w.A = A;
    w.B = B;
    w.line = line;
    w.sigma = line.ccw ? 1.0 : -1.0;
    w.phiA = PolarAngle(A, line.center);
    w.phiB = PolarAngle(B, line.center);
    w.sweep = Normalised(w.sigma * (w.phiB - w.phiA));
    const double r = line.radius;
    w.inner = line.ccw ? r + m_dLeftOffset : r - m_dRightOffset;
    w.outer = line.ccw ? r + m_dRightOffset : r - m_dLeftOffset;
    return w;
}

bool SSpiralStaircase::IsValid(const Walk& w, double noseLength) const {
    const double r = w.line.radius;
    if (!(w.A.z <= w.B.z - kTol)) return false;
    if (!(w.line.ccw ? 100.0 - m_dLeftOffset <= r : m_dRightOffset + 100.0 <= r)) return false;
    return GetSteps() * GetStairWidth() + noseLength - kTol <= r * w.sweep;
}

// ---- placing ----

DWORD SSpiralStaircase::New(const GPoint3d& p) {
    SetNewFaceFlags();
    SetConcrete(true);
    const double a = GetAngle().GetRadian();
    const double ux = std::cos(a), uy = std::sin(a), wx = -uy, wy = ux;
    const GBase base = GetBase();
    const GPoint3d A(p.x, p.y, FloorBottom());
    const GPoint3d B(p.x + 2000.0 * (ux + wx), p.y + 2000.0 * (uy + wy), p.z);
    m_Start.GlobalTo(A, base, 0);
    m_End.GlobalTo(B, base, 1);
    m_dLeftOffset = -500.0;
    m_dRightOffset = 500.0;
    GCircle3d line = m_Spiral.ToGlobal(base);
    line.type = kCircleSpiral;
    line.pass = GPoint3d(p.x + 2000.0 * ux, p.y + 2000.0 * uy, A.z);
    line.Setup(A, B);
    m_Spiral.pass.id = 0;
    m_Spiral.center.id = 0;
    m_Spiral.GlobalTo(line, base);
    m_dwFixPointID = MakePointID(1);
    return 1;
}

// ---- record ----

void SSpiralStaircase::Serialize(CArchive& ar) {
    SStaircase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        m_Start.Serialize(ar, 0);
        m_End.Serialize(ar, 0);
        m_Spiral.Serialize(ar, 0);
        ar << m_dLeftOffset << m_dRightOffset;
        return;
    }
    DWORD version = 0;
    ar >> version;
    LPoint3d start, end;
    LCircle3d line;
    if (version < 11) {
        start.SerializeOld(ar);
        end.SerializeOld(ar);
        line.SerializeOld(ar);
    } else {
        start.Serialize(ar, 0);
        end.Serialize(ar, 0);
        line.Serialize(ar, 0);
    }
    double left = 0.0, right = 0.0;
    ar >> left >> right;
    m_Start = start;
    m_End = end;
    m_Spiral = line;
    m_dLeftOffset = left;
    m_dRightOffset = right;
}

// ---- handles ----

SArray<DWORD> SSpiralStaircase::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds, full = mode == 0 || mode == 3;
    if (kind == kPoint || all) {
        ids.Add(MakePointID(0));
        ids.Add(MakePointID(1));
        if (full) ids.Add(MakePointID(2));
        ids.Add(MakePointID(3));
    }
    if (kind == kElement || all) ids.Add(MakeMaterialID(0));
    if ((kind == kText || all) && full) {
        ids.Add(MakeTextID(0));
        ids.Add(MakeTextID(1));
    }
    return ids;
}

SArray<DWORD> SSpiralStaircase::GetMenuIDs(DWORD) const {
    SArray<DWORD> ids;
    for (DWORD id : {32802u, 32803u, 32782u}) ids.Add(id);
    return ids;
}

GPoint3d SSpiralStaircase::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const Walk w = GetWalk();
    switch (IDtoIndex(id)) {
        case 0: return w.A;
        case 1: return w.B;
        case 2: return w.line.pass;
        case 3: {
            const double r = w.line.radius;
            const double turn = std::fabs(r) > kTol ? GetNoseLength() / r : 0.0;
            const double z = GetSteps() > 0 ? w.A.z + (w.B.z - w.A.z) / GetSteps() : w.A.z;
            return w.At(w.Turn(w.phiA, turn), r, z);
        }
        default: return GPoint3d();
    }
}

CStringW SSpiralStaircase::GetText(DWORD id) const {
    if (id == MakeTextID(0)) return FormatFloatW(-m_dLeftOffset, 2, true, false);
    if (id == MakeTextID(1)) return FormatFloatW(m_dRightOffset, 2, true, false);
    return CStringW();
}

GPoint3d SSpiralStaircase::TextPoint(DWORD id, const SView& view) const {
    const Walk w = GetWalk();
    GVector2d u(GPoint2d(w.line.center.x, w.line.center.y), GPoint2d(w.A.x, w.A.y));
    if (!w.line.ccw) u = GVector2d(-u.x, -u.y);
    const double bx = u.y, by = -u.x;  // back against the ascent
    const double offset = id == MakeTextID(0) ? m_dLeftOffset : m_dRightOffset;
    const double px = 20.0 / view.GetSize();
    return GPoint3d(w.A.x + offset / 2.0 * u.x + px * bx, w.A.y + offset / 2.0 * u.y + px * by, w.A.z);
}

CRect SSpiralStaircase::GetTextRect(DWORD id, const SView& view) const {
    const CString text(GetText(id));
    if (id != MakeTextID(0) && id != MakeTextID(1)) return view.GetTextRect(GPoint3d(), text);
    return view.GetTextRect(TextPoint(id, view), text);
}

// ---- editing ----

void SSpiralStaircase::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

bool SSpiralStaircase::SetText(DWORD id, const CStringW& text) {
    SCalculater calc{CString(text)};
    double v = 0.0;
    if (!calc.Answer(v) || !(v > -kTol)) return false;
    if (id == MakeTextID(0)) {
        if (m_Spiral.ccw && v + 100.0 > m_Spiral.radius) return false;
        m_dLeftOffset = -v;
    } else if (id == MakeTextID(1)) {
        if (!m_Spiral.ccw && v + 100.0 > m_Spiral.radius) return false;
        m_dRightOffset = v;
    }
    return Touch();
}

bool SSpiralStaircase::SetTopHeight(double h) {
    const GBase base = GetBase();
    if (GetBottomHeight() + kTol >= h) return false;
    GPoint3d e = m_End.ToGlobal(base);
    e.z = h;
    m_End.GlobalTo(e, base);
    return Touch();
}

bool SSpiralStaircase::SetBottomHeight(double h) {
    const GBase base = GetBase();
    if (h >= GetTopHeight() - kTol) return false;
    GPoint3d s = m_Start.ToGlobal(base);
    s.z = h;
    m_Start.GlobalTo(s, base);
    return Touch();
}

bool SSpiralStaircase::SetRadius(DWORD, double r) {
    if (!(r > kTol)) return false;
    const GBase base = GetBase();
    const Walk w = GetWalk();
    GCircle3d line = w.line;
    line.Setup(r, w.A, w.B);
    m_Spiral.GlobalTo(line, base);
    return Touch();
}

DWORD SSpiralStaircase::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int index = IsPointID(id) ? IDtoIndex(id) : -1;
    const GBase base = GetBase();
    const Walk now = GetWalk();
    GPoint3d A = now.A, B = now.B;
    GCircle3d line = now.line;
    double nose = GetNoseLength();
    switch (index) {
        case 0:
        case 1:
        case 2:
            if (index == 0) A = p;
            if (index == 1) B = p;
            if (index == 2) line.pass = p;
            if (!line.Setup(A, B)) return id;  // three points in a row
            break;
        case 3: {
            const double turn = Normalised(now.sigma * (PolarAngle(p, line.center) - now.phiA));
            nose = line.radius * turn;
            break;
        }
        default: break;
    }
    if (!IsValid(WalkOf(A, B, line), nose)) return id;
    switch (index) {
        case 0:
            m_Start.GlobalTo(A, base);
            m_Spiral.GlobalTo(line, base);
            break;
        case 1:
            m_End.GlobalTo(B, base);
            m_Spiral.GlobalTo(line, base);
            break;
        case 2: m_Spiral.GlobalTo(line, base); break;
        case 3: m_dNoseLength = nose; break;
        default: break;
    }
    return TouchID(id);
}

DWORD SSpiralStaircase::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    const GBase base = GetBase();
    for (LPoint3d* q : {&m_Start, &m_End, &m_Spiral.center, &m_Spiral.pass}) q->MoveBy(d, base);
    return TouchID(id);
}

bool SSpiralStaircase::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    const SRadian turn = angle - GetAngle();
    const GBase base = GetBase();
    m_Angle = angle - base.angle;
    for (LPoint3d* q : {&m_Start, &m_End, &m_Spiral.center, &m_Spiral.pass})
        q->GlobalTo(turn.Rotate(q->ToGlobal(base), centre), base);
    return Touch();
}

bool SSpiralStaircase::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent), to = kit::ParentBase(*this, newParent);
    m_Angle += from.angle - to.angle;
    for (LPoint3d* q : {&m_Start, &m_End, &m_Spiral.pass, &m_Spiral.center}) q->ChangeBase(from, to);
    return Touch();
}

bool SSpiralStaircase::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    return Touch();
}

void SSpiralStaircase::PostUpdate() {
    SMaterial::PostUpdate();
    const GBase base = GetBase();
    GPoint3d e = m_End.ToGlobal(base);
    const double head = RaisedHead(GetBottomHeight(), e.z, 1000.0);
    if (head != e.z) {
        e.z = head;
        m_End.GlobalTo(e, base);
        SetUpdate(true);  // its solids follow the raised end
    }
}

SMaterial& SSpiralStaircase::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* s = dynamic_cast<const SSpiralStaircase*>(&o)) {
        m_Start = s->m_Start;
        m_End = s->m_End;
        m_Spiral = s->m_Spiral;
        m_dLeftOffset = s->m_dLeftOffset;
        m_dRightOffset = s->m_dRightOffset;
    }
    return SStaircase::operator=(o);
}

void SSpiralStaircase::Mirroring(const SMaterial&, const GPoint3d& p, const GPoint3d& q, const GVector3d& v) {
    const GBase base = GetBase();
    const GVector3d n(GVector3d(p, q), v);
    for (LPoint3d* x : {&m_Start, &m_End, &m_Spiral.center, &m_Spiral.pass}) x->MirrorBy(n, p, base);
    m_Spiral.ccw = !m_Spiral.ccw;
    SetUpdate(true);
}

// ---- drawing ----

void SSpiralStaircase::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const bool plan = view.GetViewType() == 0;
    const Walk w = GetWalk();
    const double r = w.line.radius, px = 1.0 / view.GetSize();
    const auto device = [&](const GPoint3d& q) { return static_cast<CPoint>(view.GetPoint2d(q)); };
    if (plan && std::fabs(r) > kTol) {
        // The ascent arrow along the spiral line from the first to the last riser.
        const double z = w.A.z;
        const GPoint3d p0 = w.At(w.Turn(w.phiA, GetNoseLength() / r), r, z);
        const double phi1 = w.Turn(w.phiA, (GetNoseLength() + (GetSteps() - 1) * GetStairWidth()) / r);
        const GPoint3d p1 = w.At(phi1, r, z);
        std::vector<CPoint> pts = {device(p0)};
        const GCircle2d arc = static_cast<GCircle2d>(w.line);
        GPoints2d inner;
        arc.Transform(GPoint2d(p0.x, p0.y), GPoint2d(p1.x, p1.y), inner);
        for (int i = 0; i < inner.GetSize(); ++i) pts.push_back(device(inner[i] + z));
        pts.push_back(device(p1));
        const double nx = std::cos(phi1) * w.sigma, ny = std::sin(phi1) * w.sigma;
        const double tx = ny, ty = -nx;  // back against the ascent
        pts.push_back(device(GPoint3d(p1.x + 10 * px * tx + 5 * px * nx, p1.y + 10 * px * ty + 5 * px * ny, z)));
        pts.push_back(device(GPoint3d(p1.x + 10 * px * tx - 5 * px * nx, p1.y + 10 * px * ty - 5 * px * ny, z)));
        pts.push_back(device(p1));
        CPen pen(PS_SOLID, 1, kit::ElementColor(dc, GetBaseParts(), mode));
        CPen* old = dc->SelectObject(&pen);
        dc->Polyline(pts.data(), static_cast<int>(pts.size()));
        dc->SelectObject(old);
    }
    if (plan && IsFocus() && !dc->IsPrinting()) {
        // The widths behind the start point, with their texts.
        GVector2d u(GPoint2d(w.line.center.x, w.line.center.y), GPoint2d(w.A.x, w.A.y));
        if (!w.line.ccw) u = GVector2d(-u.x, -u.y);
        const GPoint3d b(u.y * px, -u.x * px, 0.0);
        const GPoint3d A = w.A;
        const GPoint3d QL(A.x + m_dLeftOffset * u.x, A.y + m_dLeftOffset * u.y, A.z);
        const GPoint3d QR(A.x + m_dRightOffset * u.x, A.y + m_dRightOffset * u.y, A.z);
        CPen thin(PS_SOLID, 1, SView::GetTextColor());
        CPen thick(PS_SOLID, 5, SView::GetTextColor());
        CPen* old = dc->SelectObject(&thin);
        const auto dot = [&](const GPoint3d& q) {
            dc->SelectObject(&thick);
            dc->LineTo(device(q));
            dc->SelectObject(&thin);
        };
        dc->MoveTo(device(A + b * 10));
        dc->LineTo(device(A + b * 30));
        dot(A + b * 30);
        dc->MoveTo(device(QL + b * 10));
        dc->LineTo(device(QL + b * 30));
        dot(QL + b * 30);
        dc->LineTo(device(QR + b * 30));
        dot(QR + b * 30);
        dc->LineTo(device(QR + b * 10));
        dc->SelectObject(old);
        for (int i = 0; i < 2; ++i) {
            CRect rect = GetTextRect(MakeTextID(i), view);
            dc->Rectangle(&rect);
            dc->DrawText(CString(GetText(MakeTextID(i))), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    DrawTypeLabel(dc, view, mode, GPoint3d(w.line.pass.x, w.line.pass.y, 0.0), w.B.z, w.A.z);
}
