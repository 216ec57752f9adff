// Reads arbitrary bytes as a spiral staircase's record (see stair_fuzz.h).
#include "material/stair/fuzz/stair_fuzz.h"
#include "material/stair/spiralstaircase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return stairfuzz::Run<SSpiralStaircase>(data, size, [](const SSpiralStaircase& s) {
        using stairfuzz::Sane;
        for (const LPoint3d* p : {&s.m_Start, &s.m_End, &s.m_Spiral.pass, &s.m_Spiral.center})
            if (!Sane(p->x) || !Sane(p->y) || !Sane(p->z)) return false;
        const LCircle3d& c = s.m_Spiral;
        for (double v : {c.radius, c.ratio, c.axis.x, c.axis.y, s.m_dLeftOffset, s.m_dRightOffset})
            if (!Sane(v)) return false;
        return true;
    });
}
