#include "material/stair/sweptband.h"

#include "object/points.h"

namespace stairsweep {
namespace {

void Add(SObject* solid, std::initializer_list<const GPoint3d*> corners, const SFaceData& data) {
    GPoints3d pts;
    for (const GPoint3d* p : corners) pts.Add(*p);
    solid->AddFace(pts, data);
}

// Split quads are cut along a-c, or along b-d with the other diagonal.
void Quad(SObject* solid, const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d,
          const SFaceData& data, bool split, bool otherDiagonal = false) {
    if (!split) {
        Add(solid, {&a, &b, &c, &d}, data);
    } else if (!otherDiagonal) {
        Add(solid, {&a, &b, &c}, data);
        Add(solid, {&c, &d, &a}, data);
    } else {
        Add(solid, {&a, &b, &d}, data);
        Add(solid, {&b, &c, &d}, data);
    }
}

}  // namespace

void Band(SObject* solid, const Section& p, const Section& q, const Faces& f) {
    const size_t n = p.upper.size();
    if (n < 2 || p.lower.size() != n || q.upper.size() != n || q.lower.size() != n) return;
    for (size_t k = 0; k + 1 < n; ++k)
        Quad(solid, p.upper[k], p.upper[k + 1], q.upper[k + 1], q.upper[k], f.top, f.split);
    Quad(solid, p.upper[n - 1], p.lower[n - 1], q.lower[n - 1], q.upper[n - 1], f.side, f.split);
    // The lower strips are cut along the same diagonals as the upper ones,
    // so that two chains close above one another never cross.
    for (size_t k = n - 1; k > 0; --k)
        Quad(solid, p.lower[k], p.lower[k - 1], q.lower[k - 1], q.lower[k], f.bottom, f.split, true);
    Quad(solid, p.upper[0], p.lower[0], q.lower[0], q.upper[0], f.side, f.split);
}

void Cap(SObject* solid, const Section& end, const Section& moved, const Faces& f) {
    Band(solid, end, moved, f);
    for (size_t k = 0; k + 1 < moved.upper.size() && k + 1 < moved.lower.size(); ++k)
        Quad(solid, moved.upper[k], moved.upper[k + 1], moved.lower[k + 1], moved.lower[k], f.side, f.split);
}

}  // namespace stairsweep
