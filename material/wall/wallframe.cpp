// The wall outline's records and read-only queries.
#include "material/wall/wallframe.h"

#include "platform/core/exceptions.h"

// ---- LWallCircle ----

GCircle3d LWallCircle::Raised(const GBase& base, const LHeight& h) const {
    const GCircle2d g = ToGlobal(base);
    const double z = h.ToGlobal(base);
    return GCircle3d(type, GPoint3d(g.pass.x, g.pass.y, z), GPoint3d(g.center.x, g.center.y, z), g.radius, g.ratio,
                     g.axis, g.ccw);
}

void LWallCircle::Serialize(CArchive& ar, int /*version*/) {
    LCircle2d::Serialize(ar, 0);
    top.Serialize(ar, 0);
    bottom.Serialize(ar, 0);
}

void LWallCircle::SerializeOld(CArchive& ar) {
    LCircle2d::SerializeOld(ar);
    top.SerializeOld(ar);
    bottom.SerializeOld(ar);
}

// ---- localWallFrame ----

namespace {
template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& p) {
    return p ? std::make_unique<T>(*p) : nullptr;
}

LCircle3d NewChordArc() {
    LCircle3d c;
    c.type = kCircleRing3d;
    return c;
}

// Bytes of the smallest stored point: plan position and two heights.
constexpr ULONGLONG kPointBytes = 12 + 12 + 12;
}  // namespace

localWallFrame& localWallFrame::operator=(const localWallFrame& o) {
    if (this == &o) return *this;
    point = o.point;
    top = o.top;
    bottom = o.bottom;
    m_pCircle = CopyOf(o.m_pCircle);
    m_pTopCircle = CopyOf(o.m_pTopCircle);
    m_pBottomCircle = CopyOf(o.m_pBottomCircle);
    return *this;
}

LWallCircle* localWallFrame::InsertCircle() {
    m_pCircle = std::make_unique<LWallCircle>();
    return m_pCircle.get();
}

LCircle3d* localWallFrame::InsertTopCircle() {
    m_pTopCircle = std::make_unique<LCircle3d>(NewChordArc());
    return m_pTopCircle.get();
}

LCircle3d* localWallFrame::InsertBottomCircle() {
    m_pBottomCircle = std::make_unique<LCircle3d>(NewChordArc());
    return m_pBottomCircle.get();
}

void localWallFrame::Serialize(CArchive& ar, int /*version*/) {
    point.Serialize(ar, 0);
    top.Serialize(ar, 0);
    bottom.Serialize(ar, 0);
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(IsCircle() ? 1 : 0) << static_cast<BYTE>(IsTopCircle() ? 1 : 0)
           << static_cast<BYTE>(IsBottomCircle() ? 1 : 0);
        if (m_pCircle) m_pCircle->Serialize(ar, 0);
        if (m_pTopCircle) m_pTopCircle->Serialize(ar, 0);
        if (m_pBottomCircle) m_pBottomCircle->Serialize(ar, 0);
        return;
    }
    BYTE plan = 0, upper = 0, lower = 0;
    ar >> plan >> upper >> lower;
    m_pCircle.reset();
    m_pTopCircle.reset();
    m_pBottomCircle.reset();
    if (plan) InsertCircle()->Serialize(ar, 0);
    if (upper) (m_pTopCircle = std::make_unique<LCircle3d>())->Serialize(ar, 0);
    if (lower) (m_pBottomCircle = std::make_unique<LCircle3d>())->Serialize(ar, 0);
}

void localWallFrame::SerializeOld(CArchive& ar) {
    point.SerializeOld(ar);
    top.SerializeOld(ar);
    bottom.SerializeOld(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(IsCircle() ? 1 : 0) << static_cast<DWORD>(IsTopCircle() ? 1 : 0)
           << static_cast<DWORD>(IsBottomCircle() ? 1 : 0);
        if (m_pCircle) m_pCircle->SerializeOld(ar);
        if (m_pTopCircle) m_pTopCircle->SerializeOld(ar);
        if (m_pBottomCircle) m_pBottomCircle->SerializeOld(ar);
        return;
    }
    DWORD plan = 0, upper = 0, lower = 0;
    ar >> plan >> upper >> lower;
    m_pCircle.reset();
    m_pTopCircle.reset();
    m_pBottomCircle.reset();
    if (plan) InsertCircle()->SerializeOld(ar);
    if (upper) (m_pTopCircle = std::make_unique<LCircle3d>())->SerializeOld(ar);
    if (lower) (m_pBottomCircle = std::make_unique<LCircle3d>())->SerializeOld(ar);
}

// ---- LWallFrame: size and records ----

int LWallFrame::GetLineSize() const {
    const int n = GetSize();
    return m_bLoop || n == 0 ? n : n - 1;
}

int LWallFrame::Next(int i) const {
    const int n = GetSize();
    return n > 0 ? (i + 1) % n : 0;
}

int LWallFrame::Previous(int i) const {
    const int n = GetSize();
    return n > 0 ? (i - 1 + n) % n : 0;
}

void LWallFrame::SetType(int type) {
    m_nType = type;
    for (auto& p : m_Points)
        if (p.GetCircle()) p.GetCircle()->type = type;
}

void LWallFrame::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (auto& p : m_Points) p.Serialize(ar, version);
        ar << m_Angle.GetRadian() << static_cast<int32_t>(m_nType) << static_cast<BYTE>(m_bLoop ? 1 : 0);
        return;
    }
    const DWORD_PTR count = ar.ReadCount();
    ar.CheckCount(count, kPointBytes + 3);
    std::vector<localWallFrame> points(static_cast<size_t>(count));
    for (auto& p : points) p.Serialize(ar, version);
    double angle = 0.0;
    int32_t type = 0;
    BYTE loop = 0;
    ar >> angle >> type >> loop;
    m_Points = std::move(points);
    m_Angle.SetRadian(angle);
    m_nType = type;
    m_bLoop = loop != 0;
}

void LWallFrame::SerializeOld(CArchive& ar, int marker) {
    if (ar.IsStoring()) {
        if (marker > 0) ar << static_cast<int32_t>(marker);
        ar << static_cast<DWORD>(GetSize());
        for (auto& p : m_Points) p.SerializeOld(ar);
        if (marker > 0) ar << m_Angle.GetRadian();
        ar << static_cast<int32_t>(m_nType) << static_cast<DWORD>(m_bLoop ? 1 : 0);
        return;
    }
    int32_t stored = 0;
    if (marker > 0) ar >> stored;
    DWORD count = 0;
    ar >> count;
    ar.CheckCount(count, kPointBytes + 12);
    std::vector<localWallFrame> points(count);
    for (auto& p : points) p.SerializeOld(ar);
    double angle = m_Angle.GetRadian();
    if (stored > 0) ar >> angle;
    int32_t type = 0;
    DWORD loop = 0;
    ar >> type >> loop;
    m_Points = std::move(points);
    m_Angle.SetRadian(angle);
    m_nType = type;
    m_bLoop = loop != 0;
}

// ---- queries ----

GPoint3d LWallFrame::GetTopPoint(int i, const GBase& base) const {
    const localWallFrame& f = (*this)[i];
    return f.point.ToGlobal(base) + f.top.ToGlobal(base);
}

GPoint3d LWallFrame::GetBottomPoint(int i, const GBase& base) const {
    const localWallFrame& f = (*this)[i];
    return f.point.ToGlobal(base) + f.bottom.ToGlobal(base);
}

GPoint3d LWallFrame::GetTopPass(int i, const GBase& base) const {
    const localWallFrame& f = (*this)[i];
    if (const LWallCircle* c = f.GetCircle()) return c->pass.ToGlobal(base) + c->top.ToGlobal(base);
    if (const LCircle3d* c = f.GetTopCircle()) return c->pass.ToGlobal(base);
    return GPoint3d();
}

GPoint3d LWallFrame::GetBottomPass(int i, const GBase& base) const {
    const localWallFrame& f = (*this)[i];
    if (const LWallCircle* c = f.GetCircle()) return c->pass.ToGlobal(base) + c->bottom.ToGlobal(base);
    if (const LCircle3d* c = f.GetBottomCircle()) return c->pass.ToGlobal(base);
    return GPoint3d();
}

double LWallFrame::GetRadius(int i) const {
    const LWallCircle* c = (*this)[i].GetCircle();
    return c ? c->radius : 0.0;
}

double LWallFrame::GetRatio(int i) const {
    const LWallCircle* c = (*this)[i].GetCircle();
    return c ? c->ratio : 0.0;
}

double LWallFrame::GetTopRadius(int i) const {
    const LCircle3d* c = (*this)[i].GetTopCircle();
    return c ? c->radius : 0.0;
}

double LWallFrame::GetBottomRadius(int i) const {
    const LCircle3d* c = (*this)[i].GetBottomCircle();
    return c ? c->radius : 0.0;
}

namespace {
// A frame of the given angle and loop flag with no points yet (turning an
// empty frame only sets its angle).
template <class F>
void StartFrame(F& f, const SRadian& angle, bool loop) {
    f.RemoveAll();
    f.SetAngle(angle, GPoint2d());
    f.SetLoop(loop);
}
}  // namespace

GFrame2d LWallFrame::GetLine(const GBase& base) const {
    GFrame2d f;
    StartFrame(f, m_Angle, m_bLoop);
    for (const auto& p : m_Points) f.TFrame::Add(p.point.ToGlobal(base));
    for (int i = 0; i < GetSize(); ++i)
        if (const LWallCircle* c = (*this)[i].GetCircle()) f.SetCircleDirect(i, c->ToGlobal(base));
    return f;
}

GFrame2d LWallFrame::GetLine(int i, const GBase& base) const {
    GFrame2d f;
    StartFrame(f, m_Angle, false);
    f.TFrame::Add(GetPlanPoint(i, base));
    f.TFrame::Add(GetPlanPoint(Next(i), base));
    if (const LWallCircle* c = (*this)[i].GetCircle()) f.SetCircleDirect(0, c->ToGlobal(base));
    return f;
}

void LWallFrame::ToGlobal(GFrame2d& out, const GBase& base) const {
    StartFrame(out, m_Angle + base.angle, m_bLoop);
    for (const auto& p : m_Points) out.TFrame::Add(p.point.ToGlobal(base));
    for (int i = 0; i < GetSize(); ++i) {
        const LWallCircle* c = (*this)[i].GetCircle();
        if (!c) continue;
        GCircle2d g = c->ToGlobal(base);
        g.Setup(out.GetPoint(i), out.GetPoint(Next(i)));
        out.SetCircleDirect(i, g);
    }
}

GFrame3d LWallFrame::WholeLine(const GBase& base, bool top) const {
    GFrame3d f;
    StartFrame(f, SRadian(), m_bLoop);
    f.SetType(m_nType);
    for (int i = 0; i < GetSize(); ++i) f.TFrame::Add(top ? GetTopPoint(i, base) : GetBottomPoint(i, base));
    for (int i = 0; i < GetSize(); ++i) {
        const localWallFrame& p = (*this)[i];
        GCircle3d g;
        if (const LWallCircle* c = p.GetCircle())
            g = top ? c->ToGlobalTop(base) : c->ToGlobalBottom(base);
        else if (const LCircle3d* c = top ? p.GetTopCircle() : p.GetBottomCircle())
            g = c->ToGlobal(base);
        else
            continue;
        g.Setup(f.GetPoint(i), f.GetPoint(Next(i)));
        f.SetCircleDirect(i, g);
    }
    return f;
}

GFrame3d LWallFrame::EdgeLine(int i, const GBase& base, bool top) const {
    GFrame3d f;
    StartFrame(f, SRadian(), false);
    f.SetType(m_nType);
    const int k = Next(i);
    f.TFrame::Add(top ? GetTopPoint(i, base) : GetBottomPoint(i, base));
    f.TFrame::Add(top ? GetTopPoint(k, base) : GetBottomPoint(k, base));
    const localWallFrame& p = (*this)[i];
    if (const LWallCircle* c = p.GetCircle())
        f.SetCircleDirect(0, top ? c->ToGlobalTop(base) : c->ToGlobalBottom(base));
    else if (const LCircle3d* c = top ? p.GetTopCircle() : p.GetBottomCircle())
        f.SetCircleDirect(0, c->ToGlobal(base));
    return f;
}

double LWallFrame::GetHeightAtPoint(const GPoint2d& a, const GPoint2d& b, double ha, double hb, const GPoint2d& p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 < 1e-9) return ha;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    if (t < 0.0) t = 0.0;
    if (t > 1.0) t = 1.0;
    return ha + t * (hb - ha);
}
