// Reads arbitrary bytes as a sector staircase's record (see stair_fuzz.h).
#include "material/stair/fuzz/stair_fuzz.h"
#include "material/stair/sectorstaircase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return stairfuzz::Run<SSectorStaircase>(data, size, [](const SSectorStaircase& s) {
        using stairfuzz::Sane;
        if (s.m_Outline.GetSize() > 16) return false;
        for (int i = 0; i < s.m_Outline.GetSize(); ++i) {
            const LPoint2d& p = s.m_Outline.GetPoint(i);
            if (!Sane(p.x) || !Sane(p.y)) return false;
            if (!s.m_Outline.IsCircle(i)) continue;
            const LCircle2d& c = s.m_Outline.Circle(i);
            for (double v : {c.pass.x, c.pass.y, c.center.x, c.center.y, c.radius, c.ratio, c.axis.x, c.axis.y})
                if (!Sane(v)) return false;
        }
        return Sane(s.m_TopHeight.value) && Sane(s.m_BottomHeight.value);
    });
}
