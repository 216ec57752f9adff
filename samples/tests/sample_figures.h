// The sample's quantities as a user works them out by hand from its
// dimensions: plain arithmetic in metres, no solid measured. Overlaps go to
// the member that comes first (columns, girders, the slab, the wall); faces
// where members meet take no formwork; the window is cut out of the wall at
// its own size; each footing's pit is back-filled less what stays buried in
// it. The statements must show these figures.
#pragma once

#include <cmath>

namespace samplefigures {

// Four columns 600 square on the grid's corners (8.0 x 6.0 m), 3.0 m up to
// the top of storey 1F, on stubs of 0.5 m from the footings' tops to the
// floor; two girders 300 x 600 along the 8.0 m sides, flush with the top of
// the 150 slab; a wall 200 thick across the middle, up to the slab, with a
// window 900 x 1200; footings 2.0 m square and 0.5 m deep on levelling
// concrete (50) and broken stone (60), each 100 wider all round.
constexpr double kGridX = 8.0, kGridY = 6.0;
constexpr double kColumn = 0.6, kStorey = 3.0, kStub = 0.5;
constexpr double kGirderWidth = 0.3, kGirderDepth = 0.6;
constexpr double kSlab = 0.15;
constexpr double kWall = 0.2, kWindowWidth = 0.9, kWindowHeight = 1.2;
constexpr double kFooting = 2.0, kFootingDepth = 0.5;
constexpr double kLeveling = 0.05, kStone = 0.06, kSubBase = kFooting + 2 * 0.1;
// The pits: 400 of working room round the footings at the bottom (under the
// broken stone), sides sloping 0.3 up to the ground, 1.0 above the footings'
// bottoms.
constexpr double kWorkingRoom = 0.4, kPitSlope = 0.3, kFootingBottom = 1.0;
// The outside staircase, 1.0 m wide: 7 rises of 200 and goings of 250 with
// 25 nosings up to 1.4 m, a landing on to 3.0 m along its run, slabs 150
// thick (the waist measured square to the pitch, under the steps' inner
// corners), its foot 150 below the floor.
constexpr double kStairWidth = 1.0, kRise = 0.2, kGoing = 0.25, kNosing = 0.025, kStairSlab = 0.15;
constexpr int kRisers = 7;
constexpr double kStairRun = 3.0;

struct Quantity {
    double concrete = 0.0;  // m³
    double formwork = 0.0;  // m²
};

struct Figures {
    Quantity columns, girders, slab, wall, footings, stair;
    double excavation = 0.0, backFill = 0.0, spoil = 0.0;  // m³
    Quantity Total() const
    {
        Quantity t;
        for (const Quantity* q : {&columns, &girders, &slab, &wall, &footings, &stair}) {
            t.concrete += q->concrete;
            t.formwork += q->formwork;
        }
        return t;
    }
};

inline Figures Work()
{
    Figures f;
    const double c = kColumn;
    // Girders run between the columns' faces.
    const double clear = kGridX - c;

    // Columns keep all their concrete; their sides lose where the girder
    // frames in and where the slab meets them (both quarters of the slab's
    // edge beside the column, less the bit of it that is girder).
    const double contact = kGirderWidth * kGirderDepth + 2 * (c / 2) * kSlab - (kGirderWidth / 2) * kSlab;
    f.columns.concrete = 4 * c * c * (kStorey + kStub);
    f.columns.formwork = 4 * (4 * c * kStorey - contact) + 4 * (4 * c * kStub);

    // Girders: bottom and both sides between the columns, the inner side
    // less the slab's depth.
    f.girders.concrete = 2 * kGirderWidth * kGirderDepth * clear;
    f.girders.formwork = 2 * clear * (kGirderWidth + kGirderDepth + (kGirderDepth - kSlab));

    // The slab inside the grid, less the columns' quarters and the girders'
    // halves; formwork under it (less the wall's top) and on its two free
    // edges between the columns.
    const double slabPlan = kGridX * kGridY - 4 * (c / 2) * (c / 2) - 2 * clear * (kGirderWidth / 2);
    f.slab.concrete = slabPlan * kSlab;
    f.slab.formwork = slabPlan - kGridX * kWall + 2 * (kGridY - c) * kSlab;

    // The wall up to the slab, less the window; both faces, both ends and
    // the window's four reveals.
    const double wallHeight = kStorey - kSlab;
    const double wallFace = kGridX * wallHeight - kWindowWidth * kWindowHeight;
    f.wall.concrete = wallFace * kWall;
    f.wall.formwork = 2 * wallFace + 2 * kWall * wallHeight + kWall * 2 * (kWindowWidth + kWindowHeight);

    // Footings: sides and top, less the stub standing on it.
    f.footings.concrete = 4 * kFooting * kFooting * kFootingDepth;
    f.footings.formwork = 4 * (4 * kFooting * kFootingDepth + kFooting * kFooting - c * c);

    // The staircase's side outline: the steps (each riser leaning back by
    // the nosing), the landing, and underneath the landing slab, the waist
    // and the foot. The waist's underside lies a slab's thickness square to
    // the pitch below the steps' inner corners.
    {
        const double pitch = kRise / kGoing;
        const double drop = kStairSlab * std::sqrt(1 + pitch * pitch);  // vertical thickness of the waist
        const double top = kRisers * kRise;
        // The waist's underside: z = pitch * (y - nosing) - drop.
        const double footY = kNosing + (drop - kStairSlab) / pitch;
        const double headY = kNosing + (top - kStairSlab + drop) / pitch;
        double outline[64][2];
        int n = 0;
        auto at = [&](double y, double z) {
            outline[n][0] = y;
            outline[n][1] = z;
            ++n;
        };
        at(0, 0);
        at(kNosing, 0);
        for (int k = 1; k <= kRisers; ++k) {
            at((k - 1) * kGoing, k * kRise);
            if (k < kRisers)
                at(k * kGoing + kNosing, k * kRise);
        }
        at(kStairRun, top);
        at(kStairRun, top - kStairSlab);
        at(headY, top - kStairSlab);
        at(footY, -kStairSlab);
        at(0, -kStairSlab);
        double twice = 0.0;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            twice += outline[i][0] * outline[j][1] - outline[j][0] * outline[i][1];
        }
        const double side = std::fabs(twice) / 2;
        const double treads = (kRisers - 1) * (kGoing + kNosing);
        const double risers = kRisers * std::hypot(kNosing, kRise);
        const double soffit = (kStairRun - headY) + std::hypot(headY - footY, top) + footY;
        f.stair.concrete = side * kStairWidth;
        f.stair.formwork = (treads + risers + soffit + 2 * kStairSlab) * kStairWidth + 2 * side;
    }

    // Each pit: a frustum from the broken stone's bottom up to the ground.
    const double depth = kFootingBottom + kLeveling + kStone;
    const double bottom = kFooting + 2 * kWorkingRoom;
    const double topSide = bottom + 2 * kPitSlope * depth;
    const double pit = depth / 3 * (bottom * bottom + topSide * topSide + bottom * topSide);
    const double buried = kFooting * kFooting * kFootingDepth + kSubBase * kSubBase * (kLeveling + kStone) + c * c * kStub;
    f.excavation = 4 * pit;
    f.backFill = 4 * (pit - buried);
    f.spoil = f.excavation - f.backFill;
    return f;
}

}  // namespace samplefigures
