#include "material/stair/normalstaircase.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/kit/planlabel.h"
#include "material/kit/texteditor.h"
#include "material/lists/list.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "morv/calc.h"
#include "morv/numbers.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SNormalStaircase, SStaircase, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;

struct Registration {
    Registration() { SMaterials::RegisterMadeClass(16, 0, RUNTIME_CLASS(SNormalStaircase)); }
};
const Registration s_registration;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
double Dot(const GPoint2d& p, double x, double y) { return p.x * x + p.y * y; }
}  // namespace

SNormalStaircase::~SNormalStaircase() {
    delete m_pLeftArc;
    delete m_pRightArc;
}

SNormalStaircase::Run SNormalStaircase::RunOf(const GPoint3d& s, const GPoint3d& e) {
    Run r;
    const double x = e.x - s.x, y = e.y - s.y;
    r.length = std::hypot(x, y);
    if (r.length > kTol) {
        r.dx = x / r.length;
        r.dy = y / r.length;
    }
    r.nx = r.dy;
    r.ny = -r.dx;
    return r;
}

// ---- world points ----

GPoint3d SNormalStaircase::GetStart() const { return m_Start.ToGlobal(GetBase()); }
GPoint3d SNormalStaircase::GetEnd() const { return m_End.ToGlobal(GetBase()); }
GPoint2d SNormalStaircase::GetStartLeft() const { return m_StartLeft.ToGlobal(GetBase()); }
GPoint2d SNormalStaircase::GetStartRight() const { return m_StartRight.ToGlobal(GetBase()); }
GPoint2d SNormalStaircase::GetEndLeft() const { return m_EndLeft.ToGlobal(GetBase()); }
GPoint2d SNormalStaircase::GetEndRight() const { return m_EndRight.ToGlobal(GetBase()); }

void SNormalStaircase::AngleDirection(double& ux, double& uy) const {
    const double a = GetAngle().GetRadian();
    ux = std::cos(a);
    uy = std::sin(a);
}

void SNormalStaircase::SetAngleDirection(double x, double y) {
    SRadian world;
    world.Setup(x, y, false);
    m_Angle = world - GetBase().angle;
}

double SNormalStaircase::GetStartLeftWidth() const {
    double ux, uy;
    AngleDirection(ux, uy);
    return Dot(GetStartLeft() - Plan(GetStart()), ux, uy);
}
double SNormalStaircase::GetStartRightWidth() const {
    double ux, uy;
    AngleDirection(ux, uy);
    return Dot(GetStartRight() - Plan(GetStart()), ux, uy);
}
double SNormalStaircase::GetEndLeftWidth() const {
    double ux, uy;
    AngleDirection(ux, uy);
    return Dot(GetEndLeft() - Plan(GetEnd()), ux, uy);
}
double SNormalStaircase::GetEndRightWidth() const {
    double ux, uy;
    AngleDirection(ux, uy);
    return Dot(GetEndRight() - Plan(GetEnd()), ux, uy);
}

bool SNormalStaircase::SetWidth(LPoint2d& point, const GPoint3d& from, double w, double other, bool left) {
    // The left point must stay more than the minimum left of the right one.
    const bool ok = left ? other > w + kMinWidth : w - kMinWidth > other;
    if (!ok) return false;
    double ux, uy;
    AngleDirection(ux, uy);
    point.GlobalTo(GPoint2d(from.x + w * ux, from.y + w * uy), GetBase());
    SetUpdate(true);
    return true;
}

bool SNormalStaircase::SetStartLeftWidth(double w) {
    return SetWidth(m_StartLeft, GetStart(), w, GetStartRightWidth(), true);
}
bool SNormalStaircase::SetStartRightWidth(double w) {
    return SetWidth(m_StartRight, GetStart(), w, GetStartLeftWidth(), false);
}
bool SNormalStaircase::SetEndLeftWidth(double w) { return SetWidth(m_EndLeft, GetEnd(), w, GetEndRightWidth(), true); }
bool SNormalStaircase::SetEndRightWidth(double w) {
    return SetWidth(m_EndRight, GetEnd(), w, GetEndLeftWidth(), false);
}

void SNormalStaircase::PlaceWidths(double nx, double ny, double sl, double sr, double el, double er) {
    const GBase base = GetBase();
    const GPoint3d s = GetStart(), e = GetEnd();
    m_StartLeft.GlobalTo(GPoint2d(s.x + sl * nx, s.y + sl * ny), base);
    m_StartRight.GlobalTo(GPoint2d(s.x + sr * nx, s.y + sr * ny), base);
    m_EndLeft.GlobalTo(GPoint2d(e.x + el * nx, e.y + el * ny), base);
    m_EndRight.GlobalTo(GPoint2d(e.x + er * nx, e.y + er * ny), base);
}

bool SNormalStaircase::FlightFits(double steps, double width, double nose) const {
    const Run r = RunOf(GetStart(), GetEnd());
    return r.length + kTol > steps * width + nose;
}

// ---- placing ----

DWORD SNormalStaircase::New(const GPoint3d& p) {
    double ux, uy;
    AngleDirection(ux, uy);
    const double dx = -uy, dy = ux;  // the run: the angle direction turned left
    const SList* list = List();
    const double bottom = list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
    const GBase base = GetBase();
    const GPoint3d s(p.x, p.y, bottom), e(p.x + 3000.0 * dx, p.y + 3000.0 * dy, p.z);
    m_Start.GlobalTo(s, base, 0);
    m_End.GlobalTo(e, base, 1);
    m_StartLeft.GlobalTo(GPoint2d(s.x - 500.0 * ux, s.y - 500.0 * uy), base, 0);
    m_StartRight.GlobalTo(GPoint2d(s.x + 500.0 * ux, s.y + 500.0 * uy), base, 0);
    m_EndLeft.GlobalTo(GPoint2d(e.x - 500.0 * ux, e.y - 500.0 * uy), base, 1);
    m_EndRight.GlobalTo(GPoint2d(e.x + 500.0 * ux, e.y + 500.0 * uy), base, 1);
    SetNewFaceFlags();
    SetConcrete(true);
    m_dwFixPointID = MakePointID(1);
    return MakePointID(1);
}

bool SNormalStaircase::NewDirect(const GPoint3d& s, const GPoint3d& e, double left, double right,
                                 double stairWidth, int steps, double noseLength) {
    if (m_dwFloorID == kNone && m_dwListID == kNone) return false;
    if (left <= kTol && right <= kTol) return false;
    const Run r = RunOf(s, e);
    if (steps * stairWidth + noseLength > r.length + kTol) return false;
    if (!SStaircase::SetStairWidth(stairWidth) || !SStaircase::SetSteps(steps) ||
        !SStaircase::SetNoseLength(noseLength))
        return false;
    if (e.z - s.z <= kTol) return false;
    SetAngleDirection(r.nx, r.ny);
    const GBase base = GetBase();
    m_Start.GlobalTo(s, base, 0);
    m_End.GlobalTo(e, base, 1);
    m_StartLeft.GlobalTo(GPoint2d(s.x - left * r.nx, s.y - left * r.ny), base, 0);
    m_StartRight.GlobalTo(GPoint2d(s.x + right * r.nx, s.y + right * r.ny), base, 0);
    m_EndLeft.GlobalTo(GPoint2d(e.x - left * r.nx, e.y - left * r.ny), base, 1);
    m_EndRight.GlobalTo(GPoint2d(e.x + right * r.nx, e.y + right * r.ny), base, 1);
    SetNewFaceFlags();
    m_dwFixPointID = MakePointID(1);
    return true;
}

// ---- record ----

void SNormalStaircase::Serialize(CArchive& ar) {
    SStaircase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        m_Start.Serialize(ar, 0);
        m_End.Serialize(ar, 0);
        m_StartLeft.Serialize(ar, 0);
        m_StartRight.Serialize(ar, 0);
        m_EndLeft.Serialize(ar, 0);
        m_EndRight.Serialize(ar, 0);
        ar << static_cast<BYTE>(m_pLeftArc ? 1 : 0) << static_cast<BYTE>(m_pRightArc ? 1 : 0);
        if (m_pLeftArc) m_pLeftArc->Serialize(ar, 0);
        if (m_pRightArc) m_pRightArc->Serialize(ar, 0);
        return;
    }
    DWORD version = 0;
    ar >> version;
    const bool old = version < 11;  // a newer writer's record is read with the current layout
    for (LPoint3d* p : {&m_Start, &m_End}) old ? p->SerializeOld(ar) : p->Serialize(ar, 0);
    for (LPoint2d* p : {&m_StartLeft, &m_StartRight, &m_EndLeft, &m_EndRight})
        old ? p->SerializeOld(ar) : p->Serialize(ar, 0);
    bool hasLeft = false, hasRight = false;
    if (old) {
        DWORD l = 0, r = 0;
        ar >> l >> r;
        hasLeft = l != 0;
        hasRight = r != 0;
    } else {
        BYTE l = 0, r = 0;
        ar >> l >> r;
        hasLeft = l != 0;
        hasRight = r != 0;
    }
    // Read into fresh arcs so that a damaged record leaves no half-read arc.
    auto readArc = [&](bool present, LCircle2d*& slot) {
        LCircle2d* arc = nullptr;
        if (present) {
            arc = new LCircle2d;
            try {
                old ? arc->SerializeOld(ar) : arc->Serialize(ar, 0);
            } catch (...) {
                delete arc;
                throw;
            }
        }
        delete slot;
        slot = arc;
    };
    readArc(hasLeft, m_pLeftArc);
    readArc(hasRight, m_pRightArc);
}

// ---- handles ----

SArray<DWORD> SNormalStaircase::GetIDs(int viewType, int kind) const {
    SArray<DWORD> ids;
    if (kind == kPoint || kind == kAllKinds) {
        for (int i = 0; i < 3; ++i) ids.Add(MakePointID(i));
        if (viewType == 0 || viewType == 3)
            for (int i = 3; i < 7; ++i) ids.Add(MakePointID(i));
    }
    if (kind == kElement || kind == kAllKinds) ids.Add(MakeMaterialID(0));
    if (kind == kText || kind == kAllKinds) ids.Add(MakeTextID(0));
    return ids;
}

SArray<DWORD> SNormalStaircase::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    if (IsLineID(id)) {
        ids.Add(32802);
        ids.Add(32803);
        ids.Add(32804);
    }
    ids.Add(32782);
    return ids;
}

SArray<DWORD> SNormalStaircase::MovePointIDs() const {
    SArray<DWORD> ids;
    for (int i = 0; i < 7; ++i) ids.Add(MakePointID(i));
    if (m_pLeftArc) ids.Add(MakePointID(7));
    if (m_pRightArc) ids.Add(MakePointID(8));
    return ids;
}

SArray<DWORD> SNormalStaircase::ReferToPointIDs() const {
    SArray<DWORD> ids;
    for (int i : {0, 1, 3, 4, 5, 6}) ids.Add(MakePointID(i));
    return ids;
}

DWORD SNormalStaircase::GetParentPointID(DWORD id) const {
    if (!IsPointID(id)) return kNone;
    switch (IDtoIndex(id)) {
        case 0: return m_Start.id;
        case 1: return m_End.id;
        case 3: return m_StartLeft.id;
        case 4: return m_EndLeft.id;
        case 5: return m_StartRight.id;
        case 6: return m_EndRight.id;
        default: return kNone;
    }
}

GPoint3d SNormalStaircase::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const GPoint3d s = GetStart(), e = GetEnd();
    switch (IDtoIndex(id)) {
        case 0: return s;
        case 1: return e;
        case 2: {
            const Run r = RunOf(s, e);
            const double nose = GetNoseLength();
            return GPoint3d(s.x + nose * r.dx, s.y + nose * r.dy, s.z + (e.z - s.z) / GetSteps());
        }
        case 3: return GetStartLeft() + s.z;
        case 4: return GetEndLeft() + e.z;
        case 5: return GetStartRight() + s.z;
        case 6: return GetEndRight() + e.z;
        case 7: return m_pLeftArc ? m_pLeftArc->pass.ToGlobal(GetBase()) + s.z : GPoint3d();
        case 8: return m_pRightArc ? m_pRightArc->pass.ToGlobal(GetBase()) + s.z : GPoint3d();
        default: return GPoint3d();
    }
}

GFrame3d SNormalStaircase::GetLine(DWORD) const { return GFrame3d(); }

CStringW SNormalStaircase::GetText(DWORD id) const {
    if (id != MakeTextID(0)) return CStringW();
    return FormatFloatW(GetNoseLength(), 2, true, false);
}

int SNormalStaircase::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const int index = IDtoIndex(id);
    if (index == 0) points.Add(Plan(GetEnd()));
    if (index == 1) points.Add(Plan(GetStart()));
    return static_cast<int>(points.GetSize());
}

CRect SNormalStaircase::GetTextRect(DWORD id, const SView& view) const {
    const CString text(GetText(id));
    if (id != MakeTextID(0)) return view.GetTextRect(GPoint3d(), text);
    const double px = 30.0 / view.GetSize();
    const GPoint3d s = GetStart(), e = GetEnd();
    const Run r = RunOf(s, e);
    if (view.GetViewType() == 0) {
        const GPoint2d sr = GetStartRight();
        return view.GetTextRect(GPoint3d(sr.x + px * r.nx, sr.y + px * r.ny, s.z), text);
    }
    const double half = GetNoseLength() / 2.0;
    return view.GetTextRect(
        GPoint3d(s.x + half * r.dx, s.y + half * r.dy, s.z + (e.z - s.z) / GetSteps() + px), text);
}

// ---- editing ----

void SNormalStaircase::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

bool SNormalStaircase::SetText(DWORD id, const CStringW& text) {
    SCalculater calc{CString(text)};
    double value = 0.0;
    if (!calc.Answer(value) || id != MakeTextID(0)) return false;
    return SetNoseLength(value);
}

bool SNormalStaircase::SetStairWidth(double w) {
    if (!FlightFits(GetSteps(), w, GetNoseLength())) return false;
    return SStaircase::SetStairWidth(w);
}

bool SNormalStaircase::SetSteps(int n) {
    if (!FlightFits(n, GetStairWidth(), GetNoseLength())) return false;
    return SStaircase::SetSteps(n);
}

bool SNormalStaircase::SetNoseLength(double l) {
    if (!FlightFits(GetSteps(), GetStairWidth(), l)) return false;
    return SStaircase::SetNoseLength(l);
}

bool SNormalStaircase::SetTopHeight(double h) {
    GPoint3d e = GetEnd();
    e.z = h;
    m_End.GlobalTo(e, GetBase());
    return Touch();
}

bool SNormalStaircase::SetBottomHeight(double h) {
    GPoint3d s = GetStart();
    s.z = h;
    m_Start.GlobalTo(s, GetBase());
    return Touch();
}

bool SNormalStaircase::MoveEnd(bool start, const GPoint3d& p) {
    const GPoint3d s = GetStart(), e = GetEnd();
    const GPoint3d& fixed = start ? e : s;
    if (start ? !(p.z < e.z) : !(p.z > s.z)) return false;
    const Run moved = start ? RunOf(p, e) : RunOf(s, p);
    if (!(moved.length + kTol > FlightLength())) return false;
    (void)fixed;
    const Run r = RunOf(s, e);
    const GPoint2d ps = Plan(s), pe = Plan(e);
    const double sl = Dot(GetStartLeft() - ps, r.nx, r.ny), sr = Dot(GetStartRight() - ps, r.nx, r.ny);
    const double el = Dot(GetEndLeft() - pe, r.nx, r.ny), er = Dot(GetEndRight() - pe, r.nx, r.ny);
    (start ? m_Start : m_End).GlobalTo(p, GetBase());
    SetAngleDirection(moved.nx, moved.ny);
    PlaceWidths(moved.nx, moved.ny, sl, sr, el, er);
    return true;
}

DWORD SNormalStaircase::MovePoint(DWORD id, const GPoint3d& p, bool) {
    if (IsPointID(id)) {
        const GPoint3d s = GetStart();
        const Run r = RunOf(s, GetEnd());
        const double along = (p.x - s.x) * r.dx + (p.y - s.y) * r.dy;
        const double across = (p.x - s.x) * r.nx + (p.y - s.y) * r.ny;
        switch (IDtoIndex(id)) {
            case 0: MoveEnd(true, p); break;
            case 1: MoveEnd(false, p); break;
            case 2: SetNoseLength(along); break;
            case 3: SetStartLeftWidth(across); break;
            case 4: SetEndLeftWidth(across); break;
            case 5: SetStartRightWidth(across); break;
            case 6: SetEndRightWidth(across); break;
            case 7:
            case 8: {
                LCircle2d* arc = IDtoIndex(id) == 7 ? m_pLeftArc : m_pRightArc;
                if (!arc) break;
                const GBase base = GetBase();
                const bool left = IDtoIndex(id) == 7;
                GCircle2d g = arc->ToGlobal(base);
                g.pass = Plan(p);
                // Collinear points leave the arc as it was.
                if (g.Setup(left ? GetStartLeft() : GetStartRight(), left ? GetEndLeft() : GetEndRight()))
                    arc->GlobalTo(g, base);
                break;
            }
            default: break;
        }
    }
    SetUpdate(true);
    return id;
}

DWORD SNormalStaircase::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d delta = p - GetPoint(m_dwFixPointID);
    const GBase base = GetBase();
    const GPoint2d plan(delta.x, delta.y);
    m_Start.MoveBy(delta, base);
    m_End.MoveBy(delta, base);
    for (LPoint2d* q : {&m_StartLeft, &m_StartRight, &m_EndLeft, &m_EndRight}) q->MoveBy(plan, base);
    for (LCircle2d* arc : {m_pLeftArc, m_pRightArc}) {
        if (!arc) continue;
        arc->pass.MoveBy(plan, base);
        arc->center.MoveBy(plan, base);
    }
    SetUpdate(true);
    return id;
}

bool SNormalStaircase::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    const SRadian turn = angle - GetAngle();
    const GBase base = GetBase();
    const GPoint3d s = turn.Rotate(GetStart(), centre), e = turn.Rotate(GetEnd(), centre);
    const auto rotated = [&](const GPoint2d& q) { return Plan(turn.Rotate(q + 0.0, centre)); };
    const GPoint2d sl = rotated(GetStartLeft()), sr = rotated(GetStartRight());
    const GPoint2d el = rotated(GetEndLeft()), er = rotated(GetEndRight());
    m_Angle = angle - base.angle;
    m_Start.GlobalTo(s, base);
    m_End.GlobalTo(e, base);
    m_StartLeft.GlobalTo(sl, base);
    m_StartRight.GlobalTo(sr, base);
    m_EndLeft.GlobalTo(el, base);
    m_EndRight.GlobalTo(er, base);
    SetUpdate(true);
    return true;
}

void SNormalStaircase::Mirroring(const SMaterial&, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    const GBase base = GetBase();
    const GVector3d axis(p1, p2);
    // The normal of the mirror plane spanned by the axis and v.
    const double nx = axis.y * v.z - axis.z * v.y, ny = axis.z * v.x - axis.x * v.z, nz = axis.x * v.y - axis.y * v.x;
    const GVector3d normal(nx, ny, nz);
    m_Start.MirrorBy(normal, p1, base);
    m_End.MirrorBy(normal, p1, base);
    const GPoint2d a = Plan(p1), b = Plan(p2);
    for (LPoint2d* q : {&m_StartLeft, &m_StartRight, &m_EndLeft, &m_EndRight}) q->MirrorBy(a, b, base);
    for (LCircle2d* arc : {m_pLeftArc, m_pRightArc}) {
        if (!arc) continue;
        arc->pass.MirrorBy(a, b, base);
        arc->center.MirrorBy(a, b, base);
    }
    SetUpdate(true);
}

bool SNormalStaircase::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent), to = kit::ParentBase(*this, newParent);
    m_Start.ChangeBase(from, to);
    m_End.ChangeBase(from, to);
    for (LPoint2d* q : {&m_StartLeft, &m_StartRight, &m_EndLeft, &m_EndRight}) q->ChangeBase(from, to);
    m_Angle += from.angle - to.angle;
    SetUpdate(true);
    return true;
}

bool SNormalStaircase::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    const GBase base = GetBase();
    switch (IDtoIndex(pointID)) {
        case 0: m_Start.SetBaseID(parentPointID, base); break;
        case 1: m_End.SetBaseID(parentPointID, base); break;
        case 3: m_StartLeft.SetBaseID(parentPointID, base); break;
        case 4: m_EndLeft.SetBaseID(parentPointID, base); break;
        case 5: m_StartRight.SetBaseID(parentPointID, base); break;
        case 6: m_EndRight.SetBaseID(parentPointID, base); break;
        default: break;
    }
    SetUpdate(true);
    return true;
}

bool SNormalStaircase::IsEnabledUpdateParent(const GBase& base) const {
    const GPoint3d s = m_Start.ToGlobal(base), e = m_End.ToGlobal(base);
    if (!(s.z <= e.z - kTol)) return false;
    const Run r = RunOf(s, e);
    if (!(FlightLength() <= r.length + kTol)) return false;
    const double start = Dot(m_StartRight.ToGlobal(base) - m_StartLeft.ToGlobal(base), r.nx, r.ny);
    const double end = Dot(m_EndRight.ToGlobal(base) - m_EndLeft.ToGlobal(base), r.nx, r.ny);
    return start >= kMinWidth + kTol && end >= kMinWidth + kTol;
}

void SNormalStaircase::PostUpdateParent(const GBase& base) {
    const GPoint3d s = m_Start.ToGlobal(base), e = m_End.ToGlobal(base);
    const Run r = RunOf(s, e);
    SRadian world;
    world.Setup(r.nx, r.ny, false);
    m_Angle = world - base.angle;
    const GPoint2d ps = Plan(s), pe = Plan(e);
    // A corner already on its line stays as it is: placed again, it would
    // move by the rounding of the projection, so that every refresh (and a
    // reopened copy) could give another last digit.
    constexpr double kOnItsLine = 1e-6;
    const auto place = [&](LPoint2d& q, const GPoint2d& from) {
        const GPoint2d now = q.ToGlobal(base);
        const double off = Dot(now - from, r.nx, r.ny);
        const GPoint2d to(from.x + off * r.nx, from.y + off * r.ny);
        if (std::abs(to.x - now.x) <= kOnItsLine && std::abs(to.y - now.y) <= kOnItsLine) return;
        q.GlobalTo(to, base);
    };
    place(m_StartLeft, ps);
    place(m_StartRight, ps);
    place(m_EndLeft, pe);
    place(m_EndRight, pe);
}

void SNormalStaircase::PostUpdate() {
    SMaterial::PostUpdate();
    const GPoint3d s = GetStart();
    GPoint3d e = GetEnd();
    const double head = RaisedHead(s.z, e.z, 1000.0);
    if (head != e.z) {
        e.z = head;
        m_End.GlobalTo(e, GetBase());
        SetUpdate(true);  // its solids follow the raised head
    }
}

SMaterial& SNormalStaircase::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* s = dynamic_cast<const SNormalStaircase*>(&o)) {
        m_Start = s->m_Start;
        m_End = s->m_End;
        m_StartLeft = s->m_StartLeft;
        m_StartRight = s->m_StartRight;
        m_EndLeft = s->m_EndLeft;
        m_EndRight = s->m_EndRight;
        for (auto [mine, theirs] : {std::pair{&m_pLeftArc, s->m_pLeftArc}, std::pair{&m_pRightArc, s->m_pRightArc}}) {
            LCircle2d* copy = theirs ? new LCircle2d(*theirs) : nullptr;
            delete *mine;
            *mine = copy;
        }
    }
    return SStaircase::operator=(o);
}

// ---- drawing ----

void SNormalStaircase::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const int viewType = view.GetViewType();
    const GPoint3d s = GetStart(), e = GetEnd();
    const Run r = RunOf(s, e);
    const double nose = GetNoseLength();
    const auto device = [&](double x, double y, double z) {
        return static_cast<CPoint>(view.GetPoint2d(GPoint3d(x, y, z)));
    };
    if (viewType == 0) {
        // The walking line from the first nosing to the head of the flight.
        CPen pen(PS_SOLID, 1, kit::ElementColor(dc, GetBaseParts(), mode));
        CPen* old = dc->SelectObject(&pen);
        const double len = GetSteps() * GetStairWidth() + nose;
        const GPoint3d a(s.x + nose * r.dx, s.y + nose * r.dy, s.z);
        const GPoint3d tip(s.x + len * r.dx, s.y + len * r.dy, s.z);
        dc->MoveTo(device(a.x, a.y, a.z));
        dc->LineTo(device(tip.x, tip.y, tip.z));
        dc->LineTo(device(tip.x + 50 * r.nx - 100 * r.dx, tip.y + 50 * r.ny - 100 * r.dy, tip.z));
        dc->LineTo(device(tip.x - 50 * r.nx - 100 * r.dx, tip.y - 50 * r.ny - 100 * r.dy, tip.z));
        dc->LineTo(device(tip.x, tip.y, tip.z));
        dc->SelectObject(old);
    }
    if (IsFocus() && !dc->IsPrinting()) {
        // The nose length as a dimension with its text.
        const double px = 1.0 / view.GetSize();
        const GPoint3d n1(s.x + nose * r.dx, s.y + nose * r.dy, s.z + (e.z - s.z) / GetSteps());
        GPoint3d from1, to1, from2, to2;
        if (viewType == 0) {
            from1 = GPoint3d(s.x + 10 * px * r.nx, s.y + 10 * px * r.ny, s.z);
            to1 = GPoint3d(s.x + 30 * px * r.nx, s.y + 30 * px * r.ny, s.z);
            to2 = GPoint3d(n1.x + 30 * px * r.nx, n1.y + 30 * px * r.ny, s.z);
            from2 = GPoint3d(n1.x + 10 * px * r.nx, n1.y + 10 * px * r.ny, s.z);
        } else {
            from1 = GPoint3d(s.x, s.y, s.z + 10 * px);
            to1 = GPoint3d(s.x, s.y, n1.z + 30 * px);
            to2 = GPoint3d(n1.x, n1.y, n1.z + 30 * px);
            from2 = GPoint3d(n1.x, n1.y, n1.z + 10 * px);
        }
        DrawDimensionLine(dc, view, from1, to1, to2, from2);
        CRect rect = GetTextRect(MakeTextID(0), view);
        CBrush brush(SView::PartsColor(0, false));
        dc->FillRect(&rect, &brush);
        dc->DrawText(CString(GetText(MakeTextID(0))), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    DrawTypeLabel(dc, view, mode, (s + e) * 0.5, e.z, s.z);
}
