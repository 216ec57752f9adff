#include "material/kit/axispoints.h"

#include "material/kit/pickids.h"

namespace kit {

int AxisFixPoints(GPoints2d& points, const LFrame3d& frame, const GBase& base, DWORD index, int edges) {
    const int n = frame.GetSize();
    const int i = static_cast<int>(index / 2);
    if (index >= kDerivedPoint || n == 0 || i >= n) return static_cast<int>(points.GetSize());
    auto add = [&](const GPoint3d& p) { points.Add(GPoint2d(p.x, p.y)); };
    if (index % 2 == 1) {
        if (i < frame.GetLineSize() && frame.IsCircle(i)) add(frame.GetCenter(i, base));
        add(frame.GetPoint(i, base));
        add(frame.GetPoint((i + 1) % n, base));
    } else {
        if (frame.IsLoop() || i > 0) add(frame.GetPoint((i - 1 + n) % n, base));
        if (i < edges) add(frame.GetPoint((i + 1) % n, base));
    }
    return static_cast<int>(points.GetSize());
}

SArray<DWORD> AxisMenuIDs(DWORD id, bool arcEdge) {
    const SArray<DWORD> common = MenuIDs(id, arcEdge);
    SArray<DWORD> ids;
    for (int k = 0; k < static_cast<int>(common.GetSize()); ++k) {
        if (common[k] == kMenuCancel && arcEdge) ids.Add(kMenuArcRatio);
        ids.Add(common[k]);
    }
    return ids;
}

}  // namespace kit
