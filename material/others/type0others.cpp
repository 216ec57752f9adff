#include "material/others/type0others.h"

#include <cmath>

#include "material/kit/pickids.h"
#include "material/view/view.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SType0Others, SOthers, VERSIONABLE_SCHEMA | 10)

SType0Others::SType0Others() { m_Frame.SetLoop(true); }

// ---- record ----

void SType0Others::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        m_Frame.Serialize(ar, 0);
        ar << static_cast<DWORD>(m_nEditMode) << static_cast<DWORD>(m_nTopSlopeType)
           << static_cast<DWORD>(m_nBottomSlopeType);
        for (int i = 0; i < 4; ++i) RefPoint(i)->Serialize(ar, 0);
        ar << static_cast<DWORD>(m_nBaseParts);
        return;
    }
    DWORD version = 0;
    ar >> version;
    if (version >= kRecordVersion)
        m_Frame.Serialize(ar, 0);
    else
        m_Frame.SerializeOld(ar, version >= 11 ? 1 : 0);
    DWORD mode = 0, top = 0, bottom = 0;
    ar >> mode >> top >> bottom;
    m_nEditMode = static_cast<int>(mode);
    m_nTopSlopeType = static_cast<int>(top);
    m_nBottomSlopeType = static_cast<int>(bottom);
    for (int i = 0; i < 4; ++i) {
        if (version >= kRecordVersion)
            RefPoint(i)->Serialize(ar, 0);
        else
            RefPoint(i)->SerializeOld(ar);
    }
    ReadBaseParts(ar, version >= 12, version == 12);
    if (version < kRecordVersion) SOthers::SerializeOld(ar);
    m_dwActiveSlope = kTop1;
}

SMaterial& SType0Others::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* t = dynamic_cast<const SType0Others*>(&o)) {
        m_Frame = t->m_Frame;
        m_nEditMode = t->m_nEditMode;
        m_nTopSlopeType = t->m_nTopSlopeType;
        m_nBottomSlopeType = t->m_nBottomSlopeType;
        m_Top1 = t->m_Top1;
        m_Top2 = t->m_Top2;
        m_Bottom1 = t->m_Bottom1;
        m_Bottom2 = t->m_Bottom2;
        m_dOffset = t->m_dOffset;
    }
    m_dwActiveSlope = kTop1;
    return SOthers::operator=(o);
}

bool SType0Others::SetText(DWORD, const CStringW&) { return MarkOnly(); }

// ---- reference points and planes ----

const LPoint3d* SType0Others::RefPoint(int i) const {
    switch (i) {
        case 0: return &m_Top1;
        case 1: return &m_Top2;
        case 2: return &m_Bottom1;
        default: return &m_Bottom2;
    }
}

GPoint3d SType0Others::RefGlobal(int i) const { return RefPoint(i)->ToGlobal(GetBase()); }

void SType0Others::SetRefGlobal(int i, const GPoint3d& g) { RefPoint(i)->GlobalTo(g, GetBase()); }

double SType0Others::PlaneHeightAt(int first, const GPoint2d& p) const {
    const GPoint3d p1 = RefGlobal(first), p2 = RefGlobal(first + 1);
    const GPoint3d d = p2 - p1;
    const double h2 = d.x * d.x + d.y * d.y;
    // Two points at one plan position give no direction: the plane is level.
    if (h2 <= 1e-16) return p1.z;
    return p1.z + d.z * ((p.x - p1.x) * d.x + (p.y - p1.y) * d.y) / h2;
}

double SType0Others::GetTopHeightAt(const GPoint2d& p) const { return PlaneHeightAt(0, p); }
double SType0Others::GetBottomHeightAt(const GPoint2d& p) const { return PlaneHeightAt(2, p); }

SRadian SType0Others::SlopeAngle(int first) const {
    const GPoint3d d = RefGlobal(first + 1) - RefGlobal(first);
    SRadian a;
    a.Setup(d.x, d.y, false);
    return a;
}

double SType0Others::SlopeValue(int first) const {
    const GPoint3d d = RefGlobal(first + 1) - RefGlobal(first);
    const double h = std::hypot(d.x, d.y);
    return h > 0.0 ? d.z / h : 0.0;
}

bool SType0Others::SetSlopeAngleOf(int first, const SRadian& a) {
    const GPoint3d p1 = RefGlobal(first), p2 = RefGlobal(first + 1);
    const double h = std::hypot(p2.x - p1.x, p2.y - p1.y);
    const GVector2d u(a, false);
    SetRefGlobal(first + 1, GPoint3d(p1.x + u.x * h, p1.y + u.y * h, p2.z));
    SetUpdate(true);
    return true;
}

bool SType0Others::SetSlopeValueOf(int first, int type, double v) {
    const GPoint3d p1 = RefGlobal(first), p2 = RefGlobal(first + 1);
    const GPoint3d d = p2 - p1;
    const double h = std::hypot(d.x, d.y);
    double r = 0.0;
    if (type == 1) {
        if (h > v) return false;
        r = v - std::sqrt(v * v - h * h);
    } else {
        r = v * h;  // gradient; unknown stored types are read as gradients too
    }
    if (!(d.z > 0.0)) r = -r;
    SetRefGlobal(first + 1, GPoint3d(p2.x, p2.y, p1.z + r));
    SetUpdate(true);
    return true;
}

SRadian SType0Others::GetTopSlopeAngle() const { return SlopeAngle(0); }
SRadian SType0Others::GetBottomSlopeAngle() const { return SlopeAngle(2); }
double SType0Others::GetTopSlopeValue() const { return SlopeValue(0); }
double SType0Others::GetBottomSlopeValue() const { return SlopeValue(2); }
bool SType0Others::SetTopSlopeAngle(const SRadian& a) { return SetSlopeAngleOf(0, a); }
bool SType0Others::SetBottomSlopeAngle(const SRadian& a) { return SetSlopeAngleOf(2, a); }
bool SType0Others::SetTopSlopeValue(double v) { return SetSlopeValueOf(0, m_nTopSlopeType, v); }
bool SType0Others::SetBottomSlopeValue(double v) { return SetSlopeValueOf(2, m_nBottomSlopeType, v); }

int SType0Others::GetSlopeType() const {
    return m_dwActiveSlope == kBottom1 ? m_nBottomSlopeType : m_nTopSlopeType;
}
SRadian SType0Others::GetSlopeAngle() const { return SlopeAngle(m_dwActiveSlope == kBottom1 ? 2 : 0); }
double SType0Others::GetSlopeValue() const { return SlopeValue(m_dwActiveSlope == kBottom1 ? 2 : 0); }

bool SType0Others::SetSlopeType(int type) {
    if (m_dwActiveSlope == kTop1) return SetTopSlopeType(type);
    if (m_dwActiveSlope == kBottom1) return SetBottomSlopeType(type);
    return true;
}

bool SType0Others::SetSlopeAngle(const SRadian& a) {
    if (m_dwActiveSlope == kTop1) return SetTopSlopeAngle(a);
    if (m_dwActiveSlope == kBottom1) return SetBottomSlopeAngle(a);
    return false;
}

bool SType0Others::SetSlopeValue(double v) {
    if (m_dwActiveSlope == kTop1) return SetTopSlopeValue(v);
    if (m_dwActiveSlope == kBottom1) return SetBottomSlopeValue(v);
    return false;
}

double SType0Others::GetTopHeight() const { return RefGlobal(0).z; }
double SType0Others::GetBottomHeight() const { return RefGlobal(2).z; }

void SType0Others::MovePair(int first, const GPoint3d& d) {
    for (int i = first; i < first + 2; ++i) SetRefGlobal(i, RefGlobal(i) + d);
}

bool SType0Others::SetTopHeight(double z) {
    if (GetBottomHeight() + 0.0001 >= z) return false;
    MovePair(0, GPoint3d(0.0, 0.0, z - GetTopHeight()));
    SetUpdate(true);
    return true;
}

bool SType0Others::SetBottomHeight(double z) {
    if (z >= GetTopHeight() - 0.0001) return false;
    MovePair(2, GPoint3d(0.0, 0.0, z - GetBottomHeight()));
    SetUpdate(true);
    return true;
}

bool SType0Others::SetOffset(double d) {
    m_dOffset = d;
    SetUpdate(true);
    return true;
}

// ---- points and lines ----

SRectangle SType0Others::OutlineRect() const {
    SRectangle r;
    m_Frame.GetRect(r, GetBase());
    return r;
}

SArray<DWORD> SType0Others::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool outline = mode == 0 || mode == 3;
    if (kind == kPoint || kind == kAllKinds) {
        if (outline) {
            if (m_nEditMode == kRectangleMode)
                kit::AddRangeIDs(ids, kRectHandle, 8);
            else
                kit::AddVertexIDs(ids, m_Frame);
        }
        kit::AddRangeIDs(ids, kTop1, 4);
    }
    if (kind == kLine || kind == kAllKinds) {
        if (outline) kit::AddLineIDs(ids, m_Frame.GetLineSize());
        ids.Add(kTopSlopeLine);
        ids.Add(kBottomSlopeLine);
    }
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SType0Others::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Frame);
    kit::AddRangeIDs(ids, kTop1, 4);
    return ids;
}

SArray<DWORD> SType0Others::GetMenuIDs(DWORD id) const {
    const int index = IDtoIndex(id);
    const bool slopeLine = IsLineID(id) && index >= 0xC00000;
    const bool arc = IsLineID(id) && index < m_Frame.GetSize() && m_Frame.IsCircle(index);
    SArray<DWORD> ids;
    if (slopeLine)
        ids.Add(kit::kMenuCancel);
    else
        ids = kit::MenuIDs(id, arc);
    if (arc) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            if (ids[i] == kit::kMenuArc) {
                ids.InsertAt(i + 1, kit::kMenuArcRatio);
                break;
            }
    }
    const bool reference = (IsPointID(id) && index >= 0xC00000 && index <= 0xC00003) ||
                           id == kTopSlopeLine || id == kBottomSlopeLine;
    if (reference) {
        ids.Add(32842);
        ids.Add(32843);
    }
    return ids;
}

GPoint3d SType0Others::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const int index = IDtoIndex(id);
    if (index >= 0xC00000 && index <= 0xC00003) return RefGlobal(index - 0xC00000);
    GPoint2d p;
    if (index >= 0x800000 && index <= 0x800008) {
        p = OutlineRect()[index - 0x800000];
    } else if (index < 0x800000) {
        const int i = index / 2;
        if (i >= m_Frame.GetSize()) return GPoint3d();
        if (index % 2 == 0)
            p = m_Frame.GetPoint(i, GetBase());
        else if (m_Frame.IsCircle(i))
            p = m_Frame.GetPassPoint(i, GetBase());
        else
            return GPoint3d();
    } else {
        return GPoint3d();
    }
    return GPoint3d(p.x, p.y, GetTopHeightAt(p));
}

GFrame3d SType0Others::GetLine(DWORD id) const {
    const int index = IDtoIndex(id);
    if (index == 0xC00000 || index == 0xC00002) {
        const int first = index == 0xC00000 ? 0 : 2;
        GFrame3d line;
        line.SetType(1);
        line.SetLoop(false);
        line.Add(RefGlobal(first));
        line.Add(RefGlobal(first + 1));
        return line;
    }
    if (index >= 0xC00000 || index >= m_Frame.GetLineSize()) return GFrame3d();
    return m_Frame.GetLine(index, GetBase());
}

int SType0Others::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const int index = IDtoIndex(id);
    const GBase base = GetBase();
    const int n = m_Frame.GetSize();
    auto plan = [](const GPoint3d& p) { return GPoint2d(p.x, p.y); };
    if (index >= 0x800000 && index <= 0x800003) {
        points.Add(OutlineRect()[3 - (index - 0x800000)]);
    } else if (index == 0xC00000 || index == 0xC00001) {
        points.Add(plan(RefGlobal(0)));
    } else if (index == 0xC00002 || index == 0xC00003) {
        points.Add(plan(RefGlobal(2)));
    } else if (index < 0x800000 && index / 2 < n) {
        const int i = index / 2;
        if (index % 2 == 1) {
            if (m_Frame.IsCircle(i)) {
                points.Add(m_Frame.GetPoint(i, base));
                points.Add(m_Frame.GetPoint(m_Frame.Next(i), base));
                points.Add(m_Frame.GetCenter(i, base));
            }
        } else {
            points.Add(m_Frame.GetPoint(m_Frame.Previous(i), base));
            points.Add(m_Frame.GetPoint(m_Frame.Next(i), base));
        }
    }
    return static_cast<int>(points.GetSize());
}

DWORD SType0Others::GetParentPointID(DWORD id) const {
    if (!IsPointID(id)) return kNone;
    const int index = IDtoIndex(id);
    if (index >= 0xC00000 && index <= 0xC00003) return RefPoint(index - 0xC00000)->id;
    if (index >= 0x800000 || index / 2 >= m_Frame.GetSize()) return kNone;
    const int i = index / 2;
    if (index % 2 == 0) return m_Frame.Point(i).id;
    return m_Frame.IsCircle(i) ? m_Frame.GetPassPoint(i).id : kNone;
}

double SType0Others::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < 0x800000 && i < m_Frame.GetSize() && m_Frame.IsCircle(i) ? m_Frame.GetRadius(i) : 0.0;
}

double SType0Others::GetRatio(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < 0x800000 && i < m_Frame.GetSize() && m_Frame.IsCircle(i) ? m_Frame.GetRatio(i) : 0.0;
}

GFrame2d SType0Others::GetSubFrame2d() const { return m_Frame.ToGlobal(GetBase()); }

CRect SType0Others::GetTextRect(DWORD, const SView& view) const { return view.GetTextRect(GPoint3d(), CString()); }
