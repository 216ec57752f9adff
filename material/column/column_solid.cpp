// The column's solids: the body swept along the axis, the leveling-concrete
// and broken-stone layers under it, the excavation, and the section-only
// solid shown dotted in plan.
#include <cmath>
#include <vector>

#include "material/column/column.h"
#include "material/kit/mitre.h"
#include "material/kit/section.h"
#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "object/boolean.h"

namespace {

constexpr double kTol = 0.0001;
constexpr int kColumnPart = 2;  // the column's part index in the earthwork settings
const GVector3d kUp(0.0, 0.0, 1.0);

// The unit plan direction of t (zero when t is vertical).
GVector3d PlanDirection(const GVector3d& t) { return GVector3d(t.x, t.y, 0.0); }

// The unit vector of t x (t x Z): square to t in the vertical plane through t.
GVector3d AcrossSlope(const GVector3d& t) { return GVector3d(t, GVector3d(t, kUp)); }

// Where the section is laid at one station of the axis.
struct Station {
    GPoint3d v;
    GVector3d h;
    GVector3d u;
    double k = 1.0;
    GPoint3d Place(const GPoint2d& p) const {
        const double hp = h.x * p.x + h.y * p.y;
        return GPoint3d(v.x + p.x - hp * h.x + k * hp * u.x, v.y + p.y - hp * h.y + k * hp * u.y,
                        v.z - hp * h.z + k * hp * u.z);
    }
};

Station EndStation(const GPoint3d& v, const GVector3d& t) {
    Station s;
    s.v = v;
    s.h = PlanDirection(t);
    if (std::fabs(t.z) > kTol) {
        s.u = s.h;
        s.k = 1.0 / std::fabs(t.z);
    } else {
        s.u = AcrossSlope(t);
    }
    return s;
}

Station InnerStation(const GPoint3d& v, const GVector3d& t, double k) {
    Station s;
    s.v = v;
    s.h = PlanDirection(t);
    s.u = AcrossSlope(t);
    s.k = k;
    return s;
}

std::vector<GPoints2d> EdgePoints(const GFrame2d& outline) {
    std::vector<GPoints2d> edges(outline.GetLineSize());
    for (int e = 0; e < outline.GetLineSize(); ++e) outline.Transform(e, edges[e]);
    return edges;
}

// The points of every edge without its last one, placed at a station.
GPoints3d Ring(const std::vector<GPoints2d>& edges, const Station& s) {
    GPoints3d ring;
    for (const GPoints2d& pts : edges)
        for (int j = 0; j + 1 < static_cast<int>(pts.GetSize()); ++j) ring.Add(s.Place(pts[j]));
    return ring;
}

GPoints3d Quad(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d) {
    GPoints3d q;
    q.Add(a);
    q.Add(b);
    q.Add(c);
    q.Add(d);
    return q;
}

}  // namespace

void SColumn::MakeObject(SObject* solid, int kind, int flag, bool withExtra) {
    if (!solid) return;
    SMaterial::MakeObject(solid, kind, flag);
    const kivColumnData* cell = GetData();
    const SList* list = List();
    const GPoint3d v0 = m_Frame.GetSize() > 0 ? m_Frame.GetPoint(0, GetBase()) : GPoint3d();
    const double lc = list && IsLevelingConcrete() ? list->m_UnderConcrete.GetLevelingConcreteThickness(kColumnPart) : 0.0;
    const double bs = list && IsBrokenStone() ? list->m_UnderConcrete.GetBrokenStoneThickness(kColumnPart) : 0.0;
    switch (kind) {
        case kBody: {
            if (!cell) return;
            if (withExtra && !m_ExtraShape.GetRect().IsRectEmpty()) {
                SObject section, extra;
                SMaterial::MakeObject(&section, kBody, 0);
                SMaterial::MakeObject(&extra, kBody, 0);
                MakeObject(&section, GetSectionShape());
                MakeObject(&extra, GetExtraSectionShape());
                if (!BooleanObjectOr(solid, &section, &extra)) solid->CopyShape(&section);
            } else {
                MakeObject(solid, GetSectionShape());
            }
            break;
        }
        case kExcavationSolid:
            if (cell) MakeExcavation(solid, v0.z - lc - bs);
            break;
        case kLevelingSolid:
            MakeObject(solid, v0.z, v0.z - lc);
            break;
        case kBrokenStoneSolid:
            MakeObject(solid, v0.z - lc, v0.z - lc - bs);
            break;
        default:
            break;
    }
}

void SColumn::MakeObject(SObject* solid, const GFrame2d& outline) {
    if (!solid) return;
    const GFrame2d placed = kit::PlaceSection(outline, GetSectionRect(), m_nBasePosition, GetAngle());
    const GFrame3d g = GetFrame();
    const int axisEdges = g.GetLineSize();
    const std::vector<GPoints2d> edges = EdgePoints(placed);
    if (axisEdges < 1 || edges.empty()) {
        solid->Setup();
        return;
    }
    const SFaceData bottomData(kFaceBottom, IsBottom(), 0, 0, 0);
    const SFaceData lidData(kFaceLid, IsLid(), 0, 0, 0);

    Station first, last;
    for (int i = 0; i < axisEdges; ++i) {
        GPoints3d q;
        g.Transform(i, q);
        const int m = static_cast<int>(q.GetSize());
        std::vector<Station> st(m);
        for (int j = 0; j < m; ++j) {
            if (j == 0 && i == 0) {
                st[j] = EndStation(q[j], g.StartEdgeTangent3d(0));
            } else if (j == m - 1 && i == axisEdges - 1) {
                st[j] = EndStation(q[j], g.EndEdgeTangent3d(axisEdges - 1));
            } else if (j == 0 || j == m - 1) {
                const int before = j == 0 ? i - 1 : i;
                const GVector3d a = g.EndEdgeTangent3d(before);
                const GVector3d b = g.StartEdgeTangent3d(before + 1);
                const kit::Mitre3d mitre = kit::MitreOf(a, b);
                st[j] = InnerStation(q[j], mitre.dir, mitre.fac);
            } else {
                st[j] = InnerStation(q[j], g.GetTangent3d(i, q[j]), 1.0);
            }
        }
        if (i == 0) {
            first = st.front();
            solid->AddFace(Ring(edges, first), bottomData);
        }
        if (i == axisEdges - 1) last = st.back();

        const bool axisArc = g.IsCircle(i);
        GVector3d arcNormal;
        if (axisArc) arcNormal = GVector3d(g.GetPoint(i), g.GetPassPoint(i), g.GetPoint(g.Next(i)));
        for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
            const bool outlineArc = placed.IsCircle(e);
            int form = outlineArc ? 1 : 0;
            if (axisArc) {
                if (outlineArc) {
                    form = 3;
                } else {
                    const GPoint2d a = placed.GetPoint(e);
                    const GPoint2d b = placed.GetPoint(placed.Next(e));
                    const GVector3d d(b.x - a.x, b.y - a.y, 0.0);
                    form = std::fabs(d * arcNormal) > kTol ? 1 : 0;
                }
            }
            const SFaceData sideData(kFaceSide, IsSide(), form, 0, 0);
            const GPoints2d& pts = edges[e];
            for (int j = 0; j + 1 < m; ++j)
                for (int k = 0; k + 1 < static_cast<int>(pts.GetSize()); ++k)
                    solid->AddFace(Quad(st[j].Place(pts[k]), st[j].Place(pts[k + 1]), st[j + 1].Place(pts[k + 1]),
                                        st[j + 1].Place(pts[k])),
                                   sideData);
        }
    }
    solid->AddFace(Ring(edges, last), lidData);
    solid->Setup();
}

void SColumn::MakeLayerPiece(SObject* piece, const GFrame2d& outline, const SRect2d& rect, double top,
                             double bottom) const {
    if (outline.GetSize() == 0) return;
    double e = 0.0;
    if (IsExtraExcavated()) e = outline.GetSpace() > 0.0 ? 100.0 : -100.0;
    const GPoint3d v0 = m_Frame.GetSize() > 0 ? m_Frame.GetPoint(0, GetBase()) : GPoint3d();
    const GFrame2d placed = kit::PlaceSection(outline, rect, m_nBasePosition, GetAngle(), GPoint2d(v0.x, v0.y));
    const int edges = placed.GetLineSize();
    const int n = placed.GetSize();
    // The offset vertices.
    std::vector<GPoint2d> vertex(n);
    for (int i = 0; i < n; ++i) {
        GPoint2d p = placed.GetPoint(i);
        if (e != 0.0 && edges > 0) {
            const kit::Mitre2d m =
                kit::MitreOf(placed.EndEdgePerpendicular(placed.Previous(i)), placed.StartEdgePerpendicular(i));
            p = p + m.dir * (e * m.fac);
        }
        vertex[i] = p;
    }
    const SFaceData lidData(kFaceLid, false, 0, 0, 0);
    const SFaceData bottomData(kFaceBottom, false, 0, 0, 0);
    GPoints3d upper, lower;
    for (int i = 0; i < edges; ++i) {
        GPoints2d pts;
        placed.Transform(i, pts);
        const int m = static_cast<int>(pts.GetSize());
        std::vector<GPoint2d> off(m);
        for (int j = 0; j < m; ++j) {
            if (j == 0)
                off[j] = vertex[i];
            else if (j == m - 1)
                off[j] = vertex[placed.Next(i)];
            else
                off[j] = e != 0.0 ? pts[j] + placed.GetPerpendicular(i, pts[j]) * e : pts[j];
        }
        const SFaceData sideData(kFaceSide, IsSide(), placed.IsCircle(i) ? 1 : 0, 0, 0);
        for (int j = 0; j + 1 < m; ++j) {
            piece->AddFace(Quad(off[j] + top, off[j] + bottom, off[j + 1] + bottom, off[j + 1] + top), sideData);
            upper.Add(off[j] + top);
            lower.Add(off[j] + bottom);
        }
    }
    piece->AddFace(upper, lidData);
    piece->AddFace(lower, bottomData);
    piece->Setup();
}

void SColumn::MakeObject(SObject* solid, double top, double bottom) {
    if (!solid || !GetData()) return;
    const SRect2d rect = GetSectionRect();
    SObject section, extra;
    MakeLayerPiece(&section, GetSectionShape(), rect, top, bottom);
    MakeLayerPiece(&extra, GetExtraSectionShape(), rect, top, bottom);
    if (!section.IsEmpty() && !extra.IsEmpty())
        BooleanObjectOr(solid, &section, &extra);
    else if (!section.IsEmpty())
        solid->CopyShape(&section);
    else if (!extra.IsEmpty())
        solid->CopyShape(&extra);
}

void SColumn::MakeExcavation(SObject* solid, double zb) const {
    const SList* list = List();
    if (!list) return;
    const GPoint3d v0 = m_Frame.GetSize() > 0 ? m_Frame.GetPoint(0, GetBase()) : GPoint3d();
    const double gl = list->m_Floor.GetExcavationGL(m_dwFloorID);
    const double depth = gl - zb;
    const SRect2d section = GetSectionRect();
    SRect2d foot = section;
    // An extra shape widens the footprint; without one the section alone
    // counts (a null rectangle would pull the footprint to the origin).
    if (!m_ExtraShape.GetRect().IsRectEmpty())
        foot |= m_bMirror ? kit::OutlineRect(GetExtraSectionShape()) : m_ExtraShape.GetRect();
    SRectangle r(GPoint2d(foot.left, foot.top), GPoint2d(foot.right, foot.bottom), GVector2d(1.0, 0.0));
    const SRectangle s(GPoint2d(section.left, section.top), GPoint2d(section.right, section.bottom),
                       GVector2d(1.0, 0.0));
    r = r - s.GetPointFromZero(m_nBasePosition);
    r.SetAngle(GetAngle(), GPoint2d());
    r = r + GPoint2d(v0.x, v0.y);
    if (depth < kTol) return;
    const kit::WorkArea work = kit::GetWorkArea(&list->m_UnderConcrete, depth, IsExtraExcavated(), IsSlopeExcavated());
    static const int kOrder[4] = {0, 1, 3, 2};
    r.InflateRect(work.width, work.width);
    GPoints3d bottomFace, topFace;
    GPoint3d lo[4], hi[4];
    for (int c = 0; c < 4; ++c) lo[c] = r[kOrder[c]] + zb;
    r.InflateRect(depth * work.slope, depth * work.slope);
    for (int c = 0; c < 4; ++c) hi[c] = r[kOrder[c]] + gl;
    for (int c = 0; c < 4; ++c) {
        bottomFace.Add(lo[c]);
        topFace.Add(hi[c]);
    }
    solid->AddFace(bottomFace, SFaceData(kFaceBottom, false, 0, 0, 0));
    solid->AddFace(topFace, SFaceData(kFaceLid, false, 0, 0, 0));
    const SFaceData sideData(kFaceSide, false, 0, 0, 0);
    for (int c = 0; c < 4; ++c) {
        const int d = (c + 1) % 4;
        solid->AddFace(Quad(hi[c], lo[c], lo[d], hi[d]), sideData);
    }
    solid->Setup();
}

void SColumn::MakeOthersObject() {
    if (m_ExtraShape.GetRect().IsRectEmpty()) {
        delete m_pExtraObject;
        m_pExtraObject = nullptr;
        return;
    }
    if (!m_pExtraObject) m_pExtraObject = new SObject;
    SMaterial::MakeObject(m_pExtraObject, kBody, 0);
    SObject section;
    MakeObject(&section, kBody, 0, false);
    BooleanObjectAnd(m_pExtraObject, &section, m_pObject);
}
