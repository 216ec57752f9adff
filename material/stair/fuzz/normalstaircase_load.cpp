// Reads arbitrary bytes as a straight staircase's record (see stair_fuzz.h).
#include "material/stair/fuzz/stair_fuzz.h"
#include "material/stair/normalstaircase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return stairfuzz::Run<SNormalStaircase>(data, size, [](const SNormalStaircase& s) {
        using stairfuzz::Sane;
        for (const LPoint3d* p : {&s.m_Start, &s.m_End})
            if (!Sane(p->x) || !Sane(p->y) || !Sane(p->z)) return false;
        for (const LPoint2d* p : {&s.m_StartLeft, &s.m_StartRight, &s.m_EndLeft, &s.m_EndRight})
            if (!Sane(p->x) || !Sane(p->y)) return false;
        return true;
    });
}
