#include "material/earthwork/backfilling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "material/earthwork/outline.h"
#include "material/kit/pickids.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "platform/core/archive.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SBackFilling, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {
GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
POINT Device(const SView& view, const GPoint3d& p) {
    const GPoint2d d = view.GetPoint2d(p);
    return POINT{static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y))};
}
}  // namespace

SBackFilling::SBackFilling() { m_dwFlag = 0; }

CStringW SBackFilling::GetListName(DWORD) const { return CStringW(u"埋戻/盛土"); }

// ---- record ----

void SBackFilling::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(kRecordVersion) << static_cast<int32_t>(m_nEditMode);
        m_Frame.SerializeOld(ar, 1);
        m_Reference.SerializeOld(ar);
        m_Slope.SerializeOld(ar);
        return;
    }
    int32_t version = 0, mode = 0;
    ar >> version >> mode;
    m_nEditMode = mode;
    if (version >= 11) {
        m_Frame.Serialize(ar, 0);
        m_Reference.Serialize(ar, 0);
        m_Slope.Serialize(ar, 0);
    } else {
        m_Frame.SerializeOld(ar, 1);
        m_Reference.SerializeOld(ar);
        m_Slope.SerializeOld(ar);
    }
}

// ---- solids ----

void SBackFilling::GetLevelRange(double& zmin, double& zmax) const {
    const double gl = ExcavationGL();
    zmin = zmax = gl;
    const SRectangle r = earthwork::OutlineRect(m_Frame, GetBase());
    for (int c = 0; c < 4; ++c) {
        const double z = BottomHeightAt(r[c]);
        zmin = std::min(zmin, z);
        zmax = std::max(zmax, z);
    }
}

void SBackFilling::AddColumns(SObject* solid, bool cut, double zmin, double zmax) const {
    const GPoints2d pts = m_Frame.ToGlobal(GetBase()).Transform();
    const int m = static_cast<int>(pts.GetSize());
    if (m == 0) {
        solid->Setup();
        return;
    }
    // Cut: from the plane up to zmax; fill: from zmin up to the plane.
    auto column = [&](const GPoint2d& p, GPoint3d& up, GPoint3d& down) {
        const double z = BottomHeightAt(p);
        up = GPoint3d(p.x, p.y, cut ? zmax : z);
        down = GPoint3d(p.x, p.y, cut ? z : zmin);
    };
    GPoint3d prevUp, prevDown;
    column(pts[m - 1], prevUp, prevDown);
    const SFaceData side(kFaceSide, false, 0, 0, 0);
    GPoints3d top, bottom;
    for (int i = 0; i < m; ++i) {
        GPoint3d up, down;
        column(pts[i], up, down);
        GPoints3d face;
        face.Add(prevUp);
        face.Add(prevDown);
        face.Add(down);
        face.Add(up);
        solid->AddFace(face, side);
        top.Add(up);
        bottom.Add(down);
        prevUp = up;
        prevDown = down;
    }
    solid->AddFace(top, SFaceData(kFaceLid, false, 0, 0, 0));
    solid->AddFace(bottom, SFaceData(kFaceBottom, false, 0, 0, 0));
    solid->Setup();
}

void SBackFilling::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid || kind != kExcavationSolid) return;
    double zmin = 0.0, zmax = 0.0;
    GetLevelRange(zmin, zmax);
    if (zmin <= ExcavationGL() - 0.0001) AddColumns(solid, true, zmin, zmax);
}

void SBackFilling::MakeBackFillingObject(SObject* solid) const {
    if (!solid) return;
    solid->RemoveAll();
    solid->m_baseParts = static_cast<BYTE>(GetBaseParts());
    solid->m_parts = static_cast<BYTE>(m_nParts);
    solid->m_floorID = m_dwFloorID;
    solid->m_floorRank = List() ? List()->m_Floor.Ranking(m_dwFloorID) : -1;
    solid->m_term = IsBehind() ? 1 : 0;
    solid->m_elementID = m_dwMaterialID;
    double zmin = 0.0, zmax = 0.0;
    GetLevelRange(zmin, zmax);
    if (zmax >= ExcavationGL() + 0.0001) AddColumns(solid, false, zmin, zmax);
}

// ---- handles and editing ----

SArray<DWORD> SBackFilling::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    const int index = IDtoIndex(id);
    if (IsPointID(id) && index % 2 == 0) ids.Add(kit::kMenuVertex);
    if (IsLineID(id) && index < static_cast<int>(kReference)) {
        ids.Add(kit::kMenuLine);
        ids.Add(kit::kMenuAddPoint);
        if (index < m_Frame.GetLineSize() && m_Frame.IsCircle(index)) {
            ids.Add(kit::kMenuArc);
            ids.Add(kit::kMenuArcRatio);
        }
    }
    ids.Add(kit::kMenuCancel);
    ids.Add(32842);
    ids.Add(32843);
    return ids;
}

DWORD SBackFilling::New(const GPoint3d& p) {
    const GBase base = GetBase();
    GVector2d dx, dy;
    const GPoint2d p0 = Plan(p);
    earthwork::MakeDefaultSquare(m_Frame, base, m_Angle + base.angle, p0, 1, dx, dy);
    m_nEditMode = kRectangleMode;
    const GPoint2d ref = p0 + dx * 3000.0 + dy * 3000.0, slope = p0 + dx * 3000.0 + dy * 2000.0;
    m_Reference.GlobalTo(GPoint3d(ref.x, ref.y, p.z), base, 1);
    m_Slope.GlobalTo(GPoint3d(slope.x, slope.y, p.z), base, 1);
    SetLid(false);
    SetBottom(FloorType(m_dwFloorID) != 2);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = kRectHandle + 3;
    return kRectHandle + 3;
}

bool SBackFilling::AddPoint(DWORD id, const GPoint3d& p) {
    if (IDtoIndex(id) >= static_cast<int>(kReference)) return false;
    return SExcavation::AddPoint(id, p);
}

bool SBackFilling::RemovePoint(DWORD id, const GPoint3d& p) {
    if (IDtoIndex(id) % 2 != 0) return false;
    return SExcavation::RemovePoint(id, p);
}

DWORD SBackFilling::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    m_dwFixPointID = id;
    const int index = IDtoIndex(id);
    if (flag && index < static_cast<int>(kRectHandle) && index % 2 == 0) {
        RemovePoint(id, p);
        SetUpdate(true);
        return kNone;
    }
    return id;
}

bool SBackFilling::SetEditMode(int mode) {
    SExcavation::SetEditMode(mode);
    return true;
}

bool SBackFilling::SetSlopeType(int) {
    SetUpdate(true);
    return true;
}

// ---- drawing and hits ----

void SBackFilling::Draw(CDC* dc, const SView& view, int) const {
    if (!dc) return;
    const COLORREF colour = IsFocus() ? dc->GetTextColor() : SView::PartsColor(kBaseParts, false);
    CPen outlinePen(IsFocus() ? PS_DOT : PS_SOLID, 1, colour);
    CPen solidPen(PS_SOLID, 1, colour);
    const bool fill = ReferenceGlobal().z >= ExcavationGL() + 0.0001;
    CBrush brush(fill ? HS_BDIAGONAL : HS_DIAGCROSS, colour);
    CPen* oldPen = dc->SelectObject(&outlinePen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const GPoints2d pts = m_Frame.ToGlobal(GetBase()).Transform();
    if (pts.GetSize() > 0) {
        std::vector<POINT> dev;
        for (INT_PTR i = 0; i <= pts.GetSize(); ++i) {
            const GPoint2d& p = pts[i % pts.GetSize()];
            const double z = view.GetViewType() == 0 ? 0.0 : BottomHeightAt(p);
            dev.push_back(Device(view, GPoint3d(p.x, p.y, z)));
        }
        dc->Polygon(dev.data(), static_cast<int>(dev.size()));
    }
    if (IsFocus() && !dc->IsPrinting()) {
        dc->SelectObject(&solidPen);
        const GPoint2d a = view.GetPoint2d(ReferenceGlobal()), b = view.GetPoint2d(SlopeGlobal());
        const GVector2d t(a, b), q(t, false);
        dc->MoveTo(CPoint(a));
        dc->LineTo(CPoint(b));
        dc->LineTo(CPoint(b - t * 10.0 + q * 5.0));
        dc->LineTo(CPoint(b - t * 10.0 - q * 5.0));
        dc->LineTo(CPoint(b));
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

bool SBackFilling::IsHit(const SView& view, const CRect& rect) const {
    return earthwork::IsOutlineInRect(m_Frame, GetBase(), view, rect);
}

DWORD SBackFilling::IsHit(const SView& view, const CPoint& point) const {
    if (view.GetViewType() != 0) return kNone;
    const GPoint3d q = view.GetPoint3d(GPoint2d(point.x, point.y));
    const GFrame2d g = m_Frame.ToGlobal(GetBase());
    return g.GetSize() > 2 && g.IsHit(GPoint2d(q.x, q.y)) ? kit::kElementHandle : kNone;
}
