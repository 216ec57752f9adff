// The drain's body (a closed tube of the groove's section along the path,
// its top in the parent slab's finished top, mitred at the vertices, every
// face of the drain type) and the search for the slabs a drain crosses.
#include <cmath>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/slab/drain.h"
#include "material/slab/normalslab.h"
#include "material/slab/slabframe.h"
#include "material/view/view.h"
#include "object/crossing.h"

namespace {

bool Hits(const SMaterial& m, const SView& view, const GPoint2d& p) {
    const GPoint2d q = view.GetPoint2d(GPoint3d(p.x, p.y, 0.0));
    return m.IsHit(view, CPoint(static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)))) !=
           SMaterial::kNone;
}

// The slab's finished top over plan points: the slope plane raised along
// its normal by the extra top and, for a slab tapering on top, the taper.
struct SlabTop {
    slabgeom::SlabFrame f;
    double e = 0.0, t1 = 0.0;
    bool ok = false;

    explicit SlabTop(const SNormalSlab& slab) {
        const kivSlabList* row = slab.GetSlabData();
        const double start = row ? row->GetStartThickness() : 0.0, end = row ? row->GetEndThickness() : 0.0;
        ok = slabgeom::Prepare(slab.GetFrame(), slab.GetP1(), slab.GetP2(), start, end, f);
        e = slab.GetExtraTop();
        t1 = slab.GetTaperedType() == 0 ? e + (end - start) : e;
    }
    GPoint3d Normal() const { return GPoint3d(f.nx, f.ny, f.nz); }
    GPoint3d Top(const GPoint2d& p) const {
        // A rectangle with no extent along the slope has no taper.
        const double s = f.E > 1e-9 ? f.Along(p, f.R[3]) / f.E : 0.0;
        const double h = e + (t1 - e) * s;
        return f.Lift(p) + Normal() * h;
    }
};

}  // namespace

void SDrain::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid || kind != kBody) return;
    const SNormalSlab* slab = ParentSlab();
    const GFrame2d g = GetFrame();
    const int n = g.GetSize();
    if (!slab || n < 2) return;
    const SlabTop top(*slab);
    if (!top.ok) return;
    const GPoint3d D = top.Normal() * m_dDepth;
    const double o2 = m_dOffset, o1 = m_dOffset - m_dWidth;
    // Offset direction and scale at each vertex: the mitre at inner vertices.
    std::vector<GVector2d> dir(n);
    std::vector<double> scale(n, 1.0);
    dir[0] = g.StartEdgePerpendicular(0);
    dir[n - 1] = g.EndEdgePerpendicular(n - 2);
    for (int k = 1; k + 1 < n; ++k) {
        const GVector2d p = g.EndEdgePerpendicular(k - 1), q = g.StartEdgePerpendicular(k);
        const double dot = p.x * q.x + p.y * q.y;
        const double sx = p.x + q.x, sy = p.y + q.y, len = std::hypot(sx, sy);
        if (len > 1e-12 && 1.0 + dot > 1e-12) {
            dir[k] = GVector2d(sx / len, sy / len);
            scale[k] = std::sqrt(2.0 / (1.0 + dot));
        } else {
            dir[k] = q;  // the path turns back on itself: no mitre
        }
    }
    const SFaceData opening(kFaceDrain, false, 0, 0, 0);
    const SFaceData floor(kFaceDrain, IsLid() || IsBottom(), 0, 0, 0);
    const SFaceData straight(kFaceDrain, IsSide(), 0, 0, 0);
    const SFaceData curved(kFaceDrain, IsSide(), 1, 0, 0);
    const auto face = [&](std::initializer_list<GPoint3d> pts, const SFaceData& data) {
        GPoints3d poly;
        for (const GPoint3d& p : pts) poly.Add(p);
        solid->AddFace(poly, data);
    };
    const auto sides = [&](const GPoint2d& q, const GVector2d& d, double s, GPoint3d& t1, GPoint3d& t2) {
        t1 = top.Top(GPoint2d(q.x + o1 * s * d.x, q.y + o1 * s * d.y));
        t2 = top.Top(GPoint2d(q.x + o2 * s * d.x, q.y + o2 * s * d.y));
    };
    GPoint3d first1, first2, last1, last2;
    for (int i = 0; i + 1 < n; ++i) {
        GPoints2d pts;
        g.Transform(i, pts);
        const INT_PTR m = pts.GetSize();
        const SFaceData& side = g.IsCircle(i) ? curved : straight;
        GPoint3d p1, p2;
        for (INT_PTR j = 0; j < m; ++j) {
            GVector2d d;
            double s = 1.0;
            if (j == 0) {
                d = dir[i];
                s = scale[i];
            } else if (j == m - 1) {
                d = dir[i + 1];
                s = scale[i + 1];
            } else {
                const GVector2d t = g.GetTangent(i, pts[j]);
                d = GVector2d(t.y, -t.x);
            }
            GPoint3d c1, c2;
            sides(pts[j], d, s, c1, c2);
            if (i == 0 && j == 0) {
                first1 = c1;
                first2 = c2;
            }
            if (j > 0) {
                face({p1, p2, c2, c1}, opening);
                face({p1 - D, p2 - D, c2 - D, c1 - D}, floor);
                face({p1 - D, p1, c1, c1 - D}, side);
                face({p2, p2 - D, c2 - D, c2}, side);
            }
            p1 = c1;
            p2 = c2;
        }
        last1 = p1;
        last2 = p2;
    }
    face({first1, first2, first2 - D, first1 - D}, straight);
    face({last1, last2, last2 - D, last1 - D}, straight);
    solid->Setup();
}

int SDrain::GetSlabIDsIntersectingDrain(SArray<std::pair<GPoints2d, DWORD>>& out) const {
    out.RemoveAll();
    const SObject* body = GetObjectW(kBody);
    if (!m_pMaterials || !body) return 0;
    SPArray<SMaterial> slabs;
    if (m_pMaterials->GetMaterials(slabs, 11, m_dwFloorID) == 0) return 0;
    const SFaceData floorData(kFaceDrain, IsLid() || IsBottom(), 0, 0, 0);
    SArray<const SFace*> floors;
    for (INT_PTR i = 0; i < body->m_faces.GetSize(); ++i)
        if (static_cast<const SFaceData&>(body->m_faces[i]) == floorData) floors.Add(&body->m_faces[i]);
    const SView view;
    const SArray<DWORD> ids = GetIDs(0, kPoint);
    GPoints2d handles;
    for (INT_PTR k = 0; k < ids.GetSize(); ++k) {
        const GPoint3d p = GetPoint(ids[k]);
        handles.Add(GPoint2d(p.x, p.y));
    }
    const GFrame2d path = GetFrame();
    bool haveParent = false;
    std::pair<GPoints2d, DWORD> parentEntry;
    for (INT_PTR s = 0; s < slabs.GetSize(); ++s) {
        const auto* slab = dynamic_cast<const SNormalSlab*>(slabs[s]);
        if (!slab) continue;
        const SObject* sb = slab->GetObjectW(kBody);
        if (!sb) continue;
        const SFaceData lidData(kFaceLid, slab->IsLid(), 0, 0, 0);
        SArray<const SFace*> lids;
        for (INT_PTR i = 0; i < sb->m_faces.GetSize(); ++i)
            if (static_cast<const SFaceData&>(sb->m_faces[i]) == lidData) lids.Add(&sb->m_faces[i]);
        if (floors.GetSize() == 0 || lids.GetSize() == 0) continue;
        GPoints2d pts;
        for (INT_PTR a = 0; a < floors.GetSize(); ++a)
            for (INT_PTR b = 0; b < lids.GetSize(); ++b) {
                GPoints2d cross;
                SFace lidCopy = *lids[b];
                GetCrossPoint(cross, *floors[a], lidCopy);
                for (INT_PTR c = 0; c < cross.GetSize(); ++c) pts.Add(cross[c]);
            }
        bool touch = false;
        for (int v = 0; v < path.GetSize() && !touch; ++v) touch = Hits(*slab, view, path.GetPoint(v));
        const GPoints2d outline = slab->GetFrame().Transform();
        for (INT_PTR k = 0; k < outline.GetSize(); ++k)
            if (Hits(*this, view, outline[k])) pts.Add(outline[k]);
        for (INT_PTR k = 0; k < handles.GetSize(); ++k)
            if (Hits(*slab, view, handles[k])) pts.Add(handles[k]);
        if (pts.GetSize() == 0 && !touch) continue;
        if (slab->GetMaterialID() == m_dwParentID) {
            parentEntry = {pts, slab->GetMaterialID()};
            haveParent = true;
        } else {
            out.Add({pts, slab->GetMaterialID()});
        }
    }
    if (haveParent) out.Add(parentEntry);
    // Of each cluster of coincident points the first remains.
    for (INT_PTR e = 0; e < out.GetSize(); ++e) {
        GPoints2d& pts = out[e].first;
        for (INT_PTR i = pts.GetSize() - 1; i >= 0; --i)
            for (INT_PTR j = 0; j < pts.GetSize(); ++j)
                if (j != i && std::fabs(pts[i].x - pts[j].x) < 0.0001 && std::fabs(pts[i].y - pts[j].y) < 0.0001) {
                    pts.RemoveAt(i);
                    break;
                }
    }
    return static_cast<int>(out.GetSize());
}
