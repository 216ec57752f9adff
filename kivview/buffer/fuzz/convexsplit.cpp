// Splits arbitrary outlines into convex polygons: the bytes give a normal,
// the rings of an outline (a count and points as 16-bit coordinates, so that
// points meet and lines cross often) and the random start segments. Any
// outline must end without a crash or a hang, with polygons of at least
// three points and no more polygons than the splitting can make.
#include <cstdint>
#include <cstring>

#include "kivview/buffer/convexsplit.h"

namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    int16_t Next()
    {
        if (n < 2)
            return 0;
        int16_t v;
        std::memcpy(&v, p, 2);
        p += 2;
        n -= 2;
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    const int axis = in.Next() & 3;
    const GVector3d normal = axis == 0 ? GVector3d(0, 0, 1)
                             : axis == 1 ? GVector3d(0, 0, -1)
                             : axis == 2 ? GVector3d(1, 0, 0)
                                         : GVector3d(1, 2, 3);
    SLines3d lines(normal);
    const int rings = 1 + (in.Next() & 3);
    for (int r = 0; r < rings && in.n >= 4; ++r) {
        const int count = 3 + (in.Next() & 15);
        GPoints3d ring;
        for (int k = 0; k < count; ++k) {
            const double a = in.Next(), b = in.Next();
            // Points in the plane of the normal.
            ring.Add(axis < 2 ? GPoint3d(a, b, 0) : axis == 2 ? GPoint3d(0, a, b) : GPoint3d(a, b, -(a + 2 * b) / 3));
        }
        for (int k = 0; k < count; ++k)
            lines.Add(SLine3d(ring[k], ring[(k + 1) % count]));
    }
    const uint8_t* seeds = in.p;
    const size_t seedCount = in.n;
    size_t used = 0;
    const kivview::RandomSource random = [&] {
        return seedCount ? int(seeds[used++ % seedCount]) * 131 : 0;
    };
    SArray<int> next;
    kivview::LinkSegments(lines, next);
    SArray<GPoints3d> polygons;
    const int segments = static_cast<int>(lines.GetSize());
    kivview::SplitIntoConvex(lines, next, polygons, nullptr, 0, random);
    for (int i = 0; i < polygons.GetSize(); ++i)
        if (polygons[i].GetSize() < 3)
            __builtin_trap();
    if (polygons.GetSize() > 16 * segments + 128)
        __builtin_trap();
    return 0;
}
