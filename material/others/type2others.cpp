#include "material/others/type2others.h"

#include <algorithm>

#include "material/element/materials.h"
#include "material/kit/pickids.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "platform/core/archive.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SType2Others, SOthers, VERSIONABLE_SCHEMA | 10)

namespace {
GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
}  // namespace

SType2Others::SType2Others() {
    m_Frame.SetLoop(false);
    m_Frame.SetType(2);
}

// ---- record ----

void SType2Others::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<DWORD>(m_nPlacement);
        m_Frame.Serialize(ar, 0);
        ar << static_cast<int32_t>(m_nBaseParts);
        return;
    }
    int32_t version = 0, placement = 0;
    ar >> version >> placement;
    m_nPlacement = placement;
    if (version >= static_cast<int32_t>(kRecordVersion))
        m_Frame.Serialize(ar, 0);
    else
        m_Frame.SerializeOld(ar, version >= 11 ? 1 : 0);
    ReadBaseParts(ar, version >= 12, version == 12);
    if (version < static_cast<int32_t>(kRecordVersion)) SOthers::SerializeOld(ar);
}

SMaterial& SType2Others::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* t = dynamic_cast<const SType2Others*>(&o)) {
        m_nPlacement = t->m_nPlacement;
        m_Frame = t->m_Frame;
    }
    return SOthers::operator=(o);
}

// ---- schedule ----

kivOthersList2* SType2Others::Row() const {
    return static_cast<kivOthersList2*>(OthersRowOf(RUNTIME_CLASS(kivOthersList2)));
}

SArray<DWORD> SType2Others::GetListIDs() const { return RowIDsOfClass(RUNTIME_CLASS(kivOthersList2)); }

CStringW SType2Others::GetListSize(DWORD id) const {
    const kivOthersList* row = OthersRowByID(id);
    CStringW text;
    if (row) text.Format(u"%3.0f×%3.0f", row->GetValue(0), row->GetValue(2));
    return text;
}

bool SType2Others::SetListID(DWORD id) { return SetListIDOfClass(id, RUNTIME_CLASS(kivOthersList2)); }

bool SType2Others::IsUpdate() const { return IsUpdateWithRow(RUNTIME_CLASS(kivOthersList2)); }

CRect SType2Others::GetTextRect(DWORD, const SView& view) const { return view.GetTextRect(GPoint3d(), CString()); }

// ---- section reference points ----

SRect2d SType2Others::SectionRect() const {
    const kivOthersList2* row = Row();
    return row ? SRect2d(row->GetRect()) : SRect2d();
}

double SType2Others::Shift(const SRect2d& section) const {
    switch (m_nPlacement) {
        case 0: return -section.left;
        case 2: return -section.right;
        default: return 0.0;
    }
}

GPoint3d SType2Others::SectionPoint(int k) const {
    const GFrame3d g = m_Frame.ToGlobal(GetBase());
    const int n = g.GetSize();
    if (n == 0) return GPoint3d();
    const SRect2d r = SectionRect();
    const double x = Shift(r) + (k % 3 == 0 ? r.left : k % 3 == 1 ? 0.0 : r.right);
    // A frame of one vertex has no edge to lay the section across.
    if (n < 2) return g.GetPoint(0);
    const GPoint3d v = k < 3 ? g.GetPoint(0) : g.GetPoint(n - 1);
    const GVector2d d = k < 3 ? g.StartEdgePerpendicular(0) : g.EndEdgePerpendicular(n - 2);
    return GPoint3d(v.x + x * d.x, v.y + x * d.y, v.z);
}

// ---- points and lines ----

SArray<DWORD> SType2Others::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    if (kind == kPoint || kind == kAllKinds) {
        kit::AddVertexIDs(ids, m_Frame);
        if (mode == 0 || mode == 3) kit::AddRangeIDs(ids, kSectionPoint, 6);
    }
    if (kind == kLine || kind == kAllKinds) kit::AddLineIDs(ids, m_Frame.GetLineSize());
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SType2Others::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Frame);
    return ids;
}

SArray<DWORD> SType2Others::GetMenuIDs(DWORD id) const {
    const int i = IDtoIndex(id);
    const bool arc = IsLineID(id) && i < m_Frame.GetLineSize() && m_Frame.IsCircle(i);
    SArray<DWORD> ids = kit::MenuIDs(id, arc);
    for (INT_PTR k = 0; arc && k < ids.GetSize(); ++k)
        if (ids[k] == kit::kMenuArc) {
            ids.InsertAt(k + 1, kit::kMenuArcRatio);
            break;
        }
    return ids;
}

GPoint3d SType2Others::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const int index = IDtoIndex(id);
    if (index >= 0x800000) return index < 0x800006 ? SectionPoint(index - 0x800000) : GPoint3d();
    const int i = index / 2;
    if (i >= m_Frame.GetSize()) return GPoint3d();
    if (index % 2 == 0) return m_Frame.GetPoint(i, GetBase());
    return m_Frame.IsCircle(i) ? m_Frame.GetPassPoint(i, GetBase()) : GPoint3d();
}

GFrame3d SType2Others::GetLine(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < m_Frame.GetLineSize() ? m_Frame.GetLine(i, GetBase()) : GFrame3d();
}

int SType2Others::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const int index = IDtoIndex(id);
    const int n = m_Frame.GetSize();
    const GBase base = GetBase();
    if (index < 0x800000 && index / 2 < n) {
        const int i = index / 2;
        if (index % 2 == 1) {
            if (m_Frame.IsCircle(i)) {
                points.Add(Plan(m_Frame.GetCenter(i, base)));
                points.Add(Plan(m_Frame.GetPoint(i, base)));
                points.Add(Plan(m_Frame.GetPoint(m_Frame.Next(i), base)));
            }
        } else {
            const bool loop = m_Frame.IsLoop();
            if (loop || i > 0) points.Add(Plan(m_Frame.GetPoint(m_Frame.Previous(i), base)));
            if (loop || i < n - 1) points.Add(Plan(m_Frame.GetPoint(m_Frame.Next(i), base)));
        }
    }
    return static_cast<int>(points.GetSize());
}

double SType2Others::GetTopHeight() const {
    const GBase base = GetBase();
    double z = 0.0;
    for (int i = 0; i < m_Frame.GetSize(); ++i) {
        const double h = m_Frame.GetPoint(i, base).z;
        z = i == 0 ? h : std::min(z, h);
    }
    return z;
}

double SType2Others::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < m_Frame.GetSize() && m_Frame.IsCircle(i) ? m_Frame.GetRadius(i) : 0.0;
}

double SType2Others::GetRatio(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < m_Frame.GetSize() && m_Frame.IsCircle(i) ? m_Frame.GetRatio(i) : 0.0;
}

// ---- creation ----

DWORD SType2Others::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SRadian a = GetAngle();
    const GVector2d u(a, false);
    m_Frame.RemoveAll();
    m_Frame.SetLoop(false);
    m_Frame.ChangeAngle(m_Angle);
    m_Frame.Add(p, base, 1);
    m_Frame.Add(p + GPoint3d(6000.0 * u.x, 6000.0 * u.y, 0.0), base, 1);
    SetNewFaceFlags(true);
    m_dwFixPointID = 2;
    return 2;
}

bool SType2Others::NewDirect(const GFrame3d& frame, int placement) {
    const int n = frame.GetSize();
    bool anyArc = false;
    for (int i = 0; i < frame.GetLineSize(); ++i) anyArc = anyArc || frame.IsCircle(i);
    if (n == 0 || (n == 1 && (!frame.IsLoop() || !anyArc)) || (n == 2 && frame.IsLoop() && !anyArc) ||
        placement < 0 || placement > 2)
        return false;
    m_nPlacement = placement;
    m_Frame.GlobalTo(frame, GetBase());
    SetNewFaceFlags(false);
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

// ---- editing ----

bool SType2Others::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = ParentBase(oldParent), to = ParentBase(newParent);
    m_Angle += from.angle - to.angle;
    m_Frame.ChangeBase(from, to);
    SetUpdate(true);
    return true;
}

bool SType2Others::SetParentPointID(DWORD id, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(id, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

bool SType2Others::SetAngle(const SRadian& a, const GPoint3d& c) {
    const GBase base = GetBase();
    m_Angle = a - base.angle;
    m_Frame.SetAngle(a, c, base);
    SetUpdate(true);
    return true;
}

bool SType2Others::SetTopHeight(double h) {
    m_Frame.MoveBy(GPoint3d(0.0, 0.0, h - GetTopHeight()), GetBase());
    SetUpdate(true);
    return true;
}

bool SType2Others::AddPoint(DWORD id, const GPoint3d& p) {
    const int index = IDtoIndex(id);
    const int after = IsPointID(id) ? index / 2 : index;
    const int k = m_Frame.InsertAt(after, p, GetBase(), true);
    if (k < 0 || k >= m_Frame.GetSize()) return false;
    m_dwFixPointID = MakePointID(2 * k);
    SetUpdate(true);
    return true;
}

bool SType2Others::RemovePoint(DWORD id, const GPoint3d&) {
    const int index = IDtoIndex(id);
    if (!IsPointID(id) || index >= 0x800000 || index % 2 == 1 || m_Frame.GetSize() < 3 ||
        index / 2 >= m_Frame.GetSize())
        return false;
    m_Frame.RemoveAt(index / 2);
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

bool SType2Others::SetCurve(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize()) return false;
    if (m_Frame.IsCircle(i)) {
        m_Frame.RemoveCircle(i);
        m_dwFixPointID = MakePointID(2 * i);
    } else {
        m_Frame.InsertCircle(i, p, GetBase());
        m_dwFixPointID = MakePointID(2 * i + 1);
    }
    SetUpdate(true);
    return true;
}

bool SType2Others::SetRadius(DWORD id, double r) {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRadius(i, r, GetBase());
    SetUpdate(true);
    return true;
}

bool SType2Others::SetRatio(DWORD id, double r) {
    const int i = IDtoIndex(id);
    // A straight edge has no axis ratio to set.
    if (i < m_Frame.GetLineSize() && m_Frame.IsCircle(i)) m_Frame.SetRatio(i, r, GetBase());
    SetUpdate(true);
    return true;
}

void SType2Others::SetLoop(bool loop) {
    if (m_Frame.IsLoop() == loop) return;
    const int n = m_Frame.GetSize();
    if (!loop && n > 0 && m_Frame.IsCircle(n - 1)) {
        m_Frame.RemoveCircle(n - 1);
        if (m_dwFixPointID == MakePointID(2 * (n - 1) + 1)) m_dwFixPointID = 0;
    }
    m_Frame.SetLoop(loop);
    SetUpdate(true);
}

DWORD SType2Others::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int index = IDtoIndex(id);
    if (index >= 0x800000 || index / 2 >= m_Frame.GetSize()) return id;
    const int i = index / 2;
    if (index % 2 == 0)
        m_Frame.SetPoint(i, p, GetBase());
    else if (m_Frame.IsCircle(i))
        m_Frame.SetPassPoint(i, p, GetBase());
    SetUpdate(true);
    return id;
}

DWORD SType2Others::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    m_Frame.MoveBy(p - GetPoint(m_dwFixPointID), GetBase());
    SetUpdate(true);
    return id;
}

DWORD SType2Others::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (flag && AddPoint(id, p)) return m_dwFixPointID;
    return MakeMaterialID(0);
}

DWORD SType2Others::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const int index = IDtoIndex(id);
    const int n = m_Frame.GetSize();
    if (index >= 0x800000) {
        const int k = index - 0x800000;
        if (k >= 6 || n == 0) return m_dwFixPointID;
        const GPoint3d mark = GetPoint(id);
        const GPoint3d anchor = k < 3 ? GetPoint(0) : GetPoint(MakePointID(2 * (n - 1)));
        m_Frame.MoveBy(GPoint3d(mark.x - anchor.x, mark.y - anchor.y, 0.0), GetBase());
        m_dwFixPointID = k < 3 ? 0 : MakePointID(2 * n - 2);
        m_nPlacement = k % 3;
        SetUpdate(true);
        return m_dwFixPointID;
    }
    if (flag && index % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return m_dwFixPointID;
}

void SType2Others::Mirroring(const SMaterial& source, const GPoint3d& a, const GPoint3d& b, const GVector3d& v) {
    const GBase base = GetBase();
    GVector3d n;
    const SRadian angle = MirroredAngle(a, b, v, n);
    m_Frame.Reverse();
    m_Frame.MirrorBy(n, a, base);
    m_Angle = angle;
    m_Frame.ChangeAngle(angle);
    if (const auto* t = dynamic_cast<const SType2Others*>(&source)) {
        const DWORD id = FindPointID(MirrorPoint(t->GetPoint(t->m_dwFixPointID), n, a));
        if (id != kNone) m_dwFixPointID = id;
    }
    SetUpdate(true);
}

// ---- drawing ----

void SType2Others::Draw(CDC* dc, const SView& view, int mode) const {
    GFrame3d g;
    GetShape(g);
    if (IsFocus() && !dc->IsPrinting()) kit::DrawFocusPolyline(dc, view, OpenedCopy(g));
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : SMaterials::kAnyKind;
    if (view.GetViewType() != 0 || !kit::IsPlanLabelVisible(view, mode, defaultCode, kOthersBaseParts)) return;
    const kivOthersList2* row = Row();
    if (!row) return;
    const SRect2d r = SectionRect();
    const CString name = GetListName(m_dwListID);
    const SList* list = List();
    const double floorTop = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
    const int n = g.GetSize();
    for (int i = g.GetLineSize() - 1; i >= 0; --i) {
        const GPoint3d s = g.GetPoint(i), e = g.GetPoint(g.Next(i));
        GPoint3d at = g.IsCircle(i) ? g.GetPassPoint(i) : (s + e) / 2.0;
        const double x = m_nPlacement == 0 ? -r.left : m_nPlacement == 2 ? -r.right : 0.0;
        if (x != 0.0) {
            const GVector2d d = g.GetPerpendicular(i, at);
            at.x += x * d.x;
            at.y += x * d.y;
        }
        std::vector<CString> levels;
        if (view.IsSpecificationVisibled())
            levels.push_back(FormatHeight(s.z - floorTop, g.GetPoint((i + 1) % n).z - floorTop));
        kit::DrawPlanLabel(dc, view, at, name, SView::GetTextColor(), levels);
    }
}
