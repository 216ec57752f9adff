#include "material/wall/wall.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "material/element/materials.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "material/wall/wallopening.h"
#include "object/boolean.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SWall, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;

// The container answers the wall family for the wall code.
struct WallFamily {
    WallFamily() { SMaterials::RegisterFamily(SWall::kCastInPlace, RUNTIME_CLASS(SWall)); }
};
const WallFamily s_family;
}  // namespace

SWall::SWall() {
    m_pObject = new SObject;
    m_nParts = kWallParts;
}

SWall::~SWall() {
    delete m_pExtraObject;
    delete m_pObject;
    m_pObject = nullptr;
}

// ---- members ----

bool SWall::SetExtra(double& field, double v) {
    if (v < -kTol) return false;
    if (std::fabs(v - field) <= kTol) return true;
    field = v;
    SetUpdate(true);
    return true;
}

bool SWall::SetBaseParts(int code) {
    if (code != kCastInPlace && code != kPrecast) return false;
    m_nBaseParts = code;
    SetUpdate(true);
    return true;
}

const kivWallList* SWall::GetWallData() const {
    const SList* list = List();
    return list ? list->m_Wall.GetData(m_dwListID) : nullptr;
}

double SWall::GetWallThickness() const {
    const kivWallList* row = GetWallData();
    return row ? row->GetThickness() : 0.0;
}

// ---- schedule ----

CStringW SWall::GetListName(DWORD listID) const {
    const SList* list = List();
    return list ? list->m_Wall.GetName(listID) : CStringW();
}

CStringW SWall::GetListSize(DWORD listID) const {
    const SList* list = List();
    const kivWallList* row = list ? list->m_Wall.GetData(listID) : nullptr;
    if (!row) return CStringW();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3.0f", row->GetThickness());
    return CStringW::FromUtf8(buf);
}

bool SWall::CancelDeleteList() {
    SList* list = List();
    if (!list || !list->m_Wall.IsDelete(m_dwListID)) return false;
    list->m_Wall.CancelDelete(m_dwListID);
    return true;
}

bool SWall::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const kivWallList* row = GetWallData();
    return row && row->IsUpdate();
}

bool SWall::IsMaking() const { return GetWallData() != nullptr; }

// ---- drawing and the extra solid ----

void SWall::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc || !m_pExtraObject) return;
    CPen pen(PS_DOT, 1, kit::ElementColor(dc, GetBaseParts(), mode));
    switch (view.GetViewType()) {
        case 0: view.Draw(dc->GetSafeHdc(), m_pExtraObject, pen, nullptr); break;
        case 1: view.DrawFrame(dc->GetSafeHdc(), m_pExtraObject, pen, pen, nullptr); break;
        default: break;
    }
}

void SWall::MakeOthersObject() {
    if (std::fabs(m_dExtraLeft) <= kTol && std::fabs(m_dExtraRight) <= kTol) {
        delete m_pExtraObject;
        m_pExtraObject = nullptr;
        return;
    }
    if (!m_pExtraObject) m_pExtraObject = new SObject;
    SMaterial::MakeObject(m_pExtraObject, kBody, 0);
    SObject plain;
    MakeObject(&plain, kBody, 0, false);
    const SObject* body = GetObjectW(kBody);
    if (!body) return;
    BooleanObjectAnd(m_pExtraObject, &plain, body);
}

SMaterial& SWall::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* w = dynamic_cast<const SWall*>(&o)) {
        m_nBaseParts = w->m_nBaseParts;
        m_nBasePosition = w->m_nBasePosition;
        m_dExtraLeft = w->m_dExtraLeft;
        m_dExtraRight = w->m_dExtraRight;
    }
    return SMaterial::operator=(o);
}

// ---- hosted openings ----

std::vector<std::pair<SMaterial*, SWallOpening*>> SWall::Openings(bool recursive) const {
    std::vector<std::pair<SMaterial*, SWallOpening*>> out;
    SPArray<SMaterial> childs;
    GetChilds(childs, recursive);
    for (INT_PTR i = 0; i < childs.GetSize(); ++i) {
        SMaterial* m = childs[i];
        if (!m || m->GetBaseParts() != kOpeningBaseParts) continue;
        out.emplace_back(m, dynamic_cast<SWallOpening*>(m));
    }
    return out;
}

bool SWall::AddPoint(int i) {
    for (auto& [m, o] : Openings(false)) {
        if (!o) continue;
        int index = o->GetSectionIndex();
        double ratio = o->GetSectionRatio();
        if (index > i) {
            ++index;
        } else if (index == i) {
            if (ratio > 0.5) {
                ratio -= 0.5;
                ++index;
            }
            ratio *= 2.0;
        }
        o->SetSectionIndex(index);
        o->SetSectionRatio(ratio);
    }
    return true;
}

bool SWall::RemovePoint(int i, int count) {
    for (auto& [m, o] : Openings(false)) {
        if (!o) continue;
        int index = o->GetSectionIndex();
        double ratio = o->GetSectionRatio();
        if (index >= i + 1) {
            --index;
        } else if (index == i - 1 || index == i) {
            ratio /= 2.0;
            if (index == i) {
                ratio += 0.5;
                --index;
            }
        }
        index = std::clamp(index, 0, std::max(0, count - 2));
        o->SetSectionIndex(index);
        o->SetSectionRatio(ratio);
    }
    return true;
}

void SWall::AdjustOpening() {
    if (!IsCastInPlace()) return;
    const GPoint3d p = GetPoint(m_dwFixPointID);
    for (auto& [m, o] : Openings(true)) {
        m->GetIndexPointSection(GPoint2d(p.x, p.y));
        m->SetDistanceSection();
    }
}

void SWall::SetCheckWallThicknessChild(bool check) {
    if (!IsCastInPlace()) return;
    for (auto& [m, o] : Openings(true))
        if (o) o->SetCheckWallThickness(check);
}

void SWall::SetOriginPoint(const GPoint3d& p) {
    if (!IsCastInPlace() || !GetWallData()) return;
    const GFrame2d frame = GetWallFrame();
    const double thickness = GetWallThickness();
    const int n = frame.GetSize();
    if (n == 0) return;
    const GPoint2d at(p.x, p.y);
    for (auto& [m, o] : Openings(true)) {
        const GPoint3d q = m->GetPoint(m->GetFixPointID());
        const int e = frame.IsHitLine(GPoint2d(q.x, q.y), thickness);
        if (e < 0 || e >= n) continue;
        if (frame.GetPoint(e) == at) m->SetOriginPoint(0, e);
        if (frame.GetPoint((e + 1) % n) == at || frame.IsCircle(e)) m->SetOriginPoint(1, e);
    }
}

// ---- geometry helpers of the wall kinds ----

GFrame2d SWall::GetWallFrame() const {
    GFrame2d f;
    f.SetLoop(true);
    return f;
}

int SWall::GetActiveSideIndex(const GPoint3d& p) const {
    for (int k = 0; k < 3; ++k)
        if (GetPoint(0xC00000u + static_cast<DWORD>(k)) == p) return k;
    return -1;
}

void SWall::MovePointByOffset(GPoint3d& p, const GPoint2d& offset, const GBase& base) const {
    const GPoint2d plan(p.x, p.y);
    LPoint2d l;
    l.GlobalTo(plan, base, base.GetNearestID(plan));
    l.MoveBy(offset, base);
    p = GPoint3d(l.ToGlobal(base));
}

double SWall::CalcDistance2D(const GPoint3d& a, const GPoint3d& b) const {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

bool SWall::IsIntersectPointValid(const GPoint2d& a, const GPoint2d& b, const GPoint2d& p) const {
    return !(p == a || p == b);
}

bool SWall::CalcZOnLine(const GPoint3d& a, const GPoint3d& b, GPoint3d& p) const {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const bool alongX = std::fabs(dx) > std::fabs(dy);
    const double extent = alongX ? dx : dy;
    if (std::fabs(extent) < 1e-9) return false;
    const double t = alongX ? (p.x - a.x) / dx : (p.y - a.y) / dy;
    p.z = a.z + t * (b.z - a.z);
    return true;
}

// ---- collinear extension ----

bool SWall::ExtendColinearLine(const SLine2d& ref, SLine2d& out, const GVector2d& dir,
                               const std::vector<SLines2d>& lines, const GPoint2d& origin) {
    auto along = [&](const GPoint2d& q) { return (q.x - origin.x) * dir.x + (q.y - origin.y) * dir.y; };
    double low = std::min(along(out.start), along(out.end));
    double high = std::max(along(out.start), along(out.end));
    if (lines.empty()) return false;
    const GVector2d u(ref.start, ref.end);
    auto cross = [&](const GPoint2d& q) { return u.x * (q.y - ref.start.y) - u.y * (q.x - ref.start.x); };
    auto onRef = [&](const GPoint2d& q) { return u.x * (q.x - ref.start.x) + u.y * (q.y - ref.start.y); };
    const double r0 = std::min(onRef(ref.start), onRef(ref.end)), r1 = std::max(onRef(ref.start), onRef(ref.end));
    bool any = false;
    for (const SLines2d& group : lines) {
        for (INT_PTR k = 0; k < group.GetSize(); ++k) {
            const SLine2d& l = group[k];
            if (std::fabs(cross(l.start)) > kTol || std::fabs(cross(l.end)) > kTol) continue;
            const double l0 = std::min(onRef(l.start), onRef(l.end)), l1 = std::max(onRef(l.start), onRef(l.end));
            if (!(std::min(l1, r1) - kTol > std::max(l0, r0))) continue;
            any = true;
            low = std::min({low, along(l.start), along(l.end)});
            high = std::max({high, along(l.start), along(l.end)});
        }
    }
    if (!any) return false;
    out = SLine2d(origin + dir * low, origin + dir * high);
    return true;
}

// ---- steps the wall kinds share ----

SArray<DWORD> SWall::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List()) list->m_Wall.GetListIDs(ids);
    return ids;
}

bool SWall::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

bool SWall::IsEarthUpdate(bool earthWork, int part) const {
    if (SWall::IsUpdate()) return true;
    const SList* list = List();
    if (!earthWork || !list) return false;
    const SUnderConcreteList& uc = list->m_UnderConcrete;
    return uc.IsLevelingConcreteUpdated(part) || uc.IsBrokenStoneUpdated(part) || uc.IsWorkAreaUpdated();
}

bool SWall::IsEarthSolidMade(int kind, bool earthWork, bool leveling, bool brokenStone) const {
    if (kind == kBody) return true;
    if (kind < kExcavationSolid || kind > kBrokenStoneSolid) return false;
    const SList* list = List();
    if (!list || list->m_Floor.GetType(m_dwFloorID) == 0) return false;
    switch (kind) {
        case kExcavationSolid: return earthWork;
        case kLevelingSolid: return leveling;
        default: return brokenStone;
    }
}

bool SWall::SetListID(DWORD id) {
    const SList* list = List();
    if (!list || list->m_Wall.IsListEmpty(id)) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    SetUpdate(true);
    return true;
}

void SWall::RotateOpenings() {
    SPArray<SMaterial> children;
    GetChilds(children, true);
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children[i] && children[i]->GetBaseParts() == kOpeningBaseParts) children[i]->SetRotate(true);
}

bool SWall::ChangeParent(SMaterial* oldParent, SMaterial* newParent, GBase& from, GBase& to) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const SList* list = List();
    const auto baseOf = [&](const SMaterial* parent) {
        if (parent) return parent->GetThisBase();
        return list ? list->m_Floor.GetBase(m_dwFloorID) : GBase();
    };
    from = baseOf(oldParent);
    to = baseOf(newParent);
    m_Angle += from.angle - to.angle;
    SPArray<SMaterial> children;
    GetChilds(children, false);
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (auto* h = dynamic_cast<SHostedHeight*>(children[i])) h->ChangeHeightBase(from, to);
    return true;
}

void SWall::DrawWallNames(CDC* dc, const SView& view, const GFrame2d& line) const {
    const double half = GetWallThickness() / 2.0;
    const double shift = m_nBasePosition == 2 ? half : m_nBasePosition == 0 ? -half : 0.0;
    const CString name = GetListName(m_dwListID);
    for (int i = line.GetLineSize() - 1; i >= 0; --i) {
        GPoint2d at = line.IsCircle(i) ? line.GetPassPoint(i) : (line.GetPoint(i) + line.GetPoint(line.Next(i))) * 0.5;
        if (shift != 0.0) at = at + line.GetPerpendicular(i, at) * shift;
        kit::DrawPlanLabel(dc, view, GPoint3d(at.x, at.y, 0.0), name, SView::GetTextColor());
    }
}

// ---- selection and creation steps the wall kinds share ----

DWORD SWall::FixAndAdjust(DWORD id) {
    m_dwFixPointID = id;
    AdjustOpening();
    SetCheckWallThicknessChild(true);
    return m_dwFixPointID;
}

bool SWall::CheckDirect(const GFrame3d& frame, const SArray<double>& heights, int basePosition, double extraLeft,
                        double extraRight, int& edges) {
    const int n = frame.GetSize();
    if (n == 0) return false;
    if (n == 1 && !(frame.IsLoop() && frame.IsCircle(0))) return false;
    if (n == 2 && frame.IsLoop() && !frame.IsCircle(0) && !frame.IsCircle(1)) return false;
    edges = frame.IsLoop() ? n : n - 1;
    // Fewer heights than edges would leave edges without one.
    if (heights.GetSize() < edges) return false;
    for (int i = 0; i < edges; ++i)
        if (heights[i] < -kTol) return false;
    if (!SetExtraLeft(extraLeft) || !SetExtraRight(extraRight)) return false;
    if (basePosition < 0 || basePosition > 2) return false;
    m_nBasePosition = basePosition;
    return true;
}

void SWall::FinishDirect() {
    const SList* list = List();
    SetLid(false);
    SetSide(true);
    SetBottom(!(list && list->m_Floor.GetType(m_dwFloorID) == 2));
    m_dwFixPointID = MakePointID(0);
    SetUpdate(true);
}
