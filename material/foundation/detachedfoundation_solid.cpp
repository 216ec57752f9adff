// The detached foundation's solids: the footing with its sloped top, the
// excavation, the leveling-concrete and broken-stone layers, the rubble and
// the section-only solid, and the footing's side of the column contract.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "material/element/materials.h"
#include "material/foundation/detachedfoundation.h"
#include "material/kit/earthpiece.h"
#include "material/kit/plangrid.h"
#include "material/kit/section.h"
#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "object/boolean.h"

namespace {

constexpr int kDetachedPart = 0;  // the detached foundation's part index in the earthwork settings
const int kCorner[4] = {0, 1, 3, 2};  // pedestal corner of each quadrant

GPoints3d Polygon(std::initializer_list<GPoint3d> points) {
    GPoints3d q;
    for (const GPoint3d& p : points) q.Add(p);
    return q;
}

// Quadrant of x about c with the direction d and its left normal e.
int Quadrant(const GPoint2d& x, const GPoint2d& c, const GVector2d& d, const GVector2d& e) {
    const GPoint3d r(x.x - c.x, x.y - c.y, 0.0);
    const double de = e * r, dd = d * r;
    if (de <= 0.0) return dd <= 0.0 ? 0 : 1;
    return dd > 0.0 ? 2 : 3;
}

}  // namespace

void SDetachedFoundation::MakeObject(SObject* solid, int kind, int flag) {
    if (!solid) return;
    SMaterial::MakeObject(solid, kind, flag);
    const kivFoundationList* row = GetData();
    if (!row || kind < kBody || kind > kBrokenStoneSolid) return;
    const SList* list = List();
    const GPoint3d p = GetGlobalBasePoint();
    const double lc = list && IsLevelingConcrete() ? list->m_UnderConcrete.GetLevelingConcreteThickness(kDetachedPart) : 0.0;
    const double bs = list && IsBrokenStone() ? list->m_UnderConcrete.GetBrokenStoneThickness(kDetachedPart) : 0.0;
    const bool withExtra = !m_ExtraShape.GetRect().IsRectEmpty();
    switch (kind) {
        case kBody:
            if (withExtra) {
                SObject section, extra;
                section.CopyData(solid);
                extra.CopyData(solid);
                MakeObject(&section, SectionShape(*row), row);
                MakeObject(&extra, ExtraSectionShape(), row);
                if (!BooleanObjectOr(solid, &section, &extra)) solid->CopyShape(&section);
            } else {
                MakeObject(solid, SectionShape(*row), row);
            }
            break;
        case kExcavationSolid:
            MakeExcavation(solid, *row, lc, bs);
            break;
        case kLevelingSolid:
            MakeLayer(solid, *row, p.z, p.z - lc);
            break;
        default:
            MakeLayer(solid, *row, p.z - lc, p.z - lc - bs);
            break;
    }
    solid->Setup();
}

void SDetachedFoundation::MakeObject(SObject* solid, const GFrame2d& outline, const kivFoundationList* row) const {
    if (!solid || !row || outline.GetSize() == 0) return;
    const double h4 = row->GetValue(4), h5 = row->GetValue(5);
    const GPoint3d p = GetGlobalBasePoint();
    const GFrame2d placed = PlaceOutline(outline, PlacementRect(*row));
    SRectangle box;
    placed.GetRect(box);
    const GPoint2d c = box[8];
    const GVector2d d = box.GetVX();
    const GVector2d e = box.GetVY();
    const bool haunch = std::fabs(h5) > kTol;
    const double zTop = p.z + h4 + h5;
    // Without a pedestal worked out yet the haunch rises to the base point.
    auto corner = [&](int q) {
        const GPoint2d k = m_Pedestal.IsRectNull() ? GPoint2d(p.x, p.y) : m_Pedestal[kCorner[q]];
        return k + zTop;
    };
    const bool ccw = placed.GetSpace() >= 0.0;
    const SFaceData lidData(kFaceLid, IsLid(), 0, 0, 0);
    GPoints3d bottom;
    for (int i = 0; i < placed.GetLineSize(); ++i) {
        GPoints2d pts;
        placed.Transform(i, pts);
        const SFaceData sideData(kFaceSide, IsSide(), placed.IsCircle(i) ? 1 : 0, 0, 0);
        for (int j = 0; j + 1 < static_cast<int>(pts.GetSize()); ++j) {
            const GPoint3d a = pts[j] + (p.z + h4), b = pts[j + 1] + (p.z + h4);
            if (haunch) {
                const int qa = Quadrant(pts[j], c, d, e), qb = Quadrant(pts[j + 1], c, d, e);
                auto triangle = [&](const GPoint3d& x, const GPoint3d& y, const GPoint3d& z) {
                    const GVector3d n(x, y, z);
                    solid->AddFace(Polygon({x, y, z}), std::fabs(n.z) > kTol ? lidData : sideData);
                };
                const int diff = (qa - qb + 4) % 4;
                if (diff == 0) {
                    triangle(a, b, corner(qb));
                } else if (diff != 2) {
                    triangle(a, corner(qa), corner(qb));
                    triangle(a, b, corner(qb));
                } else {
                    const int qm = ccw ? (qb + 3) % 4 : (qb + 1) % 4;
                    triangle(a, corner(qa), corner(qm));
                    triangle(b, corner(qb), corner(qm));
                    triangle(a, b, corner(qm));
                }
            }
            solid->AddFace(Polygon({pts[j] + p.z, pts[j] + (p.z + h4), pts[j + 1] + (p.z + h4), pts[j + 1] + p.z}),
                           sideData);
            bottom.Add(pts[j] + p.z);
        }
    }
    GPoints3d top;
    if (haunch) {
        for (int q = 0; q < 4; ++q) top.Add(corner(q));
    } else {
        for (int k = 0; k < static_cast<int>(bottom.GetSize()); ++k) top.Add(bottom[k] + GPoint3d(0.0, 0.0, h4));
    }
    solid->AddFace(top, lidData);
    solid->AddFace(bottom, SFaceData(kFaceBottom, IsBottom(), 0, 0, 0));
    solid->Setup();
}

void SDetachedFoundation::MakeObject(SObject* solid, const GFrame2d& outline, const kivFoundationList* row, double top,
                                     double bottom) const {
    if (!solid || !row) return;
    kit::AddLayerPiece(solid, PlaceOutline(outline, PlacementRect(*row)), IsExtraExcavated() ? 100.0 : 0.0, top, bottom, IsSide());
}

void SDetachedFoundation::MakeLayer(SObject* solid, const kivFoundationList& row, double top, double bottom) const {
    const bool withExtra = !m_ExtraShape.GetRect().IsRectEmpty();
    const GFrame2d outline = SectionShape(row);
    if (!withExtra) {
        MakeObject(solid, outline, &row, top, bottom);
        return;
    }
    SObject section, extra;
    section.CopyData(solid);
    extra.CopyData(solid);
    MakeObject(&section, outline, &row, top, bottom);
    MakeObject(&extra, ExtraSectionShape(), &row, top, bottom);
    if (section.IsEmpty() || extra.IsEmpty() || !BooleanObjectOr(solid, &section, &extra))
        solid->CopyShape(section.IsEmpty() ? &extra : &section);
}

void SDetachedFoundation::MakeExcavation(SObject* solid, const kivFoundationList& row, double lc, double bs) const {
    const SList* list = List();
    if (!list) return;
    const GPoint3d p = GetGlobalBasePoint();
    double zb = p.z - lc - bs;
    if (IsRubble()) {
        const double rb = GetRubbleBottom();
        zb = rb < p.z ? rb : p.z;
    }
    const double gl = list->m_Floor.GetExcavationGL(m_dwFloorID);
    const double depth = gl - zb;
    const SRect2d section = PlacementRect(row);
    SRect2d foot = section;
    if (!m_ExtraShape.GetRect().IsRectEmpty())
        foot |= m_bMirror ? kit::OutlineRect(ExtraSectionShape()) : m_ExtraShape.GetRect();
    const SRectangle s(GPoint2d(section.left, section.top), GPoint2d(section.right, section.bottom), GVector2d(1.0, 0.0));
    SRectangle r(GPoint2d(foot.left, foot.top), GPoint2d(foot.right, foot.bottom), GVector2d(1.0, 0.0));
    r = r - s.GetPointFromZero(m_nBasePosition);
    r.SetAngle(GetAngle(), GPoint2d());
    r = r + GPoint2d(p.x, p.y);
    if (depth < kTol) return;
    kit::WorkArea work = kit::GetWorkArea(&list->m_UnderConcrete, depth, IsExtraExcavated(), IsSlopeExcavated());
    if (IsRubble()) work.width += 100.0;
    kit::AddRectanglePit(solid, r, zb, gl, work.width, work.slope);
}

void SDetachedFoundation::MakeRubbleObject(SObject* solid) const {
    if (!solid) return;
    StampRubble(solid);
    const kivFoundationList* row = GetData();
    if (!row) return;
    const double z = GetGlobalBasePoint().z;
    const double rb = GetRubbleBottom();
    if (rb + kTol > z) return;
    MakeLayer(solid, *row, z, rb);
    solid->Setup();
}

void SDetachedFoundation::MakeOthersObject() {
    m_ExtraObject.RemoveAll();
    const kivFoundationList* row = GetData();
    if (row && !m_ExtraShape.GetRect().IsRectEmpty()) {
        SObject section;
        SMaterial::MakeObject(&section, kBody, 0);
        MakeObject(&section, SectionShape(*row), row);
        SMaterial::MakeObject(&m_ExtraObject, kBody, 0);
        BooleanObjectAnd(&m_ExtraObject, &section, m_pObject);
    }
    SFoundation::MakeOthersObject();
}

// ---- the column contract ----

bool SDetachedFoundation::StandsOn(const SColumn& c, const GFrame2d& outline) {
    static const int kOrder[4] = {2, 1, 3, 0};
    for (int k : kOrder) {
        const GPoint3d q = c.GetPoint(SColumn::kReferencePoint + static_cast<DWORD>(k));
        if (Touches(outline, GPoint2d(q.x, q.y))) return true;
    }
    return false;
}

bool SDetachedFoundation::PedestalCorners(const SColumn& c, GPoint2d (&corners)[4]) {
    const kivColumnData* cell = c.GetData();
    if (!cell) return false;
    SRect2d r = cell->GetRect();
    if (!c.GetExtraShape().GetRect().IsRectEmpty()) r |= c.GetExtraShape().GetRect();
    const GPoint3d origin = c.GetPoint(SColumn::kReferencePoint + 8);
    SRectangle cr(GPoint2d(r.left, r.top), GPoint2d(r.right, r.bottom), GVector2d(1.0, 0.0));
    cr.SetAngle(c.GetAngle(), GPoint2d());
    cr = cr + GPoint2d(origin.x, origin.y);
    int n = 0;
    for (int k : {0, 3, 1, 2}) corners[n++] = cr[k];
    return true;
}

namespace {
// Exactly the same bits (what a footing kept must be what it would work out).
template <class T>
bool Same(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

namespace {

// The columns of the floors asked for in a refresh pass, filed by the plan
// bounds of their section corners.
struct ColumnIndex : SMaterials::PassIndex {
    static constexpr int kKey = 4;  // the columns' base parts code
    struct Floor {
        std::vector<SColumn*> columns;  // in container order
        std::unordered_map<const SColumn*, int> number;
        kit::PlanGrid grid;
    };
    std::unordered_map<DWORD, Floor> floors;

    Floor& Of(SMaterials& ms, DWORD floorID) {
        auto [it, fresh] = floors.try_emplace(floorID);
        Floor& f = it->second;
        if (!fresh) return f;
        SPArray<SMaterial> found;
        ms.GetMaterials(found, 4, floorID);
        std::vector<SRect2d> bounds;
        for (int i = 0; i < static_cast<int>(found.GetSize()); ++i) {
            auto* c = dynamic_cast<SColumn*>(found[i]);
            if (!c) continue;
            f.number[c] = static_cast<int>(f.columns.size());
            f.columns.push_back(c);
            SRect2d r(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
            for (int k = 0; k < 4; ++k) {
                const GPoint3d q = c->GetPoint(SColumn::kReferencePoint + static_cast<DWORD>(k));
                r = SRect2d(std::min(r.left, q.x), std::min(r.top, q.y), std::max(r.right, q.x), std::max(r.bottom, q.y));
            }
            // NaN corners: weighed by every question.
            if (!(std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom)))
                r = SRect2d(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX);
            bounds.push_back(r);
        }
        f.grid.Build(bounds);
        return f;
    }
};

// The plan bounds of an outline, widened by the distance within which a
// point touches it and by room for arcs the bounds were taken on in pieces;
// empty (left > right) for an outline without vertices.
SRect2d TouchBounds(const GFrame2d& outline) {
    if (outline.GetSize() == 0) return SRect2d(1.0, 1.0, -1.0, -1.0);
    const SRect2d r = kit::OutlineRect(outline);
    const double x1 = std::min(r.left, r.right), x2 = std::max(r.left, r.right);
    const double y1 = std::min(r.top, r.bottom), y2 = std::max(r.top, r.bottom);
    const double margin = 10.0 + 0.01 * std::max(x2 - x1, y2 - y1);
    return SRect2d(x1 - margin, y1 - margin, x2 + margin, y2 + margin);
}

}  // namespace

void SDetachedFoundation::ColumnsNear(const GFrame2d& outline, SColumn* asking, std::vector<SColumn*>& out) const {
    out.clear();
    if (m_pMaterials->GetPassGeneration() == 0) {
        SPArray<SMaterial> found;
        m_pMaterials->GetMaterials(found, 4, m_dwFloorID);
        for (int i = 0; i < static_cast<int>(found.GetSize()); ++i)
            if (auto* c = dynamic_cast<SColumn*>(found[i])) out.push_back(c);
        return;
    }
    auto* index = static_cast<ColumnIndex*>(m_pMaterials->GetPassIndex(ColumnIndex::kKey));
    if (!index) {
        m_pMaterials->SetPassIndex(ColumnIndex::kKey, std::make_unique<ColumnIndex>());
        index = static_cast<ColumnIndex*>(m_pMaterials->GetPassIndex(ColumnIndex::kKey));
    }
    const ColumnIndex::Floor& f = index->Of(*m_pMaterials, m_dwFloorID);
    std::vector<int> ks;
    f.grid.Meeting(TouchBounds(outline), ks);
    // The column asking stands where it stands now, filed where it stood.
    if (asking) {
        const auto n = f.number.find(asking);
        if (n != f.number.end()) ks.push_back(n->second);
    }
    kit::PlanGrid::Settle(ks);
    for (int k : ks) out.push_back(f.columns[static_cast<size_t>(k)]);
}

bool SDetachedFoundation::GetColumnReach(SRect2d& reach, std::vector<const SColumn*>& counted) {
    for (const ColumnsOn::Entry& e : m_ColumnsOn.columns) counted.push_back(e.column);
    const kivFoundationList* row = GetData();
    if (!row || !m_pMaterials) {
        // Nothing to connect (ConnectTo answers at once).
        reach = SRect2d(1.0, 1.0, -1.0, -1.0);
        return true;
    }
    // The state before the next edit is the one of the pass's start.
    AdoptStateAfterLoad();
    // A column concerns the footing when a corner of its section touches the
    // placed outline, or touched the outline of the last structural edit;
    // the pedestal lies within them.
    reach = SRect2d(1.0, 1.0, -1.0, -1.0);
    auto add = [&reach](const SRect2d& r) {
        if (!(r.left <= r.right && r.top <= r.bottom)) return;
        reach = reach.left <= reach.right ? SRect2d(std::min(reach.left, r.left), std::min(reach.top, r.top),
                                                    std::max(reach.right, r.right), std::max(reach.bottom, r.bottom))
                                          : r;
    };
    add(TouchBounds(PlaceOutline(SectionShape(*row), PlacementRect(*row))));
    add(TouchBounds(m_PlanOutline));
    if (!m_Pedestal.IsRectEmpty()) {
        const SRect2d p(m_Pedestal);
        add(SRect2d(std::min(p.left, p.right), std::min(p.top, p.bottom), std::max(p.left, p.right),
                    std::max(p.top, p.bottom)));
    }
    return std::isfinite(reach.left) && std::isfinite(reach.top) && std::isfinite(reach.right) &&
           std::isfinite(reach.bottom);
}

bool SDetachedFoundation::ConnectTo(SColumn* column) {
    const kivFoundationList* row = GetData();
    if (!row || !m_pMaterials) return false;
    AdoptStateAfterLoad();
    const GPoint3d p = GetGlobalBasePoint();
    const GFrame2d o = PlaceOutline(SectionShape(*row), PlacementRect(*row));
    SRectangle f;
    o.GetRect(f);
    const SRectangle start(GetAngle());
    SRectangle t = start;
    auto wasOn = [this](const SColumn* c) {
        if (!c->IsCornerCached()) return false;
        for (int k = 3; k >= 0; --k) {
            const GPoint3d q = c->GetCornerCache(k);
            if (Touches(m_PlanOutline, GPoint2d(q.x, q.y))) return true;
        }
        return false;
    };
    const bool givenWasOn = column && wasOn(column);
    bool handled = false, changed = false;
    // A column standing on the footing that takes part in this connection
    // is lowered onto it.
    auto lower = [&](SColumn* c) {
        if ((IsUpdate() || c->IsUpdate()) && (!column || column == c)) {
            const bool stood = column ? givenWasOn : wasOn(c);
            const GPoint3d b = c->GetPoint(0);
            if (std::fabs(b.z - p.z) > kTol && !stood) {
                c->WillChange(*this);
                c->MovePoint(0, GPoint3d(b.x, b.y, p.z), false);
            }
            if (c->IsUpdate()) changed = true;
            handled = true;
        }
    };
    // The columns on the footing and the pedestal they make were worked out
    // earlier in this pass for the footing as it stands: when the column
    // asking stands on it (or not) as it stood then, and the columns kept
    // give the pedestal what they gave then, only those are weighed again.
    const unsigned pass = m_pMaterials->GetPassGeneration();
    ColumnsOn& kept = m_ColumnsOn;
    auto keptStillHold = [&] {
        for (const ColumnsOn::Entry& e : kept.columns) {
            GPoint2d corners[4];
            const bool hasCell = PedestalCorners(*e.column, corners);
            if (hasCell != e.hasCell || (hasCell && !Same(corners, e.corners))) return false;
        }
        return true;
    };
    bool reused = false;
    if (column && pass != 0 && kept.pass == pass && kept.owner == m_pMaterials && Same(kept.base, p) &&
        Same(kept.outline, f) && Same(kept.start, start)) {
        const bool on = !column->IsDelete() && StandsOn(*column, o);
        const bool listed = std::any_of(kept.columns.begin(), kept.columns.end(),
                                        [column](const ColumnsOn::Entry& e) { return e.column == column; });
        if (on == listed) {
            if (on) lower(column);
            reused = keptStillHold();
            if (reused) t = kept.pedestal;
        }
    }
    if (!reused) {
        // (A column lowered above is not lowered again: it stands at the
        // footing's bottom now.)
        handled = changed = false;
        kept.pass = 0;
        kept.columns.clear();
        std::vector<SColumn*> columns;
        ColumnsNear(o, column, columns);
        for (SColumn* c : columns) {
            // A deleted column stays in the container until its own refresh.
            if (c->IsDelete() || !StandsOn(*c, o)) continue;
            lower(c);
            ColumnsOn::Entry e;
            e.column = c;
            e.hasCell = PedestalCorners(*c, e.corners);
            if (e.hasCell)
                for (const GPoint2d& q : e.corners) t |= q;
            kept.columns.push_back(e);
        }
        if (pass != 0) {
            kept.owner = m_pMaterials;
            kept.pass = pass;
            kept.base = p;
            kept.outline = f;
            kept.start = start;
            kept.pedestal = t;
        } else {
            kept.columns.clear();
        }
    }
    if (!t.IsRectEmpty()) {
        const GVector2d d = t.GetVX(), n = t.GetVY();
        auto along = [](const GVector2d& v, const GPoint2d& a, const GPoint2d& b) {
            return v * GPoint3d(a.x - b.x, a.y - b.y, 0.0);
        };
        double delta = along(d, f[0], t[0]);
        if (delta > kTol) t.Setup(0, t[0] + d * delta);
        delta = along(n, f[0], t[0]);
        if (delta > kTol) t.Setup(0, t[0] + n * delta);
        delta = along(d, f[3], t[3]);
        if (delta < -kTol) t.Setup(3, t[3] + d * delta);
        delta = along(n, f[3], t[3]);
        if (delta < -kTol) t.Setup(3, t[3] + n * delta);
    } else {
        t.Setup(8, GPoint2d(p.x, p.y));
    }
    if (std::fabs(row->GetValue(5)) > kTol && t != m_Pedestal) {
        // The body was built up to the pedestal worked out before: it is
        // built anew when a column on the footing changed, and when the
        // pedestal changed all the same (a column moved off the footing or
        // went). The first pedestal of a footing read or copied is the one
        // its body is built up to, and changes nothing.
        const bool built = !m_Pedestal.IsRectNull();
        m_Pedestal = t;
        if (changed || (built && !IsUpdate())) SetUpdate(true);
    }
    return handled;
}
