// The strip foundation: data, stored record, handles and points, editing,
// mirroring and plan drawing.
#include "material/foundation/clothfoundation.h"

#include <algorithm>
#include <cmath>

#include "material/element/materials.h"
#include "material/kit/mirroraxis.h"
#include "material/kit/pickids.h"
#include "material/kit/planlabel.h"
#include "material/kit/stored.h"
#include "material/kit/texteditor.h"
#include "material/lists/list.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "morv/calc.h"
#include "morv/numbers.h"
#include "platform/core/archive.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SClothFoundation, SFoundation, VERSIONABLE_SCHEMA | 10)

namespace {


}  // namespace

SClothFoundation::SClothFoundation() {
    m_Frame.SetType(2);
    m_Frame.SetLoop(false);
    m_Remembered.SetType(2);
    m_Remembered.SetLoop(false);
}

// ---- section and band ----

SClothFoundation::Band SClothFoundation::GetBand(const SRect2d& rect) const {
    const double x1 = rect.left, x2 = rect.right, w = m_dTopWidth;
    Band b;
    switch (m_nBasePosition) {
        case 0: b = {0.0, x2 - x1, 0.0, w}; break;
        case 2: b = {-(x2 - x1), 0.0, -w, 0.0}; break;
        default: b = {x1, x2, -w / 2.0, w / 2.0}; break;
    }
    return b;
}

bool SClothFoundation::SetTopWidth(double w) {
    const kivFoundationList* row = GetData();
    if (!row || w < -kTol) return false;
    const SRect2d r = row->GetRect();
    if (!(std::fabs(2.0 * r.left) + kTol > w && std::fabs(2.0 * r.right) + kTol > w)) return false;
    m_dTopWidth = w;
    SetUpdate(true);
    return true;
}

double SClothFoundation::LowestZ() const {
    if (m_Frame.GetSize() == 0) return 0.0;
    SRect3d r;
    GetShape().GetRect(r);
    return r.z1;
}

// ---- points and handles ----

GPoint3d SClothFoundation::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const int n = m_Frame.GetSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const GBase base = GetBase();
    if (i < kSectionHandle) {
        const int v = static_cast<int>(i / 2);
        if (i % 2 == 1) return IsArcSegment(v) ? m_Frame.GetPassPoint(v, base) : GPoint3d();
        return v < n ? m_Frame.GetPoint(v, base) : GPoint3d();
    }
    if (i >= kRubbleHandle) {
        const int v = static_cast<int>(i - kRubbleHandle);
        if (v >= n) return GPoint3d();
        const GPoint3d p = m_Frame.GetPoint(v, base);
        return GPoint3d(p.x, p.y, GetRubbleBottom());
    }
    const int k = static_cast<int>(i - kSectionHandle);
    const kivFoundationList* row = GetData();
    if (k > 5 || n < 2 || !row) return GPoint3d();
    const SRect2d r = row->GetRect();
    const Band band = GetBand(r);
    double u = 0.0;
    if (k % 3 == 0)
        u = band.uL;
    else if (k % 3 == 2)
        u = band.uH;
    else
        u = m_nBasePosition == 0 ? -r.left : m_nBasePosition == 2 ? -r.right : 0.0;
    const GFrame3d g = GetShape();
    if (k < 3) {
        const GPoint3d p = g.GetPoint(0);
        const GVector2d perp = g.StartEdgePerpendicular(0);
        return GPoint3d(p.x + perp.x * u, p.y + perp.y * u, p.z);
    }
    const GPoint3d p = g.GetPoint(n - 1);
    const GVector2d perp = g.EndEdgePerpendicular(n - 2);
    return GPoint3d(p.x + perp.x * u, p.y + perp.y * u, p.z);
}

SArray<DWORD> SClothFoundation::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds;
    if (kind == kPoint || all) {
        kit::AddVertexIDs(ids, m_Frame);
        if (mode == 0 || mode == 3) kit::AddRangeIDs(ids, kSectionHandle, 6);
        if (IsRubble() && (mode == 1 || mode == 3)) kit::AddRangeIDs(ids, kRubbleHandle, m_Frame.GetSize());
    }
    if (kind == kLine || all) kit::AddLineIDs(ids, std::max(0, SegmentCount()));
    if (kind == kElement || all) ids.Add(kit::kElementHandle);
    if ((kind == kText || all) && (mode == 0 || mode == 3)) ids.Add(kit::kTextHandle);
    return ids;
}

SArray<DWORD> SClothFoundation::GetMenuIDs(DWORD id) const {
    const bool arc = IsLineID(id) && IsArcSegment(IDtoIndex(id));
    const SArray<DWORD> common = kit::MenuIDs(id, arc);
    SArray<DWORD> ids;
    for (int k = 0; k < static_cast<int>(common.GetSize()); ++k) {
        if (common[k] == kit::kMenuCancel && arc) ids.Add(kit::kMenuArcRatio);
        ids.Add(common[k]);
    }
    return ids;
}

SArray<DWORD> SClothFoundation::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List()) list->m_Foundation.GetListIDs(ids, 1);
    return ids;
}

SArray<DWORD> SClothFoundation::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Frame);
    return ids;
}

SArray<DWORD> SClothFoundation::ReferToPointIDs() const { return MovePointIDs(); }

GFrame3d SClothFoundation::GetLine(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i < 0 || i >= m_Frame.GetLineSize()) {
        GFrame3d g;
        g.SetLoop(false);
        return g;
    }
    return m_Frame.GetLine(i, GetBase());
}

CStringW SClothFoundation::GetText(DWORD) const { return FormatFloatW(m_dTopWidth, 2, true, false); }

double SClothFoundation::GetBottomHeight() const {
    const int n = m_Frame.GetSize();
    if (n == 0) return 0.0;
    const GBase base = GetBase();
    double z = m_Frame.GetPoint(0, base).z;
    for (int i = 1; i < n; ++i) z = std::min(z, m_Frame.GetPoint(i, base).z);
    return z;
}

double SClothFoundation::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id);
    return IsArcSegment(i) ? GetShape().GetRadius(i) : 0.0;
}

double SClothFoundation::GetRatio(DWORD id) const {
    const int i = IDtoIndex(id);
    return IsArcSegment(i) ? GetShape().GetRatio(i) : 0.0;
}

int SClothFoundation::GetFixPoints(GPoints2d& points, DWORD id) const {
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const int n = m_Frame.GetSize();
    if (index >= kSectionHandle || n == 0) return static_cast<int>(points.GetSize());
    const GBase base = GetBase();
    auto add = [&](const GPoint3d& p) { points.Add(GPoint2d(p.x, p.y)); };
    const int i = static_cast<int>(index / 2);
    if (i >= n) return static_cast<int>(points.GetSize());
    if (index % 2 == 1) {
        if (IsArcSegment(i)) add(m_Frame.GetCenter(i, base));
        add(m_Frame.GetPoint(i, base));
        add(m_Frame.GetPoint((i + 1) % n, base));
    } else {
        if (m_Frame.IsLoop() || i >= 1) add(m_Frame.GetPoint((i - 1 + n) % n, base));
        if (i < SegmentCount()) add(m_Frame.GetPoint((i + 1) % n, base));
    }
    return static_cast<int>(points.GetSize());
}

CRect SClothFoundation::GetTextRect(DWORD id, const SView& view) const {
    const CStringW text = GetText(id);
    if (m_Frame.GetSize() < 2) return view.GetTextRect(GPoint3d(), text);
    const GFrame3d g = GetShape();
    const GVector2d t = g.StartEdgeTangent(0);
    const GVector2d m(t, true);
    const GPoint3d p = g.GetPoint(0);
    const double back = 30.0 / view.GetSize();
    double across = 0.0;
    if (m_nBasePosition == 0) across = m_dTopWidth / 2.0;
    if (m_nBasePosition == 2) across = -m_dTopWidth / 2.0;
    const GPoint3d at(p.x - t.x * back + m.x * across, p.y - t.y * back + m.y * across, p.z);
    return view.GetTextRect(at, text);
}

bool SClothFoundation::IsUpdate() const {
    return SFoundation::IsUpdate() || (IsEarthWork() && IsEarthworkSettingsUpdated(1));
}

void SClothFoundation::PostUpdate() {
    SMaterial::PostUpdate();
    ConnectColumn();
    // Refreshed, the outline is the one the next edit starts from, as an
    // opened building's footings hold it.
    BorderChanged();
}

// ---- creation and settings ----

DWORD SClothFoundation::New(const GPoint3d& p) {
    const SList* list = List();
    const kivFoundationList* row = GetData();
    const double v6 = row ? row->GetValue(6) : 0.0;
    double bottom = 0.0;
    if (list) bottom = std::fabs(v6) > kTol ? list->m_Floor.GetTop(m_dwFloorID) - v6 : list->m_Floor.GetBottom(m_dwFloorID);
    const GBase base = GetBase();
    const SRadian angle = GetAngle();
    const GVector2d d(angle, false);
    m_Frame.SetAngle(angle, p, base);
    m_Frame.Add(GPoint3d(p.x, p.y, bottom), base, 0);
    m_Frame.Add(GPoint3d(p.x + 6000.0 * d.x, p.y + 6000.0 * d.y, bottom), base, 0);
    m_dTopWidth = 400.0;
    SetLid(false);
    SetBottom(false);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = 2;
    return 2;
}

bool SClothFoundation::NewDirect(const GFrame3d& axis, int basePosition) {
    if (axis.GetSize() < 2 || basePosition < 0 || basePosition > 2) return false;
    m_Frame.GlobalTo(axis, GetBase());
    m_Frame.SetType(2);
    m_nBasePosition = basePosition;
    m_dTopWidth = 400.0;
    SetLid(false);
    SetBottom(false);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = 2;
    return true;
}

bool SClothFoundation::SetListID(DWORD id) {
    const SList* list = List();
    const kivFoundationList* row = list ? list->m_Foundation.GetData(id) : nullptr;
    if (!row || row->GetType() != 7) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    SetUpdate(true);
    return true;
}

bool SClothFoundation::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    GBase from, to;
    if (!ChangeParent(oldParent, newParent, from, to)) return false;
    m_Frame.ChangeBase(from, to);
    SetUpdate(true);
    return true;
}

bool SClothFoundation::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

void SClothFoundation::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

bool SClothFoundation::SetText(DWORD, const CStringW& text) {
    double value = 0.0;
    SCalculater calc{CString(text)};
    if (!calc.Answer(value) || !SetTopWidth(value)) return false;
    SetUpdate(true);
    return true;
}

bool SClothFoundation::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    const GBase base = GetBase();
    m_Angle = angle - base.angle;
    m_Frame.SetAngle(angle, centre, base);
    BorderChanged();
    SetUpdate(true);
    return true;
}

bool SClothFoundation::SetBottomHeight(double h) {
    m_Frame.MoveBy(GPoint3d(0.0, 0.0, h - GetBottomHeight()), GetBase());
    SetUpdate(true);
    return true;
}

bool SClothFoundation::SetSlopeType(int) {
    SetUpdate(true);
    return true;
}
bool SClothFoundation::SetSlopeAngle(const SRadian&) {
    SetUpdate(true);
    return true;
}
bool SClothFoundation::SetSlopeValue(double) {
    SetUpdate(true);
    return true;
}

bool SClothFoundation::AddPoint(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (!IsLineID(id) || i >= SegmentCount()) return false;
    const int k = m_Frame.InsertAt(i, p, GetBase(), true);
    if (k < 0 || k >= m_Frame.GetSize()) return false;
    m_dwFixPointID = MakePointID(2 * k);
    BorderChanged();
    SetUpdate(true);
    return true;
}

bool SClothFoundation::RemovePoint(DWORD id, const GPoint3d&) {
    const int n = m_Frame.GetSize();
    if (n < 3 || !IsPointID(id)) return false;
    const int v = IDtoIndex(id) / 2;
    if (static_cast<DWORD>(IDtoIndex(id)) >= kSectionHandle || v >= n) return false;
    m_Frame.RemoveAt(v);
    m_dwFixPointID = 0;
    BorderChanged();
    SetUpdate(true);
    return true;
}

bool SClothFoundation::SetCurve(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (!IsLineID(id) || i >= SegmentCount()) return false;
    if (m_Frame.IsCircle(i)) {
        m_Frame.RemoveCircle(i);
        m_dwFixPointID = MakePointID(2 * i);
    } else {
        m_Frame.InsertCircle(i, p, GetBase());
        m_dwFixPointID = MakePointID(2 * i + 1);
    }
    BorderChanged();
    SetUpdate(true);
    return true;
}

bool SClothFoundation::SetRadius(DWORD id, double r) {
    const int i = IDtoIndex(id);
    if (!IsArcSegment(i)) return false;
    m_Frame.SetRadius(i, r, GetBase());
    BorderChanged();
    SetUpdate(true);
    return true;
}

bool SClothFoundation::SetRatio(DWORD id, double k) {
    const int i = IDtoIndex(id);
    if (!IsArcSegment(i)) return false;
    m_Frame.SetRatio(i, k, GetBase());
    BorderChanged();
    SetUpdate(true);
    return true;
}

void SClothFoundation::SetLoop(bool on) {
    if (on == m_Frame.IsLoop()) return;
    const int n = m_Frame.GetSize();
    if (!on && n > 0 && m_Frame.IsCircle(n - 1)) {
        m_Frame.RemoveCircle(n - 1);
        if (m_dwFixPointID == MakePointID(2 * (n - 1) + 1)) m_dwFixPointID = 0;
    }
    m_Frame.SetLoop(on);
    BorderChanged();
    SetUpdate(true);
}

void SClothFoundation::SetRubble(bool on) {
    const double lowest = LowestZ();
    if (on && !(GetRubbleBottom() < lowest - kTol)) m_RubbleBottom.GlobalTo(lowest - 1000.0, GetBase());
    SFoundation::SetRubble(on);
}

bool SClothFoundation::SetRubbleBottom(double h) {
    if (!(h < LowestZ() - kTol)) return false;
    m_RubbleBottom.GlobalTo(h, GetBase());
    return true;
}

// ---- pick handles ----

DWORD SClothFoundation::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const int n = m_Frame.GetSize();
    if (i < kSectionHandle) {
        if (i % 2 == 0 && flag) {
            RemovePoint(id, p);
            return kNone;
        }
        m_dwFixPointID = id;
        return id;
    }
    if (i >= kRubbleHandle || n == 0) {
        m_dwFixPointID = id;
        return id;
    }
    const int k = static_cast<int>(i - kSectionHandle);
    const GPoint3d h = GetPoint(id);
    const int v = k >= 3 ? n - 1 : 0;
    const GPoint3d at = m_Frame.GetPoint(v, GetBase());
    m_Frame.MoveBy(GPoint3d(h.x - at.x, h.y - at.y, 0.0), GetBase());
    m_nBasePosition = k % 3;
    SetUpdate(true);
    m_dwFixPointID = MakePointID(2 * v);
    return m_dwFixPointID;
}

DWORD SClothFoundation::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return kit::kElementHandle;
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SClothFoundation::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const int n = m_Frame.GetSize();
    const GBase base = GetBase();
    if (i < kSectionHandle) {
        const int v = static_cast<int>(i / 2);
        if (i % 2 == 1) {
            if (IsArcSegment(v)) m_Frame.SetPassPoint(v, p, base);
        } else if (v < n) {
            m_Frame.SetPoint(v, p, base);
        }
        SetUpdate(true);
    } else if (i >= kRubbleHandle) {
        for (int k = 0; k < n; ++k)
            if (p.z > m_Frame.GetPoint(k, base).z + kTol) return id;
        m_RubbleBottom.GlobalTo(p.z, base);
        SetUpdate(true);
    }
    return id;
}

DWORD SClothFoundation::MoveLine(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}
DWORD SClothFoundation::MoveText(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}
DWORD SClothFoundation::MoveEtc(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}

DWORD SClothFoundation::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    m_Frame.MoveBy(p - GetPoint(m_dwFixPointID), GetBase());
    SetUpdate(true);
    return id;
}

void SClothFoundation::MoveMaterial(const GPoint3d& d) {
    m_Frame.MoveBy(d, GetBase());
    SetUpdate(true);
}

SMaterial& SClothFoundation::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* f = dynamic_cast<const SClothFoundation*>(&o)) {
        m_nBasePosition = f->m_nBasePosition;
        m_Frame = f->m_Frame;
        m_dTopWidth = f->m_dTopWidth;
        m_Remembered = f->m_Remembered;
    }
    return SFoundation::operator=(o);
}

void SClothFoundation::Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    SMaterial::Mirroring(source, p1, p2, v);
    kit::MirrorAxisElement(*this, m_Frame, m_nBasePosition, p1, p2, v);
    BorderChanged();
    SetUpdate(true);
}

// ---- the stored record ----

void SClothFoundation::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SMaterial::Serialize(ar);
        ar << static_cast<DWORD>(kRecordVersion) << static_cast<int32_t>(m_nBasePosition);
        m_Frame.Serialize(ar, 0);
        ar << m_dTopWidth;
        m_RubbleBottom.Serialize(ar, 0);
        return;
    }
    SMaterial::Serialize(ar);
    m_bRead = true;
    DWORD version = 0;
    int32_t basePosition = 1;
    ar >> version >> basePosition;
    m_nBasePosition = kit::StoredInRange(ar, basePosition, 0, kit::kLastEdgePosition);
    if (version >= 13)
        m_Frame.Serialize(ar, 0);
    else
        m_Frame.SerializeOld(ar, version >= 11 ? 1 : 0);
    ar >> m_dTopWidth;
    if (version >= 13)
        m_RubbleBottom.Serialize(ar, 0);
    else if (version == 12)
        m_RubbleBottom.SerializeOld(ar);
    m_Remembered = LFrame3d();
    m_Remembered.SetType(2);
    m_Remembered.SetLoop(false);
    if (version < 13) {
        // The older records had no layer and slope options: they are switched
        // on here without refiling solids of a container still being read.
        m_dwFlag |= kBrokenStone | kLevelingConcrete;
        if (IsExtraExcavated()) m_dwFlag |= kSlopeExcavation;
    }
}

// ---- plan drawing ----

void SClothFoundation::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const int type = view.GetViewType();
    if (IsRubble()) {
        if (type == 1)
            view.DrawFrame(dc, *m_pRubbleObject);
        else
            view.Draw(dc, *m_pRubbleObject);
    }
    const int n = m_Frame.GetSize();
    const GFrame3d g = GetShape();
    if (IsFocus() && !dc->IsPrinting() && n >= 2) {
        const COLORREF text = SView::GetTextColor();
        CPen thin(PS_SOLID, 1, text), dotted(PS_DOT, 1, text), thick(PS_SOLID, 5, text);
        CBrush brush(SView::PartsColor(0, false));
        CPen* oldPen = dc->SelectObject(&dotted);
        CBrush* oldBrush = dc->SelectObject(&brush);
        GPoints3d pts;
        g.Transform(pts);
        std::vector<POINT> dev;
        for (int i = 0; i < static_cast<int>(pts.GetSize()); ++i) dev.push_back(CPoint(view.GetPoint2d(pts[i])));
        if (g.IsLoop() && !dev.empty()) dev.push_back(dev.front());
        if (dev.size() >= 2) dc->Polyline(dev.data(), static_cast<int>(dev.size()));
        if (type == 0) {
            const GVector2d t = g.StartEdgeTangent(0);
            const GVector2d m(t, true);
            const double a = 5.0 / view.GetSize(), b = 20.0 / view.GetSize();
            const GPoint3d v0 = g.GetPoint(0);
            GPoint2d s(v0.x, v0.y);
            if (m_nBasePosition == 1) s = s - m * (m_dTopWidth / 2.0);
            if (m_nBasePosition == 2) s = s - m * m_dTopWidth;
            auto dp = [&](const GPoint2d& q) { return CPoint(view.GetPoint2d(GPoint3d(q.x, q.y, v0.z))); };
            dc->MoveTo(dp(s - t * a));
            dc->SelectObject(&thin);
            dc->LineTo(dp(s - t * b));
            dc->SelectObject(&thick);
            dc->LineTo(dp(s - t * b));
            s = s + m * m_dTopWidth;
            dc->SelectObject(&thin);
            dc->LineTo(dp(s - t * b));
            dc->SelectObject(&thick);
            dc->LineTo(dp(s - t * b));
            dc->SelectObject(&thin);
            dc->LineTo(dp(s - t * a));
            CRect rect = GetTextRect(kit::kTextHandle, view);
            dc->Rectangle(&rect);
            dc->DrawText(GetText(kit::kTextHandle), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : SMaterials::kAnyKind;
    if (type != 0 || !kit::IsPlanLabelVisible(view, mode, defaultCode, GetBaseParts())) return;
    const kivFoundationList* row = GetData();
    if (!row || n < 2) return;
    const SRect2d r = row->GetRect();
    const SList* list = List();
    const double top = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
    const COLORREF colour = kit::ElementColor(dc, GetBaseParts(), mode);
    for (int i = SegmentCount() - 1; i >= 0; --i) {
        const GPoint3d a = g.GetPoint(i), b = g.GetPoint(g.Next(i));
        GPoint3d at = g.IsCircle(i) ? g.GetPassPoint(i) : (a + b) / 2.0;
        const GVector2d p = g.GetPerpendicular(i, at);
        double u = 0.0;
        if (m_nBasePosition == 0) u = r.left;
        if (m_nBasePosition == 2) u = r.right;
        at = GPoint3d(at.x - p.x * u, at.y - p.y * u, at.z);
        std::vector<CString> levels;
        if (view.IsSpecificationVisibled()) levels.push_back(FormatHeight(a.z - top, b.z - top));
        kit::DrawPlanLabel(dc, view, at, GetListName(m_dwListID), colour, levels);
    }
}
