// The handrail wall's body: the stepped-top body along the outline, every
// edge at its own handrail height above it, both faces at constant offsets
// from the outline and the whole foot the drop height below it.
#include <tuple>

#include "material/kit/mitre.h"
#include "material/wall/handrailwall.h"
#include "material/wall/steppedtop.h"

void SHandrailWall::MakeObject(SObject* solid, int kind, int flag, bool extras) const {
    if (!solid) return;
    const_cast<SHandrailWall*>(this)->SMaterial::MakeObject(solid, kind, flag);
    if (GetEdgeCount() < 1 || !GetWallData()) return;
    steppedtop::Input in;
    in.G = m_Frame.ToGlobal(GetBase());
    in.heights = &m_Heights;
    in.sweep = kit::SweepFrame(in.G);
    std::tie(in.LL, in.LR) = GetOffsets(extras);
    in.drop = m_dDropHeight;
    in.extend = IsExtendEdge();
    in.lid = IsLid();
    in.bottom = IsBottom();
    in.side = IsSide();
    steppedtop::Build(solid, in);
}
