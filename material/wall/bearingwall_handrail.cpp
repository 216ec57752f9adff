// The body of a bearing wall with the handrail form: the stepped-top body on
// the foot line, every segment at its own height above the foot, the faces
// leaning between their foot and top offsets by the signed taper.
#include "material/wall/bearingwall.h"
#include "material/wall/bearingwall_sweep.h"
#include "material/wall/steppedtop.h"

void SBearingWall::MakeHandrailObject(SObject* solid, int, int, bool extras) const {
    if (!solid) return;
    // Heights are empty after loading: fill them from the outlines first.
    if (HasHandrail() && m_Handrail.GetSize() == 0) const_cast<SBearingWall*>(this)->UpdateHeights();
    if (GetEdgeCount() < 1 || !GetWallData()) return;
    const bearingsweep::Prep s(*this, extras);
    steppedtop::Input in;
    in.G = s.G;
    in.heights = &m_Handrail;
    in.sweep = s.sweep;
    in.LL = s.LL;
    in.LR = s.LR;
    in.taper = [&s](double z, double base) { return s.Taper(z, base, true); };
    in.extend = IsExtendEdge();
    in.lid = IsLid();
    in.bottom = IsBottom();
    in.side = IsSide();
    steppedtop::Build(solid, in);
}
