// The walker of the walk-through: its state and one frame of its motion.
// The step is a plain function of the state, the keys held, the mouse moved
// since the last frame, the frame rate and a world answering ray casts, so
// the physics can be driven frame by frame without a window or a thread.
// Lengths are millimetres, speeds millimetres per second.
#pragma once

#include <functional>

#include "object/angle.h"
#include "object/point.h"
#include "object/vector.h"

class SPerspectiveScene;

// Keys and buttons held.
enum : int {
    kWalkForward = 0x0001,
    kWalkBackward = 0x0002,
    kWalkLeft = 0x0004,
    kWalkRight = 0x0008,
    kWalkSlow = 0x0010,
    kWalkFast = 0x0020,
    kWalkJump = 0x0040,
    kWalkFlyUp = 0x0080,
    kWalkFlyDown = 0x0100,
    kWalkLook = 0x1000,      // left mouse button
    kWalkAdvance = 0x2000,   // right mouse button
};

// Eye height above the floor.
constexpr double kWalkEyeHeight = 1500.0;

// A ray cast into the world: the nearest face crossed ahead of start along
// the unit direction dir; hit written on success.
using WalkRayCast = std::function<bool(const GVector3d& dir, const GPoint3d& start, bool skipFoundations,
                                       GPoint3d& hit)>;

// A world of the shown bodies of a scene.
WalkRayCast SceneWalkWorld(const SPerspectiveScene& scene);

struct SWalkState {
    GPoint3d position;   // the eye
    GPoint3d velocity;
    GPoint2d look;       // smoothed mouse-look rate, degrees per frame
    SRadian yaw;         // the camera's X rotation
    SRadian pitch;       // the camera's Y rotation
    bool flying = false;
    bool airborne = false;
};

// The eye height over the floor under q: the first face straight below q
// (foundations skipped) + 1500, or 1500 when there is none.
double WalkFloorEye(const WalkRayCast& world, const GPoint3d& q);

// The eye height a walk-through starts at over the point q (every solid
// counted): the height of the face below + 1500, or 1500 over empty ground.
double WalkStartHeight(const WalkRayCast& world, const GPoint3d& q);

// Whether the face below q (every solid counted) is a ledge for a walker
// heading along yaw: its level does not go on 400 mm ahead, behind, left
// and right (give or take 500), as on a window sill, the top of a low wall
// or the very edge of a floor, where the walker has no room and stops at
// the drop. Empty ground is no ledge.
bool IsWalkLedge(const WalkRayCast& world, const GPoint3d& q, const SRadian& yaw);

// Where a walk-through over q heading along yaw starts: over q at the
// start height; when q is over a ledge, over the nearest point along the
// heading (in steps of 100 mm, up to 3 m; ahead before behind) that is
// not, one at the ledge's level first (back onto the floor from its edge),
// else one at any level (down off a sill).
GPoint3d WalkStartPoint(const WalkRayCast& world, const GPoint3d& q, const SRadian& yaw);

// One frame at fps frames per second (at least 1). mouseDx, mouseDy: the
// cursor's move since the previous frame, in pixels. Returns whether the
// camera changed (the view is to take the new position and angles).
bool WalkStep(SWalkState& state, int keys, int mouseDx, int mouseDy, int fps, const WalkRayCast& world);
