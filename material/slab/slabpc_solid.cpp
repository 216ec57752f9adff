// The precast panel's body: a slab of constant thickness on the plane
// through the first slope point, built either as a prism square to the
// panel (eaves top 0) or as a box over the slope rectangle cut by the
// outline's vertical prism (eaves top 1).
#include "material/slab/slabframe.h"
#include "material/slab/slabpc.h"
#include "object/boolean.h"

using namespace slabgeom;

void SSlabPC::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid || kind != kBody) return;
    SlabFrame f;
    if (!Prepare(GetFrame(), GetP1(), GetP2(), 0.0, 0.0, f)) return;
    const FaceFlags flags{IsLid(), IsBottom(), IsSide()};
    const GPoint3d n(f.nx, f.ny, f.nz);
    if (m_nEavesTop != 1) {
        const GPoint3d D = n * m_dThickness;
        GPoints3d lid, under;
        for (const Edge& e : f.edges) {
            for (INT_PTR j = 0; j + 1 < e.pts.GetSize(); ++j) {
                const GPoint3d a = f.Lift(e.pts[j]), b = f.Lift(e.pts[j + 1]);
                Face(solid, {a + D, b + D, b, a}, kFaceSide, flags.side, e.arc ? 1 : 0);
                lid.Add(a + D);
                under.Add(a);
            }
        }
        Face(solid, lid, kFaceLid, flags.lid);
        Face(solid, under, kFaceBottom, flags.bottom);
        solid->Setup();
        return;
    }
    // Both raise the upper face to the distance thickness from the underside.
    const GPoint3d up = m_nEavesBottom == 1 ? GPoint3d(0.0, 0.0, m_dThickness / f.nz) : n * m_dThickness;
    const GPoint3d low[4] = {f.Lift(f.R[0]), f.Lift(f.R[1]), f.Lift(f.R[3]), f.Lift(f.R[2])};
    GPoint3d q[8];
    for (int k = 0; k < 4; ++k) {
        q[k] = low[k] + up;
        q[k + 4] = low[k];
    }
    SObject box, prism;
    Box(&box, q, flags);
    double zlo, zhi;
    ZRange(box, zlo, zhi);
    ClipPrism(&prism, f.edges, zlo, zhi, flags);
    BooleanObjectAnd(solid, &box, &prism);
    solid->Setup();
}
