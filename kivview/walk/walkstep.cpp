#include "kivview/walk/walkstep.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kivview/scene/perspectivescene.h"

namespace {

constexpr double kGravity = 9800.0;
constexpr double kJumpSpeed = 2800.0;  // a 400 mm jump under gravity
constexpr double kFlySpeed = 2000.0;
constexpr double kStepHeight = 600.0;
constexpr double kStepSpeed = 800.0;  // on steps up and down

// A ledge: how far around a surface its level must go on (within
// kLedgeLevel) to stand on it; how far and in which steps a start on a
// ledge looks for a place to stand.
constexpr double kLedgeReach = 400.0;
constexpr double kLedgeLevel = 500.0;
constexpr double kLedgeStep = 100.0;
constexpr double kLedgeSearch = 3000.0;

const GVector3d kDown(0, 0, -1);
const GVector3d kUp(0, 0, 1);

double Distance(const GPoint3d& a, const GPoint3d& b) {
    const GPoint3d d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Whether a face lies ahead of p along the plan direction (dx, dy) nearer
// than limit (a zero direction sees nothing).
bool HitWithin(const WalkRayCast& world, const GPoint3d& p, double dx, double dy, double limit) {
    if (std::hypot(dx, dy) <= 1e-9) return false;
    const GVector3d dir(dx, dy, 0);
    GPoint3d hit;
    return world(dir, p, false, hit) && Distance(p, hit) < limit;
}

// On a step the plan velocity v eases towards the step speed along the
// heading at a rate of 2 per second. It eases from v itself, not from the
// velocity the walking push would reach this frame: at a low frame rate
// that one is the walking speed whatever v is, and the easing from it took
// the same 1280 mm/s off v frame after frame (from 4000 mm/s at 5 frames
// a second), through the step speed and on backwards.
void EaseToStepSpeed(GPoint3d& A, const GPoint3d& v, double hx, double hy, double speed) {
    A.x = (hx * speed - v.x) * 2.0;
    A.y = (hy * speed - v.y) * 2.0;
}

// Flying: the climb rate v goes towards the fly speed (2000 up or down) at
// 2000 mm/s² and not past it within the frame; beyond it, no push.
double TowardsFlySpeed(double v, double speed, int fps) {
    const double room = (speed - v) * fps;  // the push that reaches the speed this frame
    if (speed > 0.0) return room <= 0.0 ? 0.0 : std::min(speed, room);
    return room >= 0.0 ? 0.0 : std::max(speed, room);
}

}  // namespace

WalkRayCast SceneWalkWorld(const SPerspectiveScene& scene) {
    return [&scene](const GVector3d& dir, const GPoint3d& start, bool skipFoundations, GPoint3d& hit) {
        int building = -1, solid = -1;
        return scene.CastRay(dir, start, building, solid, hit, skipFoundations);
    };
}

double WalkFloorEye(const WalkRayCast& world, const GPoint3d& q) {
    GPoint3d hit;
    return world(kDown, q, true, hit) ? hit.z + kWalkEyeHeight : kWalkEyeHeight;
}

double WalkStartHeight(const WalkRayCast& world, const GPoint3d& q) {
    GPoint3d hit;
    return world(kDown, q, false, hit) ? hit.z + kWalkEyeHeight : kWalkEyeHeight;
}

bool IsWalkLedge(const WalkRayCast& world, const GPoint3d& q, const SRadian& yaw) {
    GPoint3d hit;
    if (!world(kDown, q, false, hit)) return false;  // the ground
    const double eye = hit.z + kWalkEyeHeight;
    const double fx = std::sin(yaw.GetRadian()), fy = -std::cos(yaw.GetRadian());
    // The level goes on ahead, behind, to the left and to the right.
    for (const auto& [dx, dy] : {std::pair{fx, fy}, std::pair{-fx, -fy}, std::pair{-fy, fx}, std::pair{fy, -fx}}) {
        const GPoint3d p(hit.x + dx * kLedgeReach, hit.y + dy * kLedgeReach, eye);
        if (std::fabs(WalkFloorEye(world, p) - eye) >= kLedgeLevel) return true;
    }
    return false;
}

GPoint3d WalkStartPoint(const WalkRayCast& world, const GPoint3d& q, const SRadian& yaw) {
    GPoint3d start = q;
    if (IsWalkLedge(world, q, yaw)) {
        // Off the ledge along the heading, ahead before behind: the nearest
        // place to stand on at the ledge's level, else at any level.
        const double fx = std::sin(yaw.GetRadian()), fy = -std::cos(yaw.GetRadian());
        const double level = WalkStartHeight(world, q);
        bool found = false, sameLevel = false;
        for (double d = kLedgeStep; d <= kLedgeSearch && !sameLevel; d += kLedgeStep) {
            for (const double way : {d, -d}) {
                const GPoint3d p(q.x + fx * way, q.y + fy * way, q.z);
                if (IsWalkLedge(world, p, yaw)) continue;
                sameLevel = std::fabs(WalkStartHeight(world, p) - level) < kLedgeLevel;
                if (!found || sameLevel) start = p;
                found = true;
                if (sameLevel) break;
            }
        }
    }
    start.z = WalkStartHeight(world, start);
    return start;
}

bool WalkStep(SWalkState& s, int keys, int mouseDx, int mouseDy, int fps, const WalkRayCast& world) {
    fps = std::max(fps, 1);
    GPoint3d& P = s.position;
    GPoint3d& V = s.velocity;
    bool changed = false;

    // Mouse look, smoothed over the frames.
    GPoint2d m;
    if (keys & kWalkLook) m = GPoint2d(mouseDx / 2, mouseDy / 2);
    s.look += (m - s.look) * (2.0 / std::sqrt(static_cast<double>(fps)));
    if (std::fabs(s.look.x) > 1e-4 || std::fabs(s.look.y) > 1e-4) {
        s.yaw += s.look.x;
        s.pitch -= s.look.y;
        changed = true;
    }

    const double yaw = s.yaw.GetRadian();
    const double rx = std::cos(yaw), ry = std::sin(yaw);  // right
    const double fx = std::sin(yaw), fy = -std::cos(yaw); // forward

    double g = WalkFloorEye(world, P);
    GPoint3d A;
    bool walk = s.flying;
    if (!s.flying && !s.airborne) {
        walk = g > P.z - 800.0;
        if (!walk) {
            // Near an edge: walking goes on while a floor near the current
            // level lies around.
            double lowest = P.z;
            for (double d : {200.0, 400.0}) {
                const double dirs[4][2] = {{-fx, -fy}, {fx, fy}, {rx, ry}, {-rx, -ry}};
                for (const auto& dir : dirs) {
                    const double e = WalkFloorEye(world, GPoint3d(P.x + dir[0] * d, P.y + dir[1] * d, P.z));
                    if (std::fabs(P.z - e) < 500.0) {
                        walk = true;
                        lowest = std::min(lowest, e);
                    }
                }
            }
            if (walk) g = lowest;
        }
    }

    // Speed: Shift walks slowly and wins over Ctrl; with no movement key
    // (nor the right button) held the walker has no speed to keep, on the
    // ground as on steps.
    const bool moving = (keys & (kWalkForward | kWalkBackward | kWalkLeft | kWalkRight | kWalkAdvance)) != 0;
    const double L = !moving ? 0.0 : (keys & kWalkSlow) ? 800.0 : (keys & kWalkFast) ? 4000.0 : 1200.0;
    if (walk) {
        // Released keys let the walker come to rest.
        double wx = 0.0, wy = 0.0;
        if (keys & (kWalkForward | kWalkAdvance)) wx += fx * L, wy += fy * L;
        if (keys & kWalkBackward) wx -= fx * L, wy -= fy * L;
        if (keys & kWalkLeft) wx -= rx * L, wy -= ry * L;
        if (keys & kWalkRight) wx += rx * L, wy += ry * L;
        A.x = (wx - V.x) * 5.0;
        A.y = (wy - V.y) * 5.0;
    }

    // Heading, and braking before a face ahead.
    const double nx = V.x + A.x / fps, ny = V.y + A.y / fps;
    const double nLen = std::hypot(nx, ny);
    const double hx = nLen > 1e-9 ? nx / nLen : 0.0, hy = nLen > 1e-9 ? ny / nLen : 0.0;
    if (HitWithin(world, P, hx, hy, 500.0)) {
        A.x = -4.0 * V.x;
        A.y = -4.0 * V.y;
    }

    // Vertical motion.
    GPoint3d hit;
    if (keys & kWalkFlyUp) {
        A.z = TowardsFlySpeed(V.z, kFlySpeed, fps);
        s.flying = true;
        s.airborne = false;
        changed = true;
    } else if (keys & kWalkFlyDown) {
        A.z = TowardsFlySpeed(V.z, -kFlySpeed, fps);
        s.flying = true;
        s.airborne = false;
        changed = true;
    } else if (s.flying) {
        if (V.z > 1e-4) {
            // Rising on while a floor lies above, else slowing down.
            if (world(kUp, P, true, hit)) {
                A.z = TowardsFlySpeed(V.z, kFlySpeed, fps);
            } else {
                A.z = std::max(-V.z, -kFlySpeed);
            }
        } else {
            if (world(kDown, P - GPoint3d(0, 0, kWalkEyeHeight), true, hit)) {
                A.z = TowardsFlySpeed(V.z, -kFlySpeed, fps);
            } else {
                A.z = std::min(-V.z, kFlySpeed);
            }
        }
        // Settling on the floor level in reach.
        const double z1 = V.z + A.z / fps;
        const double next = P.z + z1 / fps;
        bool settle = false;
        if (z1 <= 0.0 && g < P.z && next < g + 1000.0) {
            A.z = std::min((P.z - g) * 4.0 - V.z, kFlySpeed);
            if (V.z > -500.0) A.z = 0.0;
            settle = P.z + (V.z + A.z / fps) / fps <= g;
        } else if (z1 > 0.0 && P.z < g && next > g - 1000.0) {
            A.z = std::max((P.z - g) * 4.0 - V.z, -kFlySpeed);
            if (V.z < 500.0) A.z = 0.0;
            settle = P.z + (V.z + A.z / fps) / fps >= g;
        }
        if (settle) {
            V.z = 0.0;
            A.z = 0.0;
            s.flying = false;
            P.z = g;
        }
        changed = true;
    } else {
        if (g - (P.z + V.z / fps) < -1e-4) A.z = -kGravity;
        if (walk && (keys & kWalkJump)) {
            double jhx = hx, jhy = hy;
            if (V.x == 0.0 && V.y == 0.0 && V.z == 0.0) {
                V.x = hx * L;
                V.y = hy * L;
                A.x = A.y = 0.0;
            }
            if (nLen > 0.1) {
                // Over a drop, the jump is aimed at the nearest floor near
                // the current level along the heading.
                const double t = 2.0 * kJumpSpeed / kGravity;
                const GPoint3d landing = P + V * t;
                if (world(kDown, landing, true, hit) && WalkFloorEye(world, landing) < P.z - 500.0) {
                    for (double d = 100.0; d < 1500.0; d += 100.0) {
                        const double e = WalkFloorEye(world, GPoint3d(P.x + jhx * d, P.y + jhy * d, P.z));
                        if (std::fabs(e - P.z) < 500.0) {
                            const double root = kJumpSpeed * kJumpSpeed - 4.0 * 4900.0 * (e - P.z);
                            const double flight = (std::sqrt(std::max(root, 0.0)) + kJumpSpeed) / kGravity;
                            V = GPoint3d(jhx * d / flight, jhy * d / flight, 0.0);
                            A.x = A.y = 0.0;
                            break;
                        }
                    }
                }
            }
            s.airborne = true;
            V.z += kJumpSpeed;
        } else if (!s.airborne) {
            // Probes every 50 mm over 250 mm ahead, and on over the way this
            // frame goes (a fast walk at a low frame rate would otherwise be
            // inside a high step before a probe reached it).
            const int probes = std::max(5, int(std::ceil(nLen / fps / 50.0)));
            double hi = P.z, lo = P.z;
            for (int i = 1; i <= probes; ++i) {
                const double e = WalkFloorEye(world, GPoint3d(P.x + hx * 50.0 * i, P.y + hy * 50.0 * i, P.z));
                if (e > hi + 1e-4) hi = e;
                if (i <= 2 && e < lo - 1e-4) lo = e;
            }
            if (hi > P.z + kStepHeight) {
                V.x = V.y = A.x = A.y = 0.0;  // too high a step
            } else if (lo < P.z - kStepHeight) {
                bool floor = false;
                for (int i = 1; i <= 8 && !floor; ++i) {
                    const double e = WalkFloorEye(world, GPoint3d(P.x + hx * 50.0 * i, P.y + hy * 50.0 * i, P.z));
                    floor = std::fabs(e - P.z) <= 300.0;
                }
                if (!floor) V.x = V.y = A.x = A.y = 0.0;  // stops at the edge
            } else if (!moving) {
                // Left to coast on steps, the walker slows down as on the
                // flat and climbs nothing: a step it stops short of is not
                // risen to (pushed up over and over, it would bob at the
                // riser until its speed had decayed to nothing), and a
                // tread it coasts onto takes its eye as it gets there.
            } else if (hi > P.z + 100.0) {
                // A step up ahead: pushed up until the rise carries the eye
                // to the step's level.
                EaseToStepSpeed(A, V, hx, hy, std::min(L, kStepSpeed));
                const double t = V.z / kGravity;
                A.z = hi - P.z > 4900.0 * t * t + t * V.z ? 2.0 * kJumpSpeed : 0.0;
            } else if (lo < P.z - 100.0) {
                EaseToStepSpeed(A, V, hx, hy, std::min(L, kStepSpeed));
            }
        }
    }

    // Integrate. A plan speed that has decayed to 0.1 mm/s is none: the
    // walker is at rest and has no heading left to probe steps along. In
    // the air it moves on however slowly (at the top of a jump), so that a
    // frame without a move means a walker at rest.
    V += A / fps;
    if (std::fabs(V.x) <= 0.1 && std::fabs(V.y) <= 0.1) V.x = V.y = 0.0;
    const bool inMotion = std::fabs(V.x) > 0.1 || std::fabs(V.y) > 0.1 || std::fabs(V.z) > 0.1 || s.airborne;
    if (inMotion && HitWithin(world, P, V.x, V.y, 100.0 + 1e-9)) V.x = V.y = 0.0;
    if (!s.flying) {
        // Left to coast, the walker does not float: over a higher tread
        // (past the riser, or rising to it when the keys were released) it
        // stands on it at once, and once it has stopped it stands at once
        // on the tread under it (a step's height away at most; a rise
        // under way is not finished nor fallen from over several frames).
        const bool coasting = !moving && !s.airborne;
        const bool stopped = V.x == 0.0 && V.y == 0.0;
        const bool onto = coasting && (P.z < g || (stopped && P.z - g <= kStepHeight));
        if (V.z >= 1e-4 && !onto) {
            if (inMotion && world(kUp, P, false, hit) && Distance(P, hit) < V.z / fps) V.z = 0.0;
        } else if (onto || P.z + V.z / fps <= g) {
            V.z = 0.0;
            s.airborne = false;
            changed = changed || P.z != g;
            P.z = g;
        }
    }
    if (inMotion) {
        P += V / fps;
        changed = true;
    }
    return changed;
}
