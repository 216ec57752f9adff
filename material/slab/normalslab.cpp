// The ordinary slab: data, record, earthwork options, slope model, handles
// and queries.
#include "material/slab/normalslab.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SNormalSlab, SSlab, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;
constexpr DWORD kNoneID = 0x7fffffffu;

struct NormalSlabClass {
    NormalSlabClass() { SMaterials::RegisterMadeClass(11, 0, RUNTIME_CLASS(SNormalSlab)); }
};
const NormalSlabClass s_class;

double PlanDistance(const GPoint3d& a, const GPoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }
}  // namespace

SNormalSlab::SNormalSlab() {
    m_pExcavation = new SObject;
    m_pLevelingConcrete = new SObject;
    m_pBrokenStone = new SObject;
    m_dwFlag |= kLevelingConcrete | kBrokenStone;
}

SNormalSlab::~SNormalSlab() {
    delete m_pExcavation;
    delete m_pLevelingConcrete;
    delete m_pBrokenStone;
}

// ---- record ----

void SNormalSlab::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nEditMode);
        m_Frame.Serialize(ar, 0);
        ar << static_cast<int32_t>(m_nSlopeType);
        m_SlopePoint1.Serialize(ar, 0);
        m_SlopePoint2.Serialize(ar, 0);
        ar << static_cast<int32_t>(m_nTaperedType) << m_dExtraTop << m_dExtraBottom
           << static_cast<int32_t>(m_nEavesTop) << static_cast<int32_t>(m_nEavesBottom);
        return;
    }
    DWORD version = 0;
    ar >> version;
    // A newer writer's record is read with the current layout.
    int32_t editMode = 0, slopeType = 0;
    ar >> editMode;
    if (version < 13) {
        m_Frame.SerializeOld(ar, version >= 11 ? 1 : 0);
        ar >> slopeType;
        m_SlopePoint1.SerializeOld(ar);
        m_SlopePoint2.SerializeOld(ar);
    } else {
        m_Frame.Serialize(ar, 0);
        ar >> slopeType;
        m_SlopePoint1.Serialize(ar, 0);
        m_SlopePoint2.Serialize(ar, 0);
    }
    m_nEditMode = editMode;
    m_nSlopeType = slopeType;
    int32_t tapered = 0, eavesTop = 1, eavesBottom = 0;
    double extraTop = 0.0, extraBottom = 0.0;
    if (version >= 12) ar >> tapered >> extraTop >> extraBottom;
    if (version >= 14) ar >> eavesTop >> eavesBottom;
    m_nTaperedType = tapered;
    m_dExtraTop = extraTop;
    m_dExtraBottom = extraBottom;
    m_nEavesTop = eavesTop;
    m_nEavesBottom = eavesBottom;
    if (version <= 12) {
        m_dwFlag |= kBrokenStone;
        if ((m_dwFlag & kEarthWork) && (m_dwFlag & kExtraExcavation)) m_dwFlag |= kSlopeExcavation;
    }
}

// ---- earthwork options ----

void SNormalSlab::FileSolids() {
    if (m_pMaterials && m_dwMaterialID != kNone) m_pMaterials->UpdateObjectList(this);
}

void SNormalSlab::SetOptionBit(DWORD bit, bool b, bool refile) {
    m_dwFlag = b ? (m_dwFlag | bit) : (m_dwFlag & ~bit);
    if (refile) FileSolids();
    SetUpdate(true);
}

void SNormalSlab::SetEarthWork(bool b) {
    if (m_nSlopeType == 1 || b == IsEarthWork()) return;
    SetOptionBit(kEarthWork, b, true);
}
void SNormalSlab::SetExcavateExtra(bool b) {
    if (b != ((m_dwFlag & kExtraExcavation) != 0)) SetOptionBit(kExtraExcavation, b, false);
}
void SNormalSlab::SetLevelingConcrete(bool b) {
    if (b != IsLevelingConcrete()) SetOptionBit(kLevelingConcrete, b, true);
}
void SNormalSlab::SetInsulation(bool b) {
    if (b != IsInsulation()) SetOptionBit(kInsulation, b, false);
}
void SNormalSlab::SetVapourproof(bool b) {
    if (b != IsVapourproof()) SetOptionBit(kVapourproof, b, false);
}
void SNormalSlab::SetBrokenStone(bool b) {
    if (b != ((m_dwFlag & kBrokenStone) != 0)) SetOptionBit(kBrokenStone, b, true);
}
void SNormalSlab::SetExcavateSlope(bool b) {
    if (b != ((m_dwFlag & kSlopeExcavation) != 0)) SetOptionBit(kSlopeExcavation, b, false);
}

void SNormalSlab::SetOffset(double offset) {
    m_dOffset = offset;
    SetUpdate(true);
}

// ---- geometry in global terms ----

GFrame2d SNormalSlab::GetFrame() const { return m_Frame.ToGlobal(GetBase()); }

SLines2d SNormalSlab::ConverFrameToLine() const {
    SLines2d lines;
    const GPoints2d pts = GetFrame().Transform();
    const INT_PTR n = pts.GetSize();
    for (INT_PTR i = 0; i < n; ++i) lines.Add(SLine2d(pts[i], pts[(i + 1) % n]));
    return lines;
}

GPoint3d SNormalSlab::GetP1() const { return m_SlopePoint1.ToGlobal(GetBase()); }
GPoint3d SNormalSlab::GetP2() const { return m_SlopePoint2.ToGlobal(GetBase()); }

double SNormalSlab::GetPlaneHeight(const GPoint2d& q) const {
    const GPoint3d p1 = GetP1(), p2 = GetP2();
    const GPoint3d d = p2 - p1;
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= 0.0) return p1.z;
    const double vx = d.x / len, vy = d.y / len, vz = d.z / len;
    const double h = std::sqrt(vx * vx + vy * vy);
    if (h <= 0.0) return p1.z;  // slope points one above the other: no slope direction
    return p1.z + (vz / h) * ((q.x - p1.x) * vx + (q.y - p1.y) * vy) / h;
}

SRectangle SNormalSlab::GetFrameRect() const {
    SRectangle r;
    m_Frame.GetRect(r, GetBase());
    return r;
}

void SNormalSlab::SetSlopePoints(const GPoint3d& p1, const GPoint3d& p2) {
    const GBase base = GetBase();
    m_SlopePoint1.GlobalTo(p1, base);
    m_SlopePoint2.GlobalTo(p2, base);
}

// ---- slope model ----

double SNormalSlab::GetTopHeight() const { return GetP1().z; }

bool SNormalSlab::SetTopHeight(double h) {
    GPoint3d p1 = GetP1(), p2 = GetP2();
    const double dz = h - p1.z;
    p1.z += dz;
    p2.z += dz;
    SetSlopePoints(p1, p2);
    SetUpdate(true);
    return true;
}

bool SNormalSlab::SetSlopeType(int type) {
    m_nSlopeType = type;
    SetUpdate(true);
    return true;
}

SRadian SNormalSlab::GetSlopeAngle() const {
    const GPoint3d p1 = GetP1(), p2 = GetP2();
    SRadian a;
    a.Setup(p2.x - p1.x, p2.y - p1.y, false);
    return a;
}

bool SNormalSlab::SetSlopeAngle(const SRadian& a) {
    const GPoint3d p1 = GetP1();
    GPoint3d p2 = GetP2();
    const double l = PlanDistance(p1, p2);
    const double r = a.GetRadian();
    p2.x = p1.x + l * std::cos(r);
    p2.y = p1.y + l * std::sin(r);
    SetSlopePoints(p1, p2);
    SetUpdate(true);
    return true;
}

double SNormalSlab::GetSlopeValue() const {
    const GPoint3d p1 = GetP1(), p2 = GetP2();
    const double l = PlanDistance(p1, p2);
    switch (m_nSlopeType) {
        case 0: return l > 0.0 ? (p1.z - p2.z) / l : 0.0;
        case 1: {
            const double d = std::fabs(p2.z - p1.z);
            if (d <= 0.0) return 0.0;  // level: no finite radius, reads as a level plane
            const double r = (d * d + l * l) / (2.0 * d);
            return p2.z > p1.z ? -r : r;
        }
        default: return l;
    }
}

bool SNormalSlab::SetSlopeValue(double v) {
    const GPoint3d p1 = GetP1();
    GPoint3d p2 = GetP2();
    const double l = PlanDistance(p1, p2);
    if (!(l > kTol) || !std::isfinite(v)) return false;
    if (m_nSlopeType == 0) {
        p2.z = p1.z - l * v;
    } else if (m_nSlopeType == 1) {
        if (l > std::fabs(v)) return false;
        const double s = std::sqrt(v * v - l * l);
        p2.z = v >= 0.0 ? p1.z + s - v : p1.z - v - s;
    } else {
        return false;
    }
    SetSlopePoints(p1, p2);
    SetUpdate(true);
    return true;
}

// ---- other queries ----

bool SNormalSlab::SetEditMode(int mode) {
    m_nEditMode = mode;
    m_dwFixPointID = mode == kRectangleMode ? kRectHandle : 0;
    SetRedraw(true);
    return true;
}

bool SNormalSlab::SetText(DWORD, const CStringW&) {
    SetUpdate(true);
    return true;
}

CRect SNormalSlab::GetTextRect(DWORD, const SView& view) const { return view.GetTextRect(GPoint3d(), CString()); }

SObject* SNormalSlab::GetObjectW(int kind) {
    switch (kind) {
        case kBody: return m_pObject;
        case kExcavationSolid: return m_pExcavation;
        case kLevelingSolid: return m_pLevelingConcrete;
        case kBrokenStoneSolid: return m_pBrokenStone;
        default: return nullptr;
    }
}

const SObject* SNormalSlab::GetObjectW(int kind) const { return const_cast<SNormalSlab*>(this)->GetObjectW(kind); }

bool SNormalSlab::IsMakeObject(int kind) const {
    if (kind == kBody) return true;
    if (kind < 1 || kind > 3) return false;
    const SList* list = List();
    if (!list || list->m_Floor.GetType(m_dwFloorID) == 0) return false;
    switch (kind) {
        case kExcavationSolid: return IsEarthWork();
        case kLevelingSolid: return IsLevelingConcrete();
        default: return IsBrokenStone();
    }
}

bool SNormalSlab::IsUpdate() const {
    if (SSlab::IsUpdate()) return true;
    if (!IsEarthWork() || !GetSlabData()) return false;  // nothing is built without a slab type
    const SList* list = List();
    if (!list) return false;
    // The settings of the slab's own part (a mat slab has its own thicknesses).
    const int part = SUnderConcreteList::fromBaseParts(GetBaseParts());
    const SUnderConcreteList& u = list->m_UnderConcrete;
    return u.IsLevelingConcreteUpdated(part) || u.IsBrokenStoneUpdated(part) || u.IsWorkAreaUpdated();
}

bool SNormalSlab::IsMaking() const { return SSlab::IsMaking(); }
SArray<DWORD> SNormalSlab::GetListIDs() const { return SSlab::GetListIDs(); }

SMaterial& SNormalSlab::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* s = dynamic_cast<const SNormalSlab*>(&o)) {
        m_nEditMode = s->m_nEditMode;
        m_Frame = s->m_Frame;
        m_SlopePoint1 = s->m_SlopePoint1;
        m_SlopePoint2 = s->m_SlopePoint2;
        m_bMirrored = s->m_bMirrored;
        m_dOffset = s->m_dOffset;
    }
    return SSlab::operator=(o);
}

// ---- handles ----

SArray<DWORD> SNormalSlab::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool outline = mode == 0 || mode == 3 || mode == 4;
    const int n = m_Frame.GetSize();
    if (kind == kPoint || kind == kAllKinds) {
        if (outline && m_nEditMode == kRectangleMode) {
            for (DWORD k = 0; k < 8; ++k) ids.Add(kRectHandle + k);
        } else if (outline && m_nEditMode == kVertexMode) {
            for (int i = 0; i < n; ++i) {
                ids.Add(MakePointID(2 * i));
                if (m_Frame.IsCircle(i) && i < m_Frame.GetLineSize()) ids.Add(MakePointID(2 * i + 1));
            }
        }
        ids.Add(kSlopePoint1);
        ids.Add(kSlopePoint2);
    }
    if (kind == kLine || kind == kAllKinds) {
        if (outline)
            for (int i = 0; i < m_Frame.GetLineSize(); ++i) ids.Add(MakeLineID(i));
        ids.Add(kSlopeLine);
    }
    if (kind == kElement || kind == kAllKinds) ids.Add(kElementHandle);
    return ids;
}

SArray<DWORD> SNormalSlab::MovePointIDs() const {
    SArray<DWORD> ids;
    for (int i = 0; i < m_Frame.GetSize(); ++i) {
        ids.Add(MakePointID(2 * i));
        if (m_Frame.IsCircle(i) && i < m_Frame.GetLineSize()) ids.Add(MakePointID(2 * i + 1));
    }
    ids.Add(kSlopePoint1);
    ids.Add(kSlopePoint2);
    return ids;
}

SArray<DWORD> SNormalSlab::ReferToPointIDs() const {
    SArray<DWORD> ids;
    for (DWORD k = 0; k < 8; ++k) ids.Add(kRectHandle + k);
    return ids;
}

DWORD SNormalSlab::GetParentPointID(DWORD id) const {
    if (id == kSlopePoint1) return m_SlopePoint1.id;
    if (id == kSlopePoint2) return m_SlopePoint2.id;
    if (!IsPointID(id) || id >= kRectHandle) return kNoneID;
    const int i = IDtoIndex(id) / 2;
    if (i >= m_Frame.GetSize()) return kNoneID;
    if (id % 2 == 0) return m_Frame.Point(i).id;
    return m_Frame.IsCircle(i) ? m_Frame.GetPassPoint(i).id : kNoneID;
}

GPoint3d SNormalSlab::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    if (id == kSlopePoint1) return GetP1();
    if (id == kSlopePoint2) return GetP2();
    GPoint2d q;
    if (id >= kRectHandle && id < kRectHandle + 8) {
        q = GetFrameRect()[static_cast<int>(id - kRectHandle)];
    } else if (id < kRectHandle) {
        const int i = IDtoIndex(id) / 2;
        if (i >= m_Frame.GetSize()) return GPoint3d();
        const GBase base = GetBase();
        if (id % 2 == 0)
            q = m_Frame.GetPoint(i, base);
        else if (m_Frame.IsCircle(i))
            q = m_Frame.GetPassPoint(i, base);
        else
            return GPoint3d();
    } else {
        return GPoint3d();
    }
    return GPoint3d(q.x, q.y, GetPlaneHeight(q));
}

GFrame3d SNormalSlab::GetLine(DWORD id) const {
    if (id == kSlopeLine) {
        GFrame3d line;
        line.SetLoop(false);
        line.Add(GetP1());
        line.Add(GetP2());
        line.SetType(1);
        return line;
    }
    if (!IsLineID(id)) return GFrame3d();
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize()) return GFrame3d();
    return m_Frame.GetLine(i, GetBase());
}

double SNormalSlab::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < m_Frame.GetLineSize() && m_Frame.IsCircle(i) ? m_Frame.GetRadius(i) : 0.0;
}

double SNormalSlab::GetRatio(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < m_Frame.GetLineSize() && m_Frame.IsCircle(i) ? m_Frame.GetRatio(i) : 0.0;
}

SArray<DWORD> SNormalSlab::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    if (IsPointID(id) && index < kRectHandle && index % 2 == 0) ids.Add(32801);
    if (IsLineID(id) && index < kSlopePoint1) {
        ids.Add(32800);
        ids.Add(32802);
        const int i = static_cast<int>(index);
        if (i < m_Frame.GetLineSize() && m_Frame.IsCircle(i)) {
            ids.Add(32803);
            ids.Add(32804);
        }
    }
    ids.Add(32782);
    ids.Add(32842);
    ids.Add(32843);
    return ids;
}

int SNormalSlab::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const auto plan = [](const GPoint3d& p) { return GPoint2d(p.x, p.y); };
    if (id >= kRectHandle && id < kRectHandle + 8) {
        const int k = static_cast<int>(id - kRectHandle);
        if (k < 4) points.Add(GetFrameRect()[3 - k]);
    } else if (id == kSlopePoint1 || id == kSlopePoint2) {
        points.Add(plan(GetP1()));
    } else if (id < kRectHandle) {
        const int n = m_Frame.GetSize();
        const int i = IDtoIndex(id) / 2;
        if (i >= n) return static_cast<int>(points.GetSize());
        const GBase base = GetBase();
        if (id % 2 == 0) {
            points.Add(m_Frame.GetPoint(m_Frame.Previous(i), base));
            points.Add(m_Frame.GetPoint(m_Frame.Next(i), base));
        } else if (m_Frame.IsCircle(i)) {
            points.Add(m_Frame.GetPoint(i, base));
            points.Add(m_Frame.GetPoint(m_Frame.Next(i), base));
            points.Add(m_Frame.GetCenter(i, base));
        }
    } else {
        return SMaterial::GetFixPoints(points, id);
    }
    return static_cast<int>(points.GetSize());
}
