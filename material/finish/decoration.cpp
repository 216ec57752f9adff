// The finish element: data, record (with the older layouts and the old
// class name), level model, handles, schedule answers and editing.
#include "material/finish/decoration.h"

#include <cmath>
#include <cstdio>

#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/kit/pickids.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SDecoration, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;

// Records of the old class name load as the current element: its own
// runtime class with a plain schema whose creation makes an SDecoration.
const CRuntimeClass kOldDecorationClass = {"SDecoration1", static_cast<int>(sizeof(SDecoration)), 10,
                                           &SDecoration::CreateObject, RUNTIME_CLASS(SDecoration)};
const platform::ClassRegistrar s_oldName(&kOldDecorationClass);

struct DecorationClass {
    DecorationClass() {
        SMaterials::RegisterMadeClass(SDecoration::kBaseParts, -1, RUNTIME_CLASS(SDecoration));
        SMaterials::RegisterFamily(SDecoration::kBaseParts, RUNTIME_CLASS(SDecoration));
    }
};
const DecorationClass s_class;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
bool SamePlan(const GPoint3d& a, const GPoint3d& b) { return std::fabs(a.x - b.x) <= kTol && std::fabs(a.y - b.y) <= kTol; }
}  // namespace

SDecoration::SDecoration() {
    m_Frame.SetLoop(true);
    m_ViewObject.m_baseParts = kBaseParts;
}

// ---- record ----

void SDecoration::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<DWORD>(m_nEditMode);
        m_Frame.Serialize(ar, 0);
        ar.WriteCount(static_cast<DWORD_PTR>(m_Levels.GetSize()));
        for (INT_PTR k = 0; k < m_Levels.GetSize(); ++k) {
            m_Levels[k].Serialize(ar, 0);
            m_Slopes[k].Serialize(ar, 0);
            ar << static_cast<DWORD>(m_SlopeTypes[k]);
        }
        return;
    }
    DWORD version = 0, mode = 0;
    ar >> version;
    // A newer writer's record is read with the current layout.
    ar >> mode;
    LFrame2d frame;
    LPoints3d levels, slopes;
    SArray<int> types;
    if (version >= 13) {
        frame.Serialize(ar, 0);
        const DWORD_PTR n = ar.ReadCount();
        ar.CheckCount(n, 2 * 28 + 4);
        for (DWORD_PTR k = 0; k < n; ++k) {
            LPoint3d a, b;
            DWORD type = 0;
            a.Serialize(ar, 0);
            b.Serialize(ar, 0);
            ar >> type;
            levels.Add(a);
            slopes.Add(b);
            types.Add(static_cast<int>(type));
        }
    } else {
        frame.SerializeOld(ar, version >= 11 ? 1 : 0);
        int32_t m = 0;
        ar >> m;
        const ULONGLONG count = m < 0 ? 0 : static_cast<ULONGLONG>(m) + 1;
        if (m >= 0) ar.CheckCount(count, version == 12 ? 2 * 28 : 12);
        for (ULONGLONG k = 0; k < count; ++k) {
            LPoint3d a, b;
            if (version == 12) {
                a.SerializeOld(ar);
                b.SerializeOld(ar);
            } else {
                LHeight h;
                h.SerializeOld(ar);
                a = LPoint3d(0.0, 0.0, h.value, static_cast<int>(h.id));
                b = a;
            }
            levels.Add(a);
            slopes.Add(b);
            types.Add(kStraightSlope);
        }
        if (version < 12) m_dwFixPointID = 0;
    }
    m_nEditMode = static_cast<int>(mode);
    m_Frame = frame;
    m_Levels = levels;
    m_Slopes = slopes;
    m_SlopeTypes = types;
    m_nLevel = 0;
}

// ---- copies ----

void SDecoration::CopyFields(const SDecoration& o) {
    m_nEditMode = o.m_nEditMode;
    m_Frame = o.m_Frame;
    m_Levels = o.m_Levels;
    m_Slopes = o.m_Slopes;
    m_SlopeTypes = o.m_SlopeTypes;
    m_ViewObject = o.m_ViewObject;
}

SDecoration& SDecoration::operator=(const SDecoration& o) {
    if (this == &o) return *this;
    SMaterial::operator=(static_cast<const SMaterial&>(o));
    CopyFields(o);
    m_nLevel = o.m_nLevel;
    return *this;
}

SMaterial& SDecoration::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* d = dynamic_cast<const SDecoration*>(&o)) CopyFields(*d);
    return SMaterial::operator=(o);
}

// ---- schedule ----

const kivDecorationList* SDecoration::GetDecorationData() const {
    const SList* list = List();
    return list ? list->m_Decoration.GetList(m_dwListID) : nullptr;
}

CStringW SDecoration::GetListName(DWORD listID) const {
    const SList* list = List();
    return list ? list->m_Decoration.GetName(listID) : CStringW();
}

CStringW SDecoration::GetListSize(DWORD listID) const {
    const SList* list = List();
    const kivDecorationList* row = list ? list->m_Decoration.GetList(listID) : nullptr;
    if (!row) return CStringW();
    if (row->GetLayerSize() < 2) return CStringW(u"CH:-");
    char buf[64];
    std::snprintf(buf, sizeof buf, "CH:%.0f", row->GetLayerHeight(0));
    return CStringW::FromUtf8(buf);
}

SArray<DWORD> SDecoration::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List()) list->m_Decoration.GetListIDs(ids);
    return ids;
}

bool SDecoration::CancelDeleteList() {
    SList* list = List();
    if (!list || !list->m_Decoration.IsDelete(m_dwListID)) return false;
    list->m_Decoration.CancelDelete(m_dwListID);
    return true;
}

bool SDecoration::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const SList* list = List();
    return list && list->m_Decoration.IsUpdate(m_dwListID);
}

bool SDecoration::IsMaking() const {
    if (m_dwListID == kNone) return false;
    return GetListIDs().Find(m_dwListID) != morv::kNotFound;
}

int SDecoration::GetLayerSize() const {
    const kivDecorationList* row = GetDecorationData();
    return row ? row->GetLayerSize() : 0;
}

double SDecoration::GetLayerHeight(int i) const {
    const kivDecorationList* row = GetDecorationData();
    const SList* list = List();
    if (!row || !list || i < 0 || i >= row->GetLayerSize() || i >= GetLevelCount()) return 0.0;
    return GetLevelPoint(i).z - list->m_Floor.GetBottom(m_dwFloorID);
}

// ---- levels ----

GPoint3d SDecoration::GetLevelPoint(int k) const { return m_Levels[k].ToGlobal(GetBase()); }
GPoint3d SDecoration::GetSlopePoint(int k) const { return m_Slopes[k].ToGlobal(GetBase()); }

SDecoration::Surface SDecoration::LevelSurface(int k) const {
    Surface s;
    s.a = GetLevelPoint(k);
    s.b = GetSlopePoint(k);
    s.type = m_SlopeTypes[k];
    return s;
}

bool SDecoration::Surface::Height(const GPoint2d& p, double& z) const {
    const double L = std::hypot(b.x - a.x, b.y - a.y);
    const double dz = b.z - a.z;
    if (L <= 1e-12 || std::fabs(dz) <= 1e-12) {
        z = a.z;
        return true;
    }
    const double d = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / L;
    if (type == kArcSlope) {
        const double R = (L * L + dz * dz) / (2.0 * std::fabs(dz));
        if (std::fabs(d) > R) return false;
        z = a.z + (dz > 0.0 ? 1.0 : -1.0) * (R - std::sqrt(R * R - d * d));
        return true;
    }
    // Straight, and any other type taken as straight.
    z = a.z + dz * d / L;
    return true;
}

bool SDecoration::LevelHeight(int k, const GPoint2d& p, double& z) const {
    if (k < 0 || k >= GetLevelCount()) return false;
    return LevelSurface(k).Height(p, z);
}

SRectangle SDecoration::GetFrameRect() const {
    SRectangle r;
    m_Frame.GetRect(r, GetBase());
    return r;
}

void SDecoration::SetupHeights(double top) {
    const kivDecorationList* row = GetDecorationData();
    const SList* list = List();
    if (!row || !list) return;
    const int n = row->GetLayerSize();
    if (GetLevelCount() == n + 1) return;
    const GBase base = GetBase();
    const double bottom = list->m_Floor.GetBottom(m_dwFloorID);
    const SRectangle R = GetFrameRect();
    const GPoint2d c = R[8];
    const GVector2d dir(R.GetAngle());
    const GPoint2d w(0.25 * R.Height() * dir.x, 0.25 * R.Height() * dir.y);
    m_Levels.SetSize(n + 1);
    m_Slopes.SetSize(n + 1);
    m_SlopeTypes.SetSize(n + 1);
    for (int k = 0; k <= n; ++k) {
        const double z = k < n ? bottom + row->GetLayerHeight(k) : top;
        const DWORD id = k < n ? 0u : 1u;
        m_Levels[k].GlobalTo(GPoint3d(c.x, c.y, z), base, id);
        m_Slopes[k].GlobalTo(GPoint3d(c.x + w.x, c.y + w.y, z), base, id);
        m_SlopeTypes[k] = kStraightSlope;
    }
    m_nLevel = 0;
    if (m_dwFixPointID != kNone && m_dwFixPointID >= kLevelPoint && m_dwFixPointID < 0x1000000u)
        m_dwFixPointID = kLevelPoint;
    SetUpdate(true);
}

bool SDecoration::SetDefaultHeight() {
    const kivDecorationList* row = GetDecorationData();
    const SList* list = List();
    if (!row || !list) return false;
    const GBase base = GetBase();
    const double bottom = list->m_Floor.GetBottom(m_dwFloorID);
    for (int k = 0; k < row->GetLayerSize() && k < GetLevelCount(); ++k) {
        const double z = bottom + row->GetLayerHeight(k);
        GPoint3d a = GetLevelPoint(k), b = GetSlopePoint(k);
        a.z = b.z = z;
        m_Levels[k].GlobalTo(a, base);
        m_Slopes[k].GlobalTo(b, base);
        m_SlopeTypes[k] = kStraightSlope;
    }
    SetUpdate(true);
    return true;
}

bool SDecoration::SetLayerHeight(int i, double h) {
    const kivDecorationList* row = GetDecorationData();
    const SList* list = List();
    if (!row || !list || i < 0 || i >= row->GetLayerSize() || i >= GetLevelCount()) return false;
    GPoint3d target = GetLevelPoint(i);
    target.z = list->m_Floor.GetBottom(m_dwFloorID) + h;
    MovePoint(kLevelPoint + static_cast<DWORD>(i), target, false);
    const GPoint3d now = GetLevelPoint(i);
    return std::fabs(now.x - target.x) <= kTol && std::fabs(now.y - target.y) <= kTol &&
           std::fabs(now.z - target.z) <= kTol;
}

// ---- handles ----

SArray<DWORD> SDecoration::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool plan = mode == 0 || mode == 3;
    if (kind == kPoint || kind == kAllKinds) {
        if (plan) {
            if (m_nEditMode == kRectangleMode)
                kit::AddRangeIDs(ids, kRectHandle, 8);
            else
                kit::AddVertexIDs(ids, m_Frame);
        }
        for (int k = 0; k < GetLevelCount(); ++k) {
            ids.Add(kLevelPoint + static_cast<DWORD>(k));
            ids.Add(kSlopePoint + static_cast<DWORD>(k));
        }
    }
    if ((kind == kLine || kind == kAllKinds) && plan) kit::AddLineIDs(ids, m_Frame.GetSize());
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    if (kind == kText || kind == kAllKinds) ids.Add(kit::kTextHandle);
    return ids;
}

SArray<DWORD> SDecoration::MovePointIDs() const {
    SArray<DWORD> ids;
    for (int i = 0; i < m_Frame.GetSize(); ++i) {
        ids.Add(2u * static_cast<DWORD>(i));
        if (m_Frame.IsCircle(i)) ids.Add(2u * static_cast<DWORD>(i) + 1u);
    }
    for (int k = 0; k < GetLevelCount(); ++k) {
        ids.Add(kLevelPoint + static_cast<DWORD>(k));
        ids.Add(kSlopePoint + static_cast<DWORD>(k));
    }
    return ids;
}

SArray<DWORD> SDecoration::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    const bool line = IsLineID(id) && index < kRectHandle;
    const bool arc = line && static_cast<int>(index) < m_Frame.GetSize() && m_Frame.IsCircle(static_cast<int>(index));
    if (line) ids.Add(kit::kMenuLine);
    if (IsPointID(id) && index < kRectHandle && index % 2 == 0) ids.Add(kit::kMenuVertex);
    if (line) ids.Add(kit::kMenuAddPoint);
    if (arc) {
        ids.Add(kit::kMenuArc);
        ids.Add(kit::kMenuArcRatio);
    }
    ids.Add(kit::kMenuCancel);
    if (IsPointID(id) && index >= kLevelPoint && index < kSlopePoint) {
        ids.Add(32842);
        ids.Add(32843);
    }
    return ids;
}

DWORD SDecoration::GetParentPointID(DWORD id) const {
    if (!IsPointID(id)) return kNone;
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    if (index >= kSlopePoint) {
        const int k = static_cast<int>(index - kSlopePoint);
        return k < GetLevelCount() ? m_Slopes[k].id : kNone;
    }
    if (index >= kLevelPoint) {
        const int k = static_cast<int>(index - kLevelPoint);
        return k < GetLevelCount() ? m_Levels[k].id : kNone;
    }
    if (index >= kRectHandle) return kNone;
    const int i = static_cast<int>(index / 2);
    if (i >= m_Frame.GetSize()) return kNone;
    if (index % 2 == 0) return m_Frame.Point(i).id;
    return m_Frame.IsCircle(i) ? m_Frame.Circle(i).pass.id : kNone;
}

GPoint3d SDecoration::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    if (index >= kSlopePoint) {
        const int k = static_cast<int>(index - kSlopePoint);
        return k < GetLevelCount() ? GetSlopePoint(k) : GPoint3d();
    }
    if (index >= kLevelPoint) {
        const int k = static_cast<int>(index - kLevelPoint);
        return k < GetLevelCount() ? GetLevelPoint(k) : GPoint3d();
    }
    const GBase base = GetBase();
    GPoint2d q;
    if (index >= kRectHandle) {
        const int h = static_cast<int>(index - kRectHandle);
        if (h >= 8) return GPoint3d();
        q = GetFrameRect()[h];
    } else {
        const int i = static_cast<int>(index / 2);
        if (i >= m_Frame.GetSize()) return GPoint3d();
        if (index % 2 == 0)
            q = m_Frame.GetPoint(i, base);
        else if (m_Frame.IsCircle(i))
            q = m_Frame.GetPassPoint(i, base);
        else
            return GPoint3d();
    }
    double z = 0.0;
    if (GetLevelCount() > 0) {
        Surface s = LevelSurface(0);
        s.type = kStraightSlope;
        s.Height(q, z);
    }
    return GPoint3d(q.x, q.y, z);
}

GFrame3d SDecoration::GetLine(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i < static_cast<int>(kRectHandle) && i < m_Frame.GetSize()) return m_Frame.GetLine(i, GetBase());
    GFrame3d f;
    f.SetLoop(false);
    return f;
}

CStringW SDecoration::GetText(DWORD) const {
    const SList* list = List();
    return list ? list->m_Decoration.GetName(m_dwListID) : CStringW();
}

CRect SDecoration::GetTextRect(DWORD id, const SView& view) const {
    if (view.GetViewType() != 0) return CRect(0, 0, 0, 0);
    SRect2d r;
    m_Frame.GetRect(r, GetBase());
    const GPoint2d c = r.CenterPoint();
    return view.GetTextRect(GPoint3d(c.x, c.y, 0.0), GetText(id));
}

double SDecoration::GetTopHeight() const { return GetLevelCount() > 0 ? GetLevelPoint(GetLevelCount() - 1).z : 0.0; }
double SDecoration::GetBottomHeight() const { return GetLevelCount() > 0 ? GetLevelPoint(0).z : 0.0; }

int SDecoration::GetSlopeType() const {
    return m_nLevel >= 0 && m_nLevel < GetLevelCount() ? m_SlopeTypes[m_nLevel] : 0;
}

SRadian SDecoration::GetSlopeAngle() const {
    if (m_nLevel < 0 || m_nLevel >= GetLevelCount()) return SRadian();
    const GPoint3d a = GetLevelPoint(m_nLevel), b = GetSlopePoint(m_nLevel);
    SRadian r;
    r.Setup(b.x - a.x, b.y - a.y, true);
    return r;
}

double SDecoration::GetSlopeValue() const {
    if (m_nLevel < 0 || m_nLevel >= GetLevelCount()) return 0.0;
    const GPoint3d a = GetLevelPoint(m_nLevel), b = GetSlopePoint(m_nLevel);
    const double L = std::hypot(b.x - a.x, b.y - a.y), dz = b.z - a.z;
    switch (m_SlopeTypes[m_nLevel]) {
        case kStraightSlope: return L > 0.0 ? std::fabs(dz) / L : 0.0;
        case kArcSlope: return std::fabs(dz) > 0.0 ? (dz * dz + L * L) / (2.0 * std::fabs(dz)) : 0.0;
        default: return L;
    }
}

double SDecoration::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i >= static_cast<int>(kRectHandle) || i >= m_Frame.GetSize() || !m_Frame.IsCircle(i)) return 0.0;
    return m_Frame.Circle(i, GetBase()).radius;
}

double SDecoration::GetRatio(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i >= static_cast<int>(kRectHandle) || i >= m_Frame.GetSize() || !m_Frame.IsCircle(i)) return 0.0;
    return m_Frame.GetRatio(i);
}

int SDecoration::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    const GBase base = GetBase();
    const int n = m_Frame.GetSize();
    if (index >= kLevelPoint) {
        const int k = static_cast<int>(index >= kSlopePoint ? index - kSlopePoint : index - kLevelPoint);
        if (k < GetLevelCount()) points.Add(Plan(GetLevelPoint(k)));
    } else if (index >= kRectHandle) {
        const int h = static_cast<int>(index - kRectHandle);
        if (h < 4) points.Add(GetFrameRect()[3 - h]);
    } else if (n > 0 && static_cast<int>(index / 2) < n) {
        const int i = static_cast<int>(index / 2);
        if (index % 2 == 0) {
            points.Add(m_Frame.GetPoint((i - 1 + n) % n, base));
            points.Add(m_Frame.GetPoint((i + 1) % n, base));
        } else if (m_Frame.IsCircle(i)) {
            points.Add(m_Frame.GetPoint(i, base));
            points.Add(m_Frame.GetPoint((i + 1) % n, base));
            points.Add(m_Frame.GetCenter(i, base));
        }
    }
    return static_cast<int>(points.GetSize());
}

// ---- creation and settings ----

DWORD SDecoration::New(const GPoint3d& p) {
    if (!GetDecorationData()) return kNone;
    SetLid(false);
    SetBottom(false);
    SetSide(false);
    SetConcrete(false);
    m_nEditMode = kRectangleMode;
    const GBase base = GetBase();
    const SRadian a = m_Angle + base.angle;
    const GVector2d u(a, false), v(a, true);
    const GPoint2d o = Plan(p);
    GPoints2d pts;
    pts.Add(o);
    pts.Add(o + u * 6000.0);
    pts.Add(o + u * 6000.0 + v * 6000.0);
    pts.Add(o + v * 6000.0);
    m_Frame.Setup(pts, a, true, base);
    m_Levels.RemoveAll();
    m_Slopes.RemoveAll();
    m_SlopeTypes.RemoveAll();
    SetupHeights(p.z);
    m_dwFixPointID = kRectHandle + 3;
    SetUpdate(true);
    return m_dwFixPointID;
}

bool SDecoration::SetListID(DWORD id) {
    const SList* list = List();
    if (!list || !list->m_Decoration.GetList(id)) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    if (GetLevelCount() > 0) SetupHeights(GetTopHeight());
    SetUpdate(true);
    return true;
}

bool SDecoration::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

bool SDecoration::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    m_Angle += kit::ParentBase(*this, oldParent).angle - kit::ParentBase(*this, newParent).angle;
    SetUpdate(true);
    return true;
}

bool SDecoration::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

bool SDecoration::SetText(DWORD, const CStringW&) {
    SetUpdate(true);
    return true;
}

bool SDecoration::SetEditMode(int mode) {
    m_nEditMode = mode;
    if (mode == kRectangleMode) m_dwFixPointID = kRectHandle;
    if (mode == kOutlineMode) m_dwFixPointID = 0;
    SetRedraw(true);
    return false;
}

bool SDecoration::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    const GBase base = GetBase();
    const SRadian before = m_Angle;
    m_Angle = angle - base.angle;
    m_Frame.SetAngle(angle, Plan(centre), base);
    const double turn = (m_Angle - before).GetRadian();
    const double c = std::cos(turn), s = std::sin(turn);
    for (LPoints3d* list : {&m_Levels, &m_Slopes})
        for (INT_PTR k = 0; k < list->GetSize(); ++k) {
            LPoint3d& l = (*list)[k];
            const GPoint3d g = l.ToGlobal(base);
            const double dx = g.x - centre.x, dy = g.y - centre.y;
            l.GlobalTo(GPoint3d(centre.x + c * dx - s * dy, centre.y + s * dx + c * dy, g.z), base);
        }
    SetUpdate(true);
    return true;
}

bool SDecoration::SetTopHeight(double h) {
    if (GetLevelCount() == 0) return true;
    const int k = GetLevelCount() - 1;
    GPoint3d p = GetLevelPoint(k);
    p.z = h;
    MovePoint(kLevelPoint + static_cast<DWORD>(k), p, false);
    return true;
}

bool SDecoration::SetBottomHeight(double h) {
    if (GetLevelCount() == 0) return true;
    GPoint3d p = GetLevelPoint(0);
    p.z = h;
    MovePoint(kLevelPoint, p, false);
    return true;
}

bool SDecoration::SetSlopeType(int type) {
    if (m_nLevel < 0 || m_nLevel >= GetLevelCount()) return true;
    m_SlopeTypes[m_nLevel] = type;
    SetUpdate(true);
    return true;
}

bool SDecoration::SetSlopeAngle(const SRadian& a) {
    if (m_nLevel < 0 || m_nLevel >= GetLevelCount()) return true;
    const GPoint3d A = GetLevelPoint(m_nLevel), B = GetSlopePoint(m_nLevel);
    const double L = std::hypot(B.x - A.x, B.y - A.y);
    const GVector2d dir(a);
    MovePoint(kSlopePoint + static_cast<DWORD>(m_nLevel), GPoint3d(A.x + L * dir.x, A.y + L * dir.y, B.z), false);
    return true;
}

bool SDecoration::SetSlopeValue(double v) {
    if (v < 0.0 || m_nLevel < 0 || m_nLevel >= GetLevelCount()) return false;
    const GPoint3d A = GetLevelPoint(m_nLevel), B = GetSlopePoint(m_nLevel);
    const double L = std::hypot(B.x - A.x, B.y - A.y);
    double rise = 0.0;
    if (m_SlopeTypes[m_nLevel] == kArcSlope) {
        if (L > v) return false;
        rise = v - std::sqrt(v * v - L * L);
    } else {
        rise = v * L;
    }
    MovePoint(kSlopePoint + static_cast<DWORD>(m_nLevel), GPoint3d(B.x, B.y, B.z > A.z ? A.z + rise : A.z - rise), false);
    return true;
}

// ---- outline edits ----

bool SDecoration::AddPoint(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (!IsLineID(id) || i >= static_cast<int>(kRectHandle) || i >= m_Frame.GetSize()) return false;
    m_nEditMode = kOutlineMode;
    const int k = m_Frame.InsertAt(i, Plan(p), GetBase(), true);
    if (k < 0 || k >= m_Frame.GetSize()) return false;
    m_dwFixPointID = 2u * static_cast<DWORD>(k);
    SetUpdate(true);
    return true;
}

bool SDecoration::RemovePoint(DWORD id, const GPoint3d&) {
    const int index = IDtoIndex(id);
    if (!IsPointID(id) || index >= static_cast<int>(kRectHandle) || index % 2 != 0) return false;
    if (m_Frame.GetSize() < 3 || index / 2 >= m_Frame.GetSize()) return false;
    m_Frame.RemoveAt(index / 2, GetBase());
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

bool SDecoration::SetCurve(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (!IsLineID(id) || i >= m_Frame.GetSize()) return false;
    if (m_Frame.IsCircle(i)) {
        m_Frame.RemoveCircle(i);
        m_dwFixPointID = 0;
    } else {
        m_nEditMode = kOutlineMode;
        m_Frame.InsertCircle(i, Plan(p), GetBase());
        m_dwFixPointID = 2u * static_cast<DWORD>(i) + 1u;
    }
    SetUpdate(true);
    return true;
}

bool SDecoration::SetRadius(DWORD id, double r) {
    const int i = IDtoIndex(id);
    if (i >= static_cast<int>(kRectHandle) || i >= m_Frame.GetSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRadius(i, r, GetBase());
    SetUpdate(true);
    return true;
}

bool SDecoration::SetRatio(DWORD id, double r) {
    const int i = IDtoIndex(id);
    if (i >= static_cast<int>(kRectHandle) || i >= m_Frame.GetSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRatio(i, r, GetBase());
    SetUpdate(true);
    return true;
}

// ---- selection and moves ----

DWORD SDecoration::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    if (flag && RemovePoint(id, p)) return kNone;
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    if (index >= kLevelPoint) m_nLevel = static_cast<int>(index >= kSlopePoint ? index - kSlopePoint : index - kLevelPoint);
    m_dwFixPointID = id;
    return id;
}

DWORD SDecoration::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (flag && static_cast<DWORD>(IDtoIndex(id)) < kRectHandle && AddPoint(id, p)) return m_dwFixPointID;
    return kit::kElementHandle;
}

bool SDecoration::MoveLevel(int k, const GPoint3d& a, const GPoint3d& b) {
    Surface moved;
    moved.a = a;
    moved.b = b;
    moved.type = m_SlopeTypes[k];
    const SRectangle R = GetFrameRect();
    for (int h = 0; h < 8; ++h) {
        const GPoint2d q = R[h];
        double z = 0.0;
        if (!moved.Height(q, z)) return false;
        if (k + 1 < GetLevelCount()) {
            double above = 0.0;
            if (LevelSurface(k + 1).Height(q, above) && above < z - kTol) return false;
        }
        if (k > 0) {
            double below = 0.0;
            if (LevelSurface(k - 1).Height(q, below) && z < below - kTol) return false;
        }
    }
    const GBase base = GetBase();
    m_Levels[k].GlobalTo(a, base);
    m_Slopes[k].GlobalTo(b, base);
    SetUpdate(true);
    return true;
}

DWORD SDecoration::MovePoint(DWORD id, const GPoint3d& p, bool) {
    if (!IsPointID(id)) return id;
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    const GBase base = GetBase();
    if (index < kRectHandle) {
        const int i = static_cast<int>(index / 2);
        if (i >= m_Frame.GetSize()) return id;
        if (index % 2 == 0) {
            m_Frame.SetPoint(i, Plan(p), base);
        } else {
            if (!m_Frame.IsCircle(i)) return id;
            m_Frame.SetPassPoint(i, Plan(p), base);
        }
        SetUpdate(true);
    } else if (index < kRectHandle + 8) {
        const SRectangle old = GetFrameRect();
        SRectangle r = old;
        r.Setup(static_cast<int>(index - kRectHandle), Plan(p));
        if (!(r.Width() >= kTol && r.Height() >= kTol)) return id;
        m_Frame.SetRect(r, base);
        const GVector2d u = old.GetVX(), v = old.GetVY();
        const double sx = old.Width() > 0.0 ? r.Width() / old.Width() : 1.0;
        const double sy = old.Height() > 0.0 ? r.Height() / old.Height() : 1.0;
        const GPoint2d o = old[0], no = r[0];
        for (LPoints3d* list : {&m_Levels, &m_Slopes})
            for (INT_PTR k = 0; k < list->GetSize(); ++k) {
                LPoint3d& l = (*list)[k];
                const GPoint3d g = l.ToGlobal(base);
                const double du = (g.x - o.x) * u.x + (g.y - o.y) * u.y;
                const double dv = (g.x - o.x) * v.x + (g.y - o.y) * v.y;
                const GPoint2d q = no + u * (sx * du) + v * (sy * dv);
                l.GlobalTo(GPoint3d(q.x, q.y, g.z), base);
            }
        SetUpdate(true);
    } else if (index >= kLevelPoint && index < kSlopePoint) {
        const int k = static_cast<int>(index - kLevelPoint);
        if (k >= GetLevelCount()) return id;
        const GPoint3d A = GetLevelPoint(k), B = GetSlopePoint(k);
        MoveLevel(k, p, B + (p - A));
    } else if (index >= kSlopePoint) {
        const int k = static_cast<int>(index - kSlopePoint);
        if (k >= GetLevelCount()) return id;
        const GPoint3d A = GetLevelPoint(k);
        if (SamePlan(p, A)) return id;
        MoveLevel(k, A, p);
    }
    return id;
}

DWORD SDecoration::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    const GBase base = GetBase();
    m_Frame.MoveBy(GPoint2d(d.x, d.y), base);
    for (LPoints3d* list : {&m_Levels, &m_Slopes})
        for (INT_PTR k = 0; k < list->GetSize(); ++k) (*list)[k].MoveBy(d, base);
    SetUpdate(true);
    return id;
}

void SDecoration::Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& vec) {
    const auto* src = dynamic_cast<const SDecoration*>(&source);
    if (!src) return;
    const GBase base = GetBase();
    const GPoint3d e(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
    GVector3d n(e.y * vec.z - e.z * vec.y, e.z * vec.x - e.x * vec.z, e.x * vec.y - e.y * vec.x);
    SRadian angle;
    angle.SetAngle(2.0 * std::atan2(n.y, n.x) * 180.0 / M_PI);
    angle = angle - m_Angle;
    m_Frame = src->m_Frame;
    m_Frame.MirrorBy(Plan(p1), Plan(p2), base);
    m_Frame.ChangeAngle(angle);
    m_Angle = angle;
    m_nEditMode = src->m_nEditMode;
    m_SlopeTypes = src->m_SlopeTypes;
    m_Levels = src->m_Levels;
    m_Slopes = src->m_Slopes;
    for (LPoints3d* list : {&m_Levels, &m_Slopes})
        for (INT_PTR k = 0; k < list->GetSize(); ++k) (*list)[k].MirrorBy(n, p1, base);
    if (m_nEditMode == kRectangleMode) {
        const GPoint3d fix = src->GetPoint(src->GetFixPointID());
        GPoint3d mirrored = fix;
        const double len2 = n.x * n.x + n.y * n.y + n.z * n.z;
        if (len2 > 0.0) {
            const double t = ((fix.x - p1.x) * n.x + (fix.y - p1.y) * n.y + (fix.z - p1.z) * n.z) / len2;
            mirrored = GPoint3d(fix.x - 2 * t * n.x, fix.y - 2 * t * n.y, fix.z - 2 * t * n.z);
        }
        const SArray<DWORD> ids = GetIDs(3, 0);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const GPoint3d q = GetPoint(ids[i]);
            if (std::fabs(q.x - mirrored.x) <= kTol && std::fabs(q.y - mirrored.y) <= kTol &&
                std::fabs(q.z - mirrored.z) <= kTol) {
                m_dwFixPointID = ids[i];
                break;
            }
        }
    }
    SetUpdate(true);
}

void SDecoration::PostUpdate() {
    SMaterial::PostUpdate();
    const GBase base = GetBase();
    SRectangle R = GetFrameRect();
    const GPoint2d c = R[8];
    const GVector2d dir(R.GetAngle());
    const GPoint2d w(0.25 * R.Height() * dir.x, 0.25 * R.Height() * dir.y);
    for (int k = GetLevelCount() - 1; k >= 0; --k) {
        if (m_Slopes[k].id != kNoBaseID) continue;
        const GPoint3d a = GetLevelPoint(k);
        m_Levels[k].GlobalTo(GPoint3d(c.x, c.y, a.z), base);
        m_Slopes[k].GlobalTo(GPoint3d(c.x + w.x, c.y + w.y, a.z), base, m_Levels[k].id);
    }
    if (GetLevelCount() > 0) SetupHeights(GetTopHeight());
}
