#include "material/earthwork/site.h"

#include <algorithm>
#include <cmath>

#include "material/earthwork/outline.h"
#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/kit/pickids.h"
#include "material/kit/texteditor.h"
#include "material/lists/list.h"
#include "morv/calc.h"
#include "morv/numbers.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SSite, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
}  // namespace

SSite::SSite() { m_Frame.SetLoop(true); }

// ---- record ----

void SSite::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(kRecordVersion) << static_cast<int32_t>(m_nEditMode);
        m_Frame.Serialize(ar, 0);
        m_Level.Serialize(ar, 0);
        ar.WriteCount(static_cast<DWORD_PTR>(m_Heights.GetSize()));
        for (INT_PTR i = 0; i < m_Heights.GetSize(); ++i) ar << m_Heights[i];
        return;
    }
    int32_t version = 0, mode = 0;
    ar >> version >> mode;
    m_nEditMode = mode;
    if (version >= static_cast<int32_t>(kRecordVersion)) {
        m_Frame.Serialize(ar, 0);
        m_Level.Serialize(ar, 0);
        const DWORD_PTR count = ar.ReadCount();
        ar.CheckCount(count, sizeof(double));
        m_Heights.SetSize(static_cast<INT_PTR>(count));
        for (INT_PTR i = 0; i < m_Heights.GetSize(); ++i) ar >> m_Heights[i];
        return;
    }
    // The older form stored a sheathing switch per side; the sheathed sides
    // reach from the excavation ground level down to the floor's bottom.
    m_Frame.SerializeOld(ar, 1);
    int32_t sides = 0;
    ar >> sides;
    if (sides < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(sides), 4);
    const SList* list = List();
    const double gl = list ? list->m_Floor.GetExcavationGL(m_dwFloorID) : 0.0;
    const double bottom = list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
    m_Level.GlobalTo(gl, GetBase(), 1);
    m_Heights.SetSize(sides);
    for (int k = 0; k < sides; ++k) {
        int32_t on = 0;
        ar >> on;
        m_Heights[k] = (on & 1) ? std::fmax(gl - bottom, 0.0) : 0.0;
    }
}

SMaterial& SSite::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* s = dynamic_cast<const SSite*>(&o)) {
        m_nEditMode = s->m_nEditMode;
        m_Frame = s->m_Frame;
        m_Level = s->m_Level;
        m_Heights.Copy(s->m_Heights);
    }
    return SMaterial::operator=(o);
}

// ---- own ----

double SSite::HeightOf(int k) const { return k >= 0 && k < m_Heights.GetSize() ? m_Heights[k] : 0.0; }

double SSite::GetSheathingSpace() const {
    const GFrame2d g = m_Frame.ToGlobal(GetBase());
    const int n = g.GetSize();
    if (n == 0) return 0.0;
    const int sides = g.IsLoop() ? n : n - 1;
    double area = 0.0;
    for (int k = 0; k < sides; ++k) area += g.GetLineLength(k) * HeightOf(k);
    return area;
}

void SSite::MakeSiteObject(SObject* solid, double top, double bottom) const {
    if (!solid) return;
    solid->RemoveAll();
    solid->m_baseParts = static_cast<BYTE>(kBaseParts);
    solid->m_floorID = m_dwFloorID;
    const GFrame2d g = m_Frame.ToGlobal(GetBase());
    const SFaceData side(kFaceSide, false, 0, 0, 0);
    GPoints3d topRing, bottomRing;
    for (int k = 0; k < g.GetLineSize(); ++k) {
        const GPoints2d pts = g.Transform(k);
        for (INT_PTR j = 1; j < pts.GetSize(); ++j) {
            const GPoint2d a = pts[j - 1], b = pts[j];
            GPoints3d face;
            face.Add(GPoint3d(a.x, a.y, top));
            face.Add(GPoint3d(a.x, a.y, bottom));
            face.Add(GPoint3d(b.x, b.y, bottom));
            face.Add(GPoint3d(b.x, b.y, top));
            solid->AddFace(face, side);
            topRing.Add(GPoint3d(b.x, b.y, top));
            bottomRing.Add(GPoint3d(b.x, b.y, bottom));
        }
    }
    solid->AddFace(topRing, SFaceData(kFaceLid, false, 0, 0, 0));
    solid->AddFace(bottomRing, SFaceData(kFaceBottom, false, 0, 0, 0));
    solid->Setup();
}

// ---- floor and state ----

int SSite::FloorType(DWORD floor) const {
    const SList* list = List();
    if (floor == kNone || !list || !list->m_Floor[floor]) return -1;
    return list->m_Floor.GetType(floor);
}

bool SSite::SetFloorID(DWORD id) {
    if (FloorType(id) <= 0 || !SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

bool SSite::IsMaking() const {
    if (FloorType(m_dwFloorID) <= 0 || !m_pMaterials) return false;
    return m_pMaterials->GetIDs(kBaseParts, m_dwFloorID).GetSize() == 0;
}

bool SSite::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent), to = kit::ParentBase(*this, newParent);
    m_Frame.ChangeBase(from, to);
    m_Angle += from.angle - to.angle;
    SetUpdate(true);
    return true;
}

bool SSite::SetParentPointID(DWORD id, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(id, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

// ---- geometry and texts ----

double SSite::GetSiteLevel() const { return m_Level.ToGlobal(GetBase()); }

GPoint3d SSite::GetPoint(DWORD id) const {
    const int index = IDtoIndex(id);
    const GBase base = GetBase();
    if (index >= static_cast<int>(kLevelHandle)) {
        const GPoint2d c = earthwork::OutlineRect(m_Frame, base)[8];
        return GPoint3d(c.x, c.y, GetSiteLevel());
    }
    GPoint2d p;
    if (!earthwork::OutlinePoint(m_Frame, base, index, p)) return GPoint3d();
    return GPoint3d(p.x, p.y, 0.0);
}

GFrame3d SSite::GetLine(DWORD id) const {
    const int k = IDtoIndex(id);
    if (k >= m_Frame.GetLineSize()) return GFrame3d();
    return m_Frame.GetLine(k, GetBase());
}

double SSite::GetRadius(DWORD id) const {
    const int k = IDtoIndex(id);
    return k < m_Frame.GetLineSize() && m_Frame.IsCircle(k) ? m_Frame.GetRadius(k) : 0.0;
}

double SSite::GetRatio(DWORD id) const {
    const int k = IDtoIndex(id);
    return k < m_Frame.GetLineSize() && m_Frame.IsCircle(k) ? m_Frame.GetRatio(k) : 0.0;
}

int SSite::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    earthwork::AddOutlineFixPoints(points, m_Frame, GetBase(), IDtoIndex(id));
    return static_cast<int>(points.GetSize());
}

CStringW SSite::FormatHeight(int k) const { return FormatFloatW(HeightOf(k), 2, true, true); }

CStringW SSite::GetText(DWORD id) const {
    const int k = IDtoIndex(id);
    if (k >= m_Heights.GetSize()) return CStringW();
    return FormatHeight(k);
}

GPoint2d SSite::LabelPosition(const GFrame2d& g, int k, double scale) const {
    const GPoint2d mid = g.GetPosition(k, g.GetLineLength(k) / 2.0);
    const GVector2d r = g.GetPerpendicular(k, mid);
    return mid + r * (30.0 / scale);
}

bool SSite::SetText(DWORD id, const CStringW& text) {
    const int k = IDtoIndex(id);
    if (k >= m_Heights.GetSize()) return false;
    double value = 0.0;
    SCalculater calc{CString(text)};
    if (!calc.Answer(value) || value < 0.0) return false;
    if (value == m_Heights[k]) return true;
    m_Heights[k] = value;
    SetUpdate(true);
    return true;
}

bool SSite::SetTopHeight(double z) {
    if (z == GetSiteLevel()) return false;
    m_Level.GlobalTo(z, GetBase());
    SetUpdate(true);
    return true;
}

bool SSite::SetAngle(const SRadian& a, const GPoint3d& c) {
    const GBase base = GetBase();
    m_Angle = a - base.angle;
    m_Frame.SetAngle(a, Plan(c), base);
    SetUpdate(true);
    return true;
}

// ---- handles ----

SArray<DWORD> SSite::GetIDs(int first, int kind) const {
    SArray<DWORD> ids;
    const bool outline = first == 0 || first == 3;
    const int n = m_Frame.GetSize();
    if ((kind == kPoint || kind == kAllKinds) && outline) earthwork::AddOutlineHandleIDs(ids, m_Frame, m_nEditMode);
    if ((kind == kLine || kind == kAllKinds) && outline) kit::AddLineIDs(ids, n);
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    if ((kind == kText || kind == kAllKinds) && outline) kit::AddLineIDs(ids, n, kit::kTextHandle);
    return ids;
}

SArray<DWORD> SSite::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    const int index = IDtoIndex(id);
    if (IsPointID(id) && index < static_cast<int>(kRectHandle) && index % 2 == 0) ids.Add(kit::kMenuVertex);
    if (IsLineID(id)) {
        ids.Add(kit::kMenuLine);
        ids.Add(kit::kMenuAddPoint);
        if (index < m_Frame.GetLineSize() && m_Frame.IsCircle(index)) {
            ids.Add(kit::kMenuArc);
            ids.Add(kit::kMenuArcRatio);
        }
    }
    ids.Add(kit::kMenuCancel);
    return ids;
}

// ---- editing ----

DWORD SSite::New(const GPoint3d& p) {
    const GBase base = GetBase();
    GVector2d dx, dy;
    const GPoint2d p0 = Plan(p);
    earthwork::MakeDefaultSquare(m_Frame, base, m_Angle + base.angle, p0, 1, dx, dy);
    m_nEditMode = kRectangleMode;
    const SList* list = List();
    m_Level.GlobalTo(list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0, base, 1);
    m_Heights.RemoveAll();
    for (int i = 0; i < 4; ++i) m_Heights.Add(0.0);
    m_dwFixPointID = kRectHandle + 3;
    return kRectHandle + 3;
}

bool SSite::AddPoint(DWORD id, const GPoint3d& p) {
    const int k = IDtoIndex(id);
    const int n = m_Frame.GetSize();
    if (k >= m_Frame.GetLineSize()) return false;
    const int added = m_Frame.InsertAt(k, Plan(p), GetBase(), true);
    if (added < 0 || added >= m_Frame.GetSize()) return false;
    m_nEditMode = kPolygonMode;
    m_dwFixPointID = MakePointID(2 * added);
    // Both halves of the split side keep its height.
    const double h = HeightOf(k);
    const INT_PTR at = std::min<INT_PTR>((k + 1) % n, m_Heights.GetSize());
    m_Heights.InsertAt(at, h);
    SetUpdate(true);
    return true;
}

bool SSite::RemovePoint(DWORD id, const GPoint3d&) {
    const int index = IDtoIndex(id);
    if (index >= static_cast<int>(kRectHandle) || m_Frame.GetSize() < 4 || index / 2 >= m_Frame.GetSize())
        return false;
    if (index / 2 < m_Heights.GetSize()) m_Heights.RemoveAt(index / 2);
    m_Frame.RemoveAt(index / 2, GetBase());
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

bool SSite::SetCurve(DWORD id, const GPoint3d& p) {
    const int k = IDtoIndex(id);
    const bool wasArc = k < m_Frame.GetLineSize() && m_Frame.IsCircle(k);
    if (!earthwork::ToggleOutlineArc(m_Frame, GetBase(), k, Plan(p), m_dwFixPointID)) return false;
    if (!wasArc) m_nEditMode = kPolygonMode;
    SetUpdate(true);
    return true;
}

bool SSite::SetRadius(DWORD id, double r) {
    const int k = IDtoIndex(id);
    if (k >= m_Frame.GetLineSize() || !m_Frame.IsCircle(k)) return false;
    m_Frame.SetRadius(k, r, GetBase());
    SetUpdate(true);
    return true;
}

bool SSite::SetRatio(DWORD id, double ratio) {
    const int k = IDtoIndex(id);
    if (k >= m_Frame.GetLineSize() || !m_Frame.IsCircle(k)) return false;
    m_Frame.SetRatio(k, ratio, GetBase());
    SetUpdate(true);
    return true;
}

bool SSite::SetEditMode(int mode) {
    m_nEditMode = mode;
    m_dwFixPointID = mode == kRectangleMode ? kRectHandle : 0;
    SetRedraw(true);
    return false;
}

void SSite::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

DWORD SSite::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const int index = IDtoIndex(id);
    if (flag && index < static_cast<int>(kRectHandle) && index % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SSite::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return kit::kElementHandle;
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SSite::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int index = IDtoIndex(id);
    const GBase base = GetBase();
    bool changed = false;
    if (index >= static_cast<int>(kLevelHandle)) {
        m_Level.GlobalTo(p.z, base);
        changed = true;
    } else if (index >= static_cast<int>(kRectHandle)) {
        changed = index <= static_cast<int>(kRectHandle) + 7 &&
                  earthwork::DragOutlineRect(m_Frame, base, index - static_cast<int>(kRectHandle), Plan(p));
    } else {
        changed = earthwork::MoveOutlinePoint(m_Frame, base, index, Plan(p));
    }
    if (changed) SetUpdate(true);
    return id;
}

DWORD SSite::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    m_Frame.MoveBy(Plan(d), GetBase());
    SetUpdate(true);
    return id;
}
