#include "material/grid/spanelement.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "material/grid/gridutil.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "object/rect.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SSpan, SMaterial, VERSIONABLE_SCHEMA | 10)

using grid::Dot2;

namespace {
constexpr DWORD kRectHandle = 0x400000u;
constexpr DWORD kFirst = 0x800000u;
constexpr DWORD kSecond = 0xA00000u;
constexpr DWORD kOther = 0xC00000u;
constexpr DWORD kSideLine = 0x1000000u;
constexpr DWORD kBandLine = 0x1C00000u;
constexpr DWORD kTextBase = 0x2000000u;
constexpr DWORD kElementID = 0x3000000u;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
GPoint3d Lift(const GPoint2d& p, double z) { return GPoint3d(p.x, p.y, z); }
}  // namespace

SSpan::SSpan() {
    m_Kinds.Add(0);
    m_Kinds.Add(0);
    m_First.SetSize(2);
    m_Second.SetSize(2);
    m_Spans.Add(0);
    m_View.m_baseParts = 23;
}

SSpan& SSpan::operator=(const SSpan& o) {
    if (this == &o) return *this;
    SMaterial::operator=(o);
    m_nEditMode = o.m_nEditMode;
    m_nActive = o.m_nActive;
    m_Frame = o.m_Frame;
    m_Kinds = o.m_Kinds;
    m_First = o.m_First;
    m_Second = o.m_Second;
    m_Spans = o.m_Spans;
    m_View = o.m_View;
    return *this;
}

SMaterial& SSpan::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* other = dynamic_cast<const SSpan*>(&o)) {
        m_nEditMode = other->m_nEditMode;
        m_nActive = other->m_nActive;
        m_Frame = other->m_Frame;
        m_Kinds = other->m_Kinds;
        m_First = other->m_First;
        m_Second = other->m_Second;
        m_Spans = other->m_Spans;
        m_View = other->m_View;
    }
    return SMaterial::operator=(o);
}

// ---- levels ----

const SSpanList* SSpan::Spans() const {
    const SList* list = List();
    return list ? &list->m_Span : nullptr;
}

SRectangle SSpan::Bounds(const GBase& base) const {
    SRectangle r;
    if (m_Frame.GetSize() > 0) m_Frame.GetRect(r, base);
    return r;
}

bool SSpan::Height(int kind, const GPoint3d& A, const GPoint3d& B, const GPoint2d& q, double& z) {
    const GPoint2d ab = Plan(B) - Plan(A);
    const double L = std::hypot(ab.x, ab.y);
    const double dz = B.z - A.z;
    if (L <= 1e-12) {
        z = A.z;
        return true;
    }
    const double s = Dot2(q - Plan(A), ab / L);
    // An arc level without rise has no finite radius: it is taken as a plane.
    if (kind != 1 || std::fabs(dz) <= 1e-9) {
        z = A.z + dz * s / L;
        return true;
    }
    const double R = (dz * dz + L * L) / (2.0 * std::fabs(dz));
    if (std::fabs(s) > R) return false;
    const double h = R - std::sqrt(R * R - s * s);
    z = dz > 0.0 ? A.z + h : A.z - h;
    return true;
}

bool SSpan::LevelHeight(int i, const GPoint2d& q, double& z) const {
    if (i < 0 || i >= GetLevelSize()) return false;
    const GBase base = GetBase();
    return Height(m_Kinds[i], m_First[i].ToGlobal(base), m_Second[i].ToGlobal(base), q, z);
}

bool SSpan::LevelsInOrder(int i, const GPoint3d& A, const GPoint3d& B, const GBase& base) const {
    const SRectangle r = Bounds(base);
    const int m = GetLevelSize();
    for (int h = 0; h < 8; ++h) {
        const GPoint2d q = r[h];
        double z = 0.0;
        if (!Height(m_Kinds[i], A, B, q, z)) return false;
        double other = 0.0;
        if (i + 1 < m && Height(m_Kinds[i + 1], m_First[i + 1].ToGlobal(base), m_Second[i + 1].ToGlobal(base), q,
                                other) &&
            z > other + 0.0001)
            return false;
        if (i > 0 && Height(m_Kinds[i - 1], m_First[i - 1].ToGlobal(base), m_Second[i - 1].ToGlobal(base), q, other) &&
            z < other - 0.0001)
            return false;
    }
    return true;
}

void SSpan::ResetLevel(int i, const GBase& base) {
    const SRectangle r = Bounds(base);
    const GPoint2d c = r[8];
    const SRadian a = r.GetAngle();
    const GPoint2d step(std::sin(a.GetRadian()) * r.Height() / 4.0, -std::cos(a.GetRadian()) * r.Height() / 4.0);
    const double z = m_First[i].ToGlobal(base).z;
    m_First[i].GlobalTo(Lift(c, z), base);
    m_Second[i].GlobalTo(Lift(c + step, z), base, m_First[i].id);
}

// ---- span list ----

CStringW SSpan::GetListName(DWORD listID) const {
    const SSpanList* spans = Spans();
    const CStringW name = spans ? spans->GetName(listID) : CStringW();
    return name.IsEmpty() ? CStringW(u"(未スパン)") : name;
}

bool SSpan::IsUpdate() const {
    const SSpanList* spans = Spans();
    if (spans && m_dwListID != kNone && spans->IsUpdated(m_dwListID)) return true;
    return SMaterial::IsUpdate();
}

bool SSpan::IsMaking() const {
    const SSpanList* spans = Spans();
    return m_dwListID != kNone && spans && !spans->IsListEmpty(m_dwListID);
}

SArray<DWORD> SSpan::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SSpanList* spans = Spans()) spans->GetListIDs(ids);
    return ids;
}

bool SSpan::SetSpanID(DWORD textID, DWORD spanID) {
    const int band = IDtoIndex(textID);
    if (band >= GetSpanSize() || GetListIDs().Find(spanID) == static_cast<int>(kNone)) return false;
    m_Spans[band] = spanID;
    if (band == 0) m_dwListID = spanID;
    SetUpdate(true);
    return true;
}

bool SSpan::SetListID(DWORD id) {
    const SSpanList* spans = Spans();
    if (!spans || spans->IsListEmpty(id)) return false;
    if (m_dwListID != id) {
        m_dwListID = id;
        SetUpdate(true);
    }
    for (INT_PTR i = 0; i < m_Spans.GetSize(); ++i)
        if (m_Spans[i] != id) {
            m_Spans[i] = id;
            SetUpdate(true);
        }
    return true;
}

// ---- handles ----

SArray<DWORD> SSpan::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds, plan = mode == 0 || mode == 3;
    const int n = m_Frame.GetSize(), m = GetLevelSize(), b = GetSpanSize();
    if (kind == kPoint || all) {
        if (plan) {
            if (m_nEditMode == 1) {
                for (DWORD h = 0; h < 8; ++h) ids.Add(kRectHandle + h);
            } else {
                for (int k = 0; k < n; ++k) {
                    ids.Add(static_cast<DWORD>(2 * k));
                    if (k < m_Frame.GetLineSize() && m_Frame.IsCircle(k)) ids.Add(static_cast<DWORD>(2 * k + 1));
                }
            }
        }
        for (int i = 0; i < m; ++i) ids.Add(kFirst + static_cast<DWORD>(i));
        for (int i = 0; i < m; ++i) ids.Add(kSecond + static_cast<DWORD>(i));
    }
    if (kind == kLine || all) {
        if (plan)
            for (int k = 0; k < n; ++k) ids.Add(kSideLine + static_cast<DWORD>(k));
        if (mode == 1 || mode == 3)
            for (int i = 0; i < b; ++i) ids.Add(kBandLine + static_cast<DWORD>(i));
    }
    if (kind == kElement || all) ids.Add(kElementID);
    if (kind == kText || all)
        for (int i = 0; i < b; ++i) ids.Add(kTextBase + static_cast<DWORD>(i));
    return ids;
}

SArray<DWORD> SSpan::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if ((id >= 0x1000000u && id <= 0x17FFFFFu) || (id >= 0x1C00000u && id <= 0x1FFFFFFu && GetSpanSize() < kMaxBands))
        ids.Add(32800);
    if (IsPointID(id) && ((i < kRectHandle && (i & 1u) == 0) || i >= kFirst)) ids.Add(32801);
    if (id >= 0x1000000u && id <= 0x1BFFFFFu) {
        ids.Add(32802);
        const int k = static_cast<int>(id - 0x1000000u);
        if (k < m_Frame.GetLineSize() && m_Frame.IsCircle(k)) {
            ids.Add(32803);
            ids.Add(32804);
        }
    }
    ids.Add(32782);
    ids.Add(32842);
    ids.Add(32843);
    return ids;
}

SArray<DWORD> SSpan::MovePointIDs() const {
    SArray<DWORD> ids;
    for (int k = 0; k < m_Frame.GetSize(); ++k) {
        ids.Add(static_cast<DWORD>(2 * k));
        if (k < m_Frame.GetLineSize() && m_Frame.IsCircle(k)) ids.Add(static_cast<DWORD>(2 * k + 1));
    }
    return ids;
}

DWORD SSpan::GetParentPointID(DWORD id) const {
    if (!IsPointID(id)) return kNone;
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const int m = GetLevelSize();
    if (i >= kFirst && i < kSecond) return static_cast<int>(i - kFirst) < m ? m_First[i - kFirst].id : kNone;
    if (i >= kSecond && i < kOther) return static_cast<int>(i - kSecond) < m ? m_Second[i - kSecond].id : kNone;
    if (i >= kRectHandle) return kNone;
    const int k = static_cast<int>(i / 2);
    if (k >= m_Frame.GetSize()) return kNone;
    if ((i & 1u) == 0) return m_Frame.GetPoint(k).id;
    return k < m_Frame.GetLineSize() && m_Frame.IsCircle(k) ? m_Frame.Circle(k).pass.id : kNone;
}

GPoint3d SSpan::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const GBase base = GetBase();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const int m = GetLevelSize();
    if (i >= kOther) return GPoint3d();
    if (i >= kSecond) return static_cast<int>(i - kSecond) < m ? m_Second[i - kSecond].ToGlobal(base) : GPoint3d();
    if (i >= kFirst) return static_cast<int>(i - kFirst) < m ? m_First[i - kFirst].ToGlobal(base) : GPoint3d();
    GPoint2d q;
    if (i >= kRectHandle) {
        const int h = static_cast<int>(i - kRectHandle);
        if (h < 8 && m_Frame.GetSize() > 0) q = Bounds(base)[h];
    } else {
        const int k = static_cast<int>(i / 2);
        if (k < m_Frame.GetSize()) {
            if ((i & 1u) == 0) q = m_Frame.GetPoint(k, base);
            else if (k < m_Frame.GetLineSize() && m_Frame.IsCircle(k)) q = m_Frame.GetPassPoint(k, base);
        }
    }
    double z = 0.0;
    if (m > 0) Height(0, m_First[0].ToGlobal(base), m_Second[0].ToGlobal(base), q, z);
    return Lift(q, z);
}

GFrame3d SSpan::GetLine(DWORD id) const {
    GFrame3d line;
    line.SetLoop(false);
    if (!IsLineID(id)) return line;
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const GBase base = GetBase();
    if (i >= kOther) {
        const int band = static_cast<int>(i - kOther);
        if (band >= GetSpanSize() || m_Frame.GetSize() == 0) return line;
        const GPoint2d q = m_Frame.GetPoint(0, base);
        double z0 = 0.0, z1 = 0.0;
        LevelHeight(band, q, z0);
        LevelHeight(band + 1, q, z1);
        line.Add(Lift(q, z0));
        line.Add(Lift(q, z1));
        return line;
    }
    if (i < kRectHandle && static_cast<int>(i) < m_Frame.GetLineSize()) return m_Frame.GetLine(static_cast<int>(i), base);
    return line;
}

CStringW SSpan::GetText(DWORD id) const {
    const int band = IDtoIndex(id);
    if (!IsTextID(id) || band >= GetSpanSize()) return CStringW();
    const SSpanList* spans = Spans();
    return spans ? spans->GetName(m_Spans[band]) : CStringW();
}

double SSpan::GetTopHeight() const { return m_First[GetLevelSize() - 1].ToGlobal(GetBase()).z; }
double SSpan::GetBottomHeight() const { return m_First[0].ToGlobal(GetBase()).z; }

int SSpan::GetSlopeType() const { return m_Kinds[std::clamp(m_nActive, 0, GetLevelSize() - 1)]; }

SRadian SSpan::GetSlopeAngle() const {
    const int i = std::clamp(m_nActive, 0, GetLevelSize() - 1);
    const GBase base = GetBase();
    const GPoint3d A = m_First[i].ToGlobal(base), B = m_Second[i].ToGlobal(base);
    SRadian a;
    a.Setup(B.x - A.x, B.y - A.y, true);
    return a;
}

double SSpan::GetSlopeValue() const {
    const int i = std::clamp(m_nActive, 0, GetLevelSize() - 1);
    const GBase base = GetBase();
    const GPoint3d A = m_First[i].ToGlobal(base), B = m_Second[i].ToGlobal(base);
    const double L = std::hypot(B.x - A.x, B.y - A.y), dz = B.z - A.z;
    if (m_Kinds[i] == 1) return std::fabs(dz) > 1e-9 ? (dz * dz + L * L) / (2.0 * std::fabs(dz)) : 0.0;
    return L > 1e-12 ? std::fabs(dz) / L : 0.0;
}

double SSpan::GetRadius(DWORD id) const {
    const int k = IDtoIndex(id);
    if (k >= 0x800000 || k >= m_Frame.GetLineSize() || !m_Frame.IsCircle(k)) return 0.0;
    return m_Frame.GetRadius(k);
}

double SSpan::GetRatio(DWORD id) const {
    const int k = IDtoIndex(id);
    if (k >= 0x800000 || k >= m_Frame.GetLineSize() || !m_Frame.IsCircle(k)) return 0.0;
    return m_Frame.GetRatio(k);
}

int SSpan::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const GBase base = GetBase();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const int n = m_Frame.GetSize();
    if (i >= kFirst && i < kOther) {
        const int level = static_cast<int>(i >= kSecond ? i - kSecond : i - kFirst);
        if (level < GetLevelSize()) points.Add(Plan(m_First[level].ToGlobal(base)));
    } else if (i >= kRectHandle && i < kRectHandle + 4) {
        if (n > 0) points.Add(Bounds(base)[3 - static_cast<int>(i - kRectHandle)]);
    } else if (i < kRectHandle && n > 0) {
        const int k = static_cast<int>(i / 2);
        if (k < n && (i & 1u) == 0) {
            points.Add(m_Frame.GetPoint((k - 1 + n) % n, base));
            points.Add(m_Frame.GetPoint((k + 1) % n, base));
        } else if (k < m_Frame.GetLineSize() && m_Frame.IsCircle(k)) {
            points.Add(m_Frame.GetPoint(k, base));
            points.Add(m_Frame.GetPoint((k + 1) % n, base));
            points.Add(m_Frame.GetCenter(k, base));
        }
    }
    return static_cast<int>(points.GetSize());
}

// ---- creation ----

DWORD SSpan::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SRadian g = base.angle + m_Angle;
    const GVector2d u(g, false);
    const GPoint2d U(u.x, u.y), V(-u.y, u.x), P(p.x, p.y);
    const SList* list = List();
    const double z0 = list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
    m_dwFlag &= ~static_cast<DWORD>(kLid | kBottom | kSide | kConcrete);
    m_nEditMode = 1;
    m_Frame.SetSize(0);
    m_Frame.SetLoop(true);
    m_Frame.SetAngle(g, P, base);
    for (const GPoint2d& q : {P, P + U * 6000.0, P + U * 6000.0 + V * 6000.0, P + V * 6000.0}) m_Frame.Add(q, base);
    const GPoint2d a = P + U * 3000.0 + V * 3000.0, b = P + U * 3000.0 + V * 1500.0;
    m_Kinds.RemoveAll();
    m_Kinds.Add(0);
    m_Kinds.Add(0);
    m_First.SetSize(2);
    m_Second.SetSize(2);
    m_First[0].GlobalTo(Lift(a, z0), base, 0);
    m_Second[0].GlobalTo(Lift(b, z0), base, 0);
    m_First[1].GlobalTo(Lift(a, p.z), base, 1);
    m_Second[1].GlobalTo(Lift(b, p.z), base, 1);
    m_Spans.RemoveAll();
    m_Spans.Add(m_dwListID == kNone ? 0 : m_dwListID);
    m_nActive = 0;
    m_dwFixPointID = kRectHandle + 3;
    return m_dwFixPointID;
}

DWORD SSpan::AddSubNew(const GFrame2d& frame, const GPoint3d& p1, const GPoint3d& p2) {
    const GBase base = GetBase();
    const SList* list = List();
    const double z0 = list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
    m_dwFlag &= ~static_cast<DWORD>(kLid | kBottom | kSide | kConcrete);
    m_nEditMode = 2;
    m_Frame.GlobalTo(frame, base);
    m_Kinds.RemoveAll();
    m_Kinds.Add(0);
    m_Kinds.Add(0);
    m_First.SetSize(2);
    m_Second.SetSize(2);
    m_First[0].GlobalTo(GPoint3d(p1.x, p1.y, z0), base, 0);
    m_Second[0].GlobalTo(GPoint3d(p2.x, p2.y, z0), base, 0);
    m_First[1].GlobalTo(p1, base, 1);
    m_Second[1].GlobalTo(p2, base, 1);
    m_Spans.RemoveAll();
    m_Spans.Add(m_dwListID == kNone ? 0 : m_dwListID);
    m_nActive = 0;
    m_dwFixPointID = 0;
    return 0;
}

GFrame2d SSpan::GetSubFrame2d() const { return m_Frame.ToGlobal(GetBase()); }

void SSpan::MakeOthersObject() {
    m_View.RemoveAll();
    m_View.m_baseParts = 23;
    for (int i = 0; i < GetSpanSize(); ++i) {
        SObject band;
        MakeObject(i, &band);
        m_View += band;
    }
}

void SSpan::PostUpdate() {
    SMaterial::PostUpdate();
    const GBase base = GetBase();
    if (m_Frame.GetSize() == 0) return;
    for (int i = GetLevelSize() - 1; i >= 0; --i)
        if (m_Second[i].id == kNoBaseID) ResetLevel(i, base);
}

// ---- state ----

bool SSpan::SetFloorID(DWORD id) {
    const bool ok = SMaterial::SetFloorID(id);
    if (ok) SetUpdate(true);
    return ok;
}

bool SSpan::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    const GBase from = grid::BaseUnder(*this, oldParent);
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase to = grid::BaseUnder(*this, newParent);
    m_Angle += from.angle - to.angle;
    SetUpdate(true);
    return true;
}

bool SSpan::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    const bool ok = SMaterial::SetParentPointID(pointID, parentPointID);
    if (ok) SetUpdate(true);
    return ok;
}

void SSpan::SelectText(DWORD id, const SView& view) {
    OpenSpanPicker(view, *this, id);
}

bool SSpan::SetEditMode(int mode) {
    m_nEditMode = mode;
    if (mode == 1) m_dwFixPointID = kRectHandle;
    if (mode == 2) m_dwFixPointID = 0;
    SetRedraw(true);
    return false;
}

// ---- editing ----

DWORD SSpan::MovePoint(DWORD id, const GPoint3d& t, bool) {
    const GBase base = GetBase();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const int m = GetLevelSize();
    if (i >= kOther) {
        SetUpdate(true);
        return id;
    }
    if (i >= kFirst) {
        const bool second = i >= kSecond;
        const int level = static_cast<int>(second ? i - kSecond : i - kFirst);
        if (level >= m) return id;
        const GPoint3d A = m_First[level].ToGlobal(base), B = m_Second[level].ToGlobal(base);
        GPoint3d a = A, b = B;
        if (second) {
            if (std::fabs(A.x - t.x) <= 0.0001 && std::fabs(A.y - t.y) <= 0.0001) return id;
            b = t;
        } else {
            a = t;
            b = B + (t - A);
        }
        if (!LevelsInOrder(level, a, b, base)) return id;
        m_First[level].GlobalTo(a, base);
        m_Second[level].GlobalTo(b, base);
        SetUpdate(true);
        return id;
    }
    if (m_Frame.GetSize() == 0) return id;
    if (i >= kRectHandle) {
        const SRectangle r0 = Bounds(base);
        SRectangle r1 = r0;
        r1.Setup(static_cast<int>(i - kRectHandle), GPoint2d(t.x, t.y));
        if (r1.Width() < 0.0001 || r1.Height() < 0.0001 || r0.Width() < 1e-12 || r0.Height() < 1e-12) return id;
        m_Frame.SetRect(r1, base);
        const GVector2d d0 = r0.GetVX(), n0(d0, false), d1 = r1.GetVX(), n1(d1, false);
        const double kx = r1.Width() / r0.Width(), ky = r1.Height() / r0.Height();
        const GPoint2d o0 = r0[0], o1 = r1[0];
        auto rescale = [&](LPoint3d& l) {
            const GPoint3d g = l.ToGlobal(base);
            const GPoint2d off = Plan(g) - o0;
            const double x = Dot2(off, GPoint2d(d0.x, d0.y)) * kx, y = Dot2(off, GPoint2d(n0.x, n0.y)) * ky;
            l.GlobalTo(Lift(o1 + GPoint2d(d1.x, d1.y) * x + GPoint2d(n1.x, n1.y) * y, g.z), base);
        };
        for (int k = 0; k < m; ++k) {
            rescale(m_First[k]);
            rescale(m_Second[k]);
        }
        SetUpdate(true);
        return id;
    }
    const int k = static_cast<int>(i / 2);
    if (k >= m_Frame.GetSize()) return id;
    if ((i & 1u) == 0) {
        m_Frame.SetPoint(k, GPoint2d(t.x, t.y), base);
    } else {
        if (k >= m_Frame.GetLineSize() || !m_Frame.IsCircle(k)) return id;
        m_Frame.SetPassPoint(k, GPoint2d(t.x, t.y), base);
    }
    SetUpdate(true);
    return id;
}

DWORD SSpan::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GBase base = GetBase();
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    m_Frame.MoveBy(Plan(d), base);
    for (int i = 0; i < GetLevelSize(); ++i) {
        m_First[i].MoveBy(d, base);
        m_Second[i].MoveBy(d, base);
    }
    SetUpdate(true);
    return id;
}

bool SSpan::AddPoint(DWORD id, const GPoint3d& p) {
    if (!IsLineID(id)) return false;
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const GBase base = GetBase();
    if (i < kRectHandle) {
        if (static_cast<int>(i) >= m_Frame.GetLineSize()) return false;
        m_nEditMode = 2;
        const int at = m_Frame.InsertAt(static_cast<int>(i), GPoint2d(p.x, p.y), base, true);
        if (at < 0 || at >= m_Frame.GetSize()) return false;
        m_dwFixPointID = static_cast<DWORD>(2 * at);
        SetUpdate(true);
        return true;
    }
    if (i < kOther) return false;
    const int band = static_cast<int>(i - kOther);
    if (band >= GetSpanSize() || GetSpanSize() >= kMaxBands || m_Frame.GetSize() == 0) return false;
    const SRectangle r = Bounds(base);
    const GPoint2d c = r[8];
    const SRadian a = r.GetAngle();
    const GPoint2d step(std::sin(a.GetRadian()) * r.Height() / 4.0, -std::cos(a.GetRadian()) * r.Height() / 4.0);
    LPoint3d first, second;
    first.GlobalTo(Lift(c, p.z), base, 0);
    second.GlobalTo(Lift(c + step, p.z), base, 0);
    m_Kinds.InsertAt(band + 1, 0);
    m_First.InsertAt(band + 1, first);
    m_Second.InsertAt(band + 1, second);
    m_Spans.InsertAt(band + 1, m_Spans[band]);
    m_dwFixPointID = kFirst + static_cast<DWORD>(band + 1);
    SetUpdate(true);
    return true;
}

bool SSpan::RemovePoint(DWORD id, const GPoint3d&) {
    if (!IsPointID(id)) return false;
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if (i < kRectHandle) {
        const int k = static_cast<int>(i / 2);
        if ((i & 1u) || m_Frame.GetSize() < 3 || k >= m_Frame.GetSize()) return false;
        m_Frame.RemoveAt(k, GetBase());
        m_dwFixPointID = 0;
        SetUpdate(true);
        return true;
    }
    if (i < kFirst || i >= kOther) return false;
    const int level = static_cast<int>(i >= kSecond ? i - kSecond : i - kFirst);
    const int m = GetLevelSize();
    if (level >= m || GetSpanSize() < 2) return false;
    const int band = level == m - 1 ? level - 1 : level;
    m_Kinds.RemoveAt(level);
    m_First.RemoveAt(level);
    m_Second.RemoveAt(level);
    m_Spans.RemoveAt(band);
    if (m_nActive >= level) m_nActive = std::max(m_nActive - 1, 0);
    m_dwFixPointID = kFirst;
    SetUpdate(true);
    return true;
}

bool SSpan::SetCurve(DWORD id, const GPoint3d& p) {
    const int k = IDtoIndex(id);
    if (!IsLineID(id) || k >= 0x400000 || k >= m_Frame.GetLineSize()) return false;
    if (m_Frame.IsCircle(k)) {
        m_Frame.RemoveCircle(k);
        m_dwFixPointID = 0;
    } else {
        m_nEditMode = 2;
        m_Frame.InsertCircle(k, GPoint2d(p.x, p.y), GetBase());
        m_dwFixPointID = static_cast<DWORD>(2 * k + 1);
    }
    SetUpdate(true);
    return true;
}

bool SSpan::SetRadius(DWORD id, double r) {
    const int k = IDtoIndex(id);
    if (k >= 0x800000 || k >= m_Frame.GetLineSize() || !m_Frame.IsCircle(k)) return false;
    m_Frame.SetRadius(k, r, GetBase());
    SetUpdate(true);
    return true;
}

bool SSpan::SetRatio(DWORD id, double ratio) {
    const int k = IDtoIndex(id);
    if (k >= 0x800000 || k >= m_Frame.GetLineSize() || !m_Frame.IsCircle(k)) return false;
    m_Frame.SetRatio(k, ratio, GetBase());
    SetUpdate(true);
    return true;
}

DWORD SSpan::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    if (flag) {
        RemovePoint(id, p);
        return kNone;
    }
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if (i >= kFirst && i < kOther) {
        const int level = static_cast<int>(i >= kSecond ? i - kSecond : i - kFirst);
        if (level < GetLevelSize()) m_nActive = level;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SSpan::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return kElementID;
    return AddPoint(id, p) ? m_dwFixPointID : kNone;
}

bool SSpan::SetAngle(const SRadian& a, const GPoint3d& c) {
    const GBase base = GetBase();
    const SRadian delta = (a - base.angle) - m_Angle;
    m_Angle = a - base.angle;
    const GPoint2d centre(c.x, c.y);
    m_Frame.SetAngle(a, centre, base);
    const GVector2d turn(delta, false);
    for (int i = 0; i < GetLevelSize(); ++i)
        for (LPoint3d* l : {&m_First[i], &m_Second[i]}) l->GlobalTo(turn.Rotate(l->ToGlobal(base), centre), base);
    SetUpdate(true);
    return true;
}

bool SSpan::SetTopHeight(double h) {
    const int top = GetLevelSize() - 1;
    GPoint3d p = m_First[top].ToGlobal(GetBase());
    p.z = h;
    MovePoint(kFirst + static_cast<DWORD>(top), p, false);
    return true;
}

bool SSpan::SetBottomHeight(double h) {
    GPoint3d p = m_First[0].ToGlobal(GetBase());
    p.z = h;
    MovePoint(kFirst, p, false);
    return true;
}

bool SSpan::SetSlopeType(int kind) {
    // Only planes and arcs have surfaces.
    if (kind != 0 && kind != 1) return false;
    m_Kinds[std::clamp(m_nActive, 0, GetLevelSize() - 1)] = kind;
    SetUpdate(true);
    return true;
}

bool SSpan::SetSlopeAngle(const SRadian& a) {
    const int i = std::clamp(m_nActive, 0, GetLevelSize() - 1);
    const GBase base = GetBase();
    const GPoint3d A = m_First[i].ToGlobal(base), B = m_Second[i].ToGlobal(base);
    const double L = std::hypot(B.x - A.x, B.y - A.y);
    const double r = a.GetRadian();
    MovePoint(kSecond + static_cast<DWORD>(i), GPoint3d(A.x + L * std::sin(r), A.y - L * std::cos(r), B.z), false);
    return true;
}

bool SSpan::SetSlopeValue(double v) {
    if (v < 0.0) return false;
    const int i = std::clamp(m_nActive, 0, GetLevelSize() - 1);
    const GBase base = GetBase();
    const GPoint3d A = m_First[i].ToGlobal(base), B = m_Second[i].ToGlobal(base);
    const double L = std::hypot(B.x - A.x, B.y - A.y);
    double dz = 0.0;
    if (m_Kinds[i] == 1) {
        if (L > v) return false;
        dz = v - std::sqrt(v * v - L * L);
    } else {
        dz = v * L;
    }
    MovePoint(kSecond + static_cast<DWORD>(i), GPoint3d(B.x, B.y, B.z > A.z ? A.z + dz : A.z - dz), false);
    return true;
}

// ---- storage ----

void SSpan::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<DWORD>(m_nEditMode);
        m_Frame.Serialize(ar, 0);
        ar.WriteCount(static_cast<DWORD_PTR>(m_Spans.GetSize()));
        for (INT_PTR i = 0; i < m_Spans.GetSize(); ++i) ar << m_Spans[i];
        for (int i = 0; i < GetLevelSize(); ++i) {
            m_First[i].Serialize(ar, 0);
            m_Second[i].Serialize(ar, 0);
            ar << static_cast<DWORD>(m_Kinds[i]);
        }
        return;
    }
    DWORD version = 0;
    ar >> version;
    if (version < 11) {
        m_Kinds.RemoveAll();
        m_Kinds.Add(0);
        m_Kinds.Add(0);
        m_First.SetSize(2);
        m_Second.SetSize(2);
        m_Spans.SetSize(1);
        m_Frame.SetSize(2);
        return;
    }
    DWORD mode = 0;
    ar >> mode;
    m_nEditMode = static_cast<int>(mode);
    DWORD_PTR bands = 0;
    if (version >= 14) {
        m_Frame.Serialize(ar, 0);
        bands = ar.ReadCount();
    } else {
        m_Frame.SerializeOld(ar, version >= 12 ? 1 : 0);
        DWORD count = 0;
        ar >> count;
        bands = count;
    }
    // A span has one to four bands; any other count is a damaged record.
    if (bands < 1 || bands > static_cast<DWORD_PTR>(kMaxBands)) AfxThrowArchiveException(CArchiveException::badIndex);
    m_Spans.SetSize(static_cast<INT_PTR>(bands));
    for (DWORD_PTR i = 0; i < bands; ++i) ar >> m_Spans[static_cast<INT_PTR>(i)];
    const int levels = static_cast<int>(bands) + 1;
    m_Kinds.SetSize(levels);
    m_First.SetSize(levels);
    m_Second.SetSize(levels);
    for (int i = 0; i < levels; ++i) {
        if (version >= 14) {
            m_First[i].Serialize(ar, 0);
            m_Second[i].Serialize(ar, 0);
            DWORD kind = 0;
            ar >> kind;
            m_Kinds[i] = static_cast<int>(kind);
        } else if (version == 13) {
            m_First[i].SerializeOld(ar);
            m_Second[i].SerializeOld(ar);
            m_Kinds[i] = 0;
        } else {
            LHeight h;
            h.SerializeOld(ar);
            m_First[i] = LPoint3d(0.0, 0.0, h.value, static_cast<int>(h.id));
            m_Second[i] = m_First[i];
            m_Kinds[i] = 0;
        }
    }
    if (m_nActive >= levels) m_nActive = 0;
}

// ---- hit tests, texts and drawing ----

bool SSpan::IsHit(const SView& view, const CRect& rect) const {
    const GPoints2d pts = m_Frame.ToGlobal(GetBase()).Transform();
    for (INT_PTR i = 0; i < pts.GetSize(); ++i)
        if (!rect.PtInRect(grid::DevicePoint(view, Lift(pts[i], 0.0)))) return false;
    return true;
}

DWORD SSpan::IsHit(const SView& view, const CPoint& point) const {
    return view.IsHitObject(GPoint2d(point.x, point.y), m_View) ? kElementID : kNone;
}

CRect SSpan::GetTextRect(DWORD id, const SView& view) const {
    const int band = IDtoIndex(id);
    const int b = GetSpanSize();
    if (!IsTextID(id) || band >= b || m_Frame.GetSize() == 0) return CRect(0, 0, 0, 0);
    const GBase base = GetBase();
    const GPoint2d c = Bounds(base)[8];
    const bool plan = view.GetViewType() == 0;
    const double z = plan ? 0.0 : (m_First[band].ToGlobal(base).z + m_First[band + 1].ToGlobal(base).z) / 2.0;
    CRect r = grid::TextRect(view, Lift(c, z), GetText(id));
    if (plan && !r.IsRectEmpty()) {
        const int shift = 10 * (b - 2 * band) - 10;
        r.top += shift;
        r.bottom += shift;
    }
    return r;
}

namespace {
const COLORREF kArrowColours[5] = {0xFFFFFF, 0x0040FF, 0x40FF00, 0xFF4000, 0x40FFFF};
}  // namespace

void SSpan::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const bool printing = dc->IsPrinting() != 0, focus = IsFocus();
    CPen element(PS_SOLID, 1, printing ? SView::GetTextColor() : SView::PartsColor(23, mode != 1));
    CPen dotted(PS_DOT, 1, SView::GetTextColor()), solid(PS_SOLID, 1, SView::GetTextColor());
    CBrush brush(SView::PartsColor(0, false));
    CPen* oldPen = dc->SelectObject(&element);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const GBase base = GetBase();
    const int type = view.GetViewType();
    const int b = GetSpanSize(), m = GetLevelSize();
    auto restore = [&] {
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    };
    if (type == 0 && m_Frame.GetSize() > 0) {
        const GPoints2d pts = m_Frame.ToGlobal(base).Transform();
        std::vector<POINT> ring;
        for (INT_PTR i = 0; i < pts.GetSize(); ++i) ring.push_back(grid::DevicePoint(view, Lift(pts[i], 0.0)));
        if (!ring.empty()) ring.push_back(ring.front());
        if (focus) dc->SelectObject(&dotted);
        dc->Polyline(ring.data(), static_cast<int>(ring.size()));
    } else if (type == 1) {
        view.DrawFrame(dc, m_View);
        if (focus && !printing && m_Frame.GetSize() > 0) {
            const GPoint2d q = m_Frame.GetPoint(0, base);
            double z0 = 0.0, z1 = 0.0;
            LevelHeight(0, q, z0);
            LevelHeight(m - 1, q, z1);
            dc->SelectObject(&dotted);
            view.DrawLine(dc, Lift(q, z0), Lift(q, z1));
        }
    }
    if (type != 0) {
        if (m_View.m_points.GetSize() == 0) return restore();
        double lo = 1e300, hi = -1e300;
        for (INT_PTR i = 0; i < m_View.m_points.GetSize(); ++i) {
            const double d = view.GetFront() * (m_View.m_points[i] - view.GetPointO());
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        if (hi < 0.0 || lo > view.GetVisible()) return restore();
    }
    if (!focus || printing) {
        for (int i = 0; i < b; ++i) {
            CRect r = GetTextRect(kTextBase + static_cast<DWORD>(i), view);
            dc->DrawText(GetText(kTextBase + static_cast<DWORD>(i)), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        return restore();
    }
    for (int i = m - 1; i >= 0; --i) {
        CPen arrow(PS_SOLID, 1, kArrowColours[std::min(i, 4)]);
        dc->SelectObject(&arrow);
        const GPoint3d A = m_First[i].ToGlobal(base), B = m_Second[i].ToGlobal(base);
        std::vector<GPoint2d> path{view.GetPoint2d(A)};
        if (m_Kinds[i] == 1 && type == 1) {
            const double L = std::hypot(B.x - A.x, B.y - A.y);
            const int steps = std::max(1, static_cast<int>(std::ceil(L / 100.0)));
            for (int k = 1; k <= steps; ++k) {
                const GPoint2d q = Plan(A) + (Plan(B) - Plan(A)) * (static_cast<double>(k) / steps);
                double z = B.z;
                Height(1, A, B, q, z);
                path.push_back(view.GetPoint2d(Lift(q, z)));
            }
        } else {
            path.push_back(view.GetPoint2d(B));
        }
        std::vector<POINT> pts;
        for (const GPoint2d& q : path) pts.push_back(POINT{GeomRound(q.x), GeomRound(q.y)});
        dc->Polyline(pts.data(), static_cast<int>(pts.size()));
        const GPoint2d P = path.back(), Q = path[path.size() - 2];
        const double len = std::hypot(P.x - Q.x, P.y - Q.y);
        if (len > 1e-9) {
            const GPoint2d d = (P - Q) / len, n(-d.y, d.x);
            const GPoint2d h1 = P - d * 10.0 + n * 5.0, h2 = P - d * 10.0 - n * 5.0;
            const POINT head[4] = {{GeomRound(P.x), GeomRound(P.y)}, {GeomRound(h1.x), GeomRound(h1.y)},
                                   {GeomRound(h2.x), GeomRound(h2.y)}, {GeomRound(P.x), GeomRound(P.y)}};
            dc->Polyline(head, 4);
        }
        dc->SelectObject(&element);
    }
    dc->SelectObject(&solid);
    dc->SelectObject(&brush);
    for (int i = 0; i < b; ++i) {
        const CRect r = GetTextRect(kTextBase + static_cast<DWORD>(i), view);
        grid::BoxedText(dc, r, GetText(kTextBase + static_cast<DWORD>(i)), true);
    }
    restore();
}
