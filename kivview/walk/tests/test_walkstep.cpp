// The walker's physics frame by frame against worlds of boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "boxworld.h"

using namespace walktest;

namespace {

constexpr int kFps = 15;

// A walker standing at the floor eye over (x, y), facing +x (yaw 90: the
// forward direction is (sin yaw, -cos yaw)).
SWalkState StandAt(const BoxWorld& w, double x, double y) {
    SWalkState s;
    s.position = GPoint3d(x, y, 0);
    s.position.z = WalkStartHeight(w.World(), s.position);
    s.yaw = SRadian(90.0);
    return s;
}

void Frames(SWalkState& s, const BoxWorld& w, int keys, int frames, int fps = kFps) {
    for (int i = 0; i < frames; ++i) WalkStep(s, keys, 0, 0, fps, w.World());
}

double PlanSpeed(const SWalkState& s) { return std::hypot(s.velocity.x, s.velocity.y); }

// A walker starting over x on the world's floor, facing +x (yaw 90) or -x
// (yaw 270), walking with the keys given until it passes releaseAt.
SWalkState WalkTo(const BoxWorld& w, double startX, double yaw, double releaseAt, int keys, int fps) {
    SWalkState s;
    s.position = GPoint3d(startX, 0, 9000);
    s.position.z = WalkStartHeight(w.World(), s.position);
    s.yaw = SRadian(yaw);
    const bool up = yaw == 90.0;
    for (int i = 0; i < fps * 30 && (up ? s.position.x < releaseAt : s.position.x > releaseAt); ++i)
        WalkStep(s, keys, 0, 0, fps, w.World());
    return s;
}

// A walker left to itself, frame by frame: the frame on which its speed
// along is first exactly nothing (0 while it is not), and the last frame
// that changed its eye or asked for a new picture, counted over a span of
// frames that ends with at least seconds seconds without a change.
struct SRest {
    int stopped = 0;
    int last = 0;
};
SRest FramesToRest(SWalkState& s, const BoxWorld& w, int fps, int seconds) {
    SRest r;
    for (int i = 1; i <= r.last + fps * seconds; ++i) {
        const GPoint3d b = s.position;
        const bool changed = WalkStep(s, 0, 0, 0, fps, w.World());
        if (changed || s.position.x != b.x || s.position.y != b.y || s.position.z != b.z) r.last = i;
        if (r.stopped == 0 && s.velocity.x == 0.0 && s.velocity.y == 0.0) r.stopped = i;
    }
    return r;
}

TEST(WalkStep, StartOverEmptyGroundAndOverAFloor) {
    BoxWorld w;
    EXPECT_DOUBLE_EQ(WalkStartHeight(w.World(), GPoint3d(0, 0, 9000)), 1500.0);
    w.boxes.push_back({GPoint3d(-5000, -5000, 2800), GPoint3d(5000, 5000, 3000)});
    EXPECT_DOUBLE_EQ(WalkStartHeight(w.World(), GPoint3d(0, 0, 9000)), 4500.0);
    // Standing still on empty ground nothing moves.
    SWalkState s = StandAt(BoxWorld(), 0, 0);
    EXPECT_FALSE(WalkStep(s, 0, 0, 0, kFps, BoxWorld().World()));
    EXPECT_DOUBLE_EQ(s.position.z, 1500.0);
}

// A start over a ledge (a wall's window sill, the very edge of a floor)
// moves along the heading to the nearest place to stand: back onto the
// floor from its edge, down off the sill ahead. A start over a floor or the
// ground stays where it is. From beside the wall, walking forward for two
// seconds goes about two metres.
TEST(WalkStep, StartOverALedgeMovesOffIt) {
    // A wall along x, 150 thick, with a window 900 wide from 800 to 2000.
    BoxWorld wall;
    wall.boxes = {{GPoint3d(-4000, -75, 0), GPoint3d(-450, 75, 3000)},
                  {GPoint3d(450, -75, 0), GPoint3d(4000, 75, 3000)},
                  {GPoint3d(-450, -75, 0), GPoint3d(450, 75, 800)},
                  {GPoint3d(-450, -75, 2000), GPoint3d(450, 75, 3000)}};
    // A floor 3000 up ending at y 0.
    BoxWorld floor;
    floor.boxes = {{GPoint3d(-9000, -9000, 2800), GPoint3d(9000, 0, 3000)}};
    const struct {
        const char* what;
        const BoxWorld& world;
        GPoint3d origin;
        double yaw;
        bool ledge;
        GPoint3d start;
    } cases[] = {
        {"sill, heading -y", wall, GPoint3d(0, 0, 1000), 0.0, true, GPoint3d(0, -100, 1500)},
        {"sill, heading +y", wall, GPoint3d(0, 0, 1000), 180.0, true, GPoint3d(0, 100, 1500)},
        {"sill by the jamb, heading 45", wall, GPoint3d(250, 0, 1000), 45.0, true,
         GPoint3d(250 + 200 / std::sqrt(2.0), -200 / std::sqrt(2.0), 1500)},
        {"beside the wall", wall, GPoint3d(0, -1000, 1000), 0.0, false, GPoint3d(0, -1000, 1500)},
        {"floor", floor, GPoint3d(100, -2000, 9000), 0.0, false, GPoint3d(100, -2000, 4500)},
        {"floor's edge, heading out", floor, GPoint3d(100, -200, 9000), 180.0, true, GPoint3d(100, -400, 4500)},
        {"ground", BoxWorld(), GPoint3d(100, 200, 9000), 0.0, false, GPoint3d(100, 200, 1500)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWalkLedge(c.world.World(), c.origin, SRadian(c.yaw)), c.ledge) << c.what;
        const GPoint3d start = WalkStartPoint(c.world.World(), c.origin, SRadian(c.yaw));
        EXPECT_NEAR(start.x, c.start.x, 1e-6) << c.what;
        EXPECT_NEAR(start.y, c.start.y, 1e-6) << c.what;
        EXPECT_DOUBLE_EQ(start.z, c.start.z) << c.what;
    }
    // Off the sill, two seconds of walking forward.
    SWalkState s;
    s.position = WalkStartPoint(wall.World(), GPoint3d(0, 0, 1000), SRadian(0.0));
    Frames(s, wall, kWalkForward, 2 * kFps);
    EXPECT_GT(s.position.y, -100.0 - 2400.0);
    EXPECT_LT(s.position.y, -100.0 - 2000.0);
    EXPECT_DOUBLE_EQ(s.position.z, 1500.0);
}

TEST(WalkStep, WalkingSpeedsAndShiftWinsOverCtrl) {
    const BoxWorld w;
    const struct { int keys; double speed; } cases[] = {
        {kWalkForward, 1200}, {kWalkForward | kWalkSlow, 800}, {kWalkForward | kWalkFast, 4000},
        {kWalkForward | kWalkSlow | kWalkFast, 800}, {kWalkAdvance, 1200}, {kWalkRight | kWalkFast, 4000},
    };
    for (const auto& c : cases) {
        for (int fps : {5, 15, 30}) {
            SWalkState s = StandAt(w, 0, 0);
            Frames(s, w, c.keys, fps * 4, fps);
            EXPECT_NEAR(PlanSpeed(s), c.speed, c.speed * 1e-3) << c.keys << " at " << fps;
            EXPECT_DOUBLE_EQ(s.position.z, 1500.0);
        }
    }
    // Forward at yaw 90 is +x.
    SWalkState s = StandAt(w, 0, 0);
    Frames(s, w, kWalkForward, 30);
    EXPECT_GT(s.position.x, 1000.0);
    EXPECT_NEAR(s.position.y, 0.0, 1e-6);
    // Releasing the keys brings the walker to rest.
    Frames(s, w, 0, 30);
    EXPECT_LT(PlanSpeed(s), 0.1);
}

// Steps up to 600 are climbed in one rise that carries the eye to the
// step's level (not far past it); on the step the walking speed eases
// towards 800 mm/s at a rate of 2 per second rather than dropping to it at
// once, and picks up again beyond. Higher steps stop the walker before
// them, also at 4000 mm/s and 5 frames a second (800 mm a frame).
TEST(WalkStep, StepsUpToSixHundredAreClimbedHigherOnesBlock) {
    for (int fps : {5, 15, 30}) {
        for (int keys : {int(kWalkForward), kWalkForward | kWalkFast}) {
            const double L = (keys & kWalkFast) ? 4000.0 : 1200.0;
            for (double step : {150.0, 300.0, 600.0, 650.0, 1000.0}) {
                BoxWorld w;
                w.boxes.push_back({GPoint3d(2000, -3000, 0), GPoint3d(90000, 3000, step)});
                SWalkState s = StandAt(w, 0, 0);
                double top = 0.0, slowest = L, drop = 0.0;
                for (int i = 0; i < fps * 10; ++i) {
                    const double speed = PlanSpeed(s);
                    WalkStep(s, keys, 0, 0, fps, w.World());
                    top = std::max(top, s.position.z);
                    if (s.position.x > 1000.0) {
                        drop = std::max(drop, speed - PlanSpeed(s));
                        if (s.position.x < 3000.0) slowest = std::min(slowest, PlanSpeed(s));
                    }
                }
                const std::string what = std::to_string(step) + " at " + std::to_string(fps) + " fps, speed " +
                                          std::to_string(L);
                if (step <= 600.0) {
                    EXPECT_DOUBLE_EQ(s.position.z, step + 1500.0) << what;
                    EXPECT_LT(top, step + 1500.0 + 200.0) << what;
                    EXPECT_GT(s.position.x, 5000.0) << what;
                    EXPECT_LE(drop, (L - 800.0) * 2.0 / fps + 1e-6) << what;
                    EXPECT_GT(slowest, 600.0) << what;
                    EXPECT_NEAR(PlanSpeed(s), L, L * 1e-3) << what;
                } else {
                    // Stopped before the step, where the probes ahead (250 mm,
                    // or a frame's way when that is longer) first reached it.
                    EXPECT_LT(s.position.x, 2000.0) << what;
                    EXPECT_GE(s.position.x, 2000.0 - 250.0 - L / fps) << what;
                    EXPECT_DOUBLE_EQ(s.position.z, 1500.0) << what;
                }
            }
        }
    }
}

// Ten steps of 150 x 300 from x = 2000 up to a landing 1500 high. Keys
// released at the foot of the flight, on it going up or going down, or on
// the flat floor before it: the walker comes to rest within the distance it
// needs to slow down (some 240 mm from 1200 mm/s at a rate of 5 per
// second), a step or two at most, and stays where it stopped.
TEST(WalkStep, ReleasedKeysStopTheWalkerOnStairs) {
    const BoxWorld w = Flight();
    const struct {
        const char* what;
        double startX;
        double yaw;       // 90: up the flight (+x), 270: down it
        double releaseAt; // x at which the keys are released
    } cases[] = {
        {"flat floor", -3000.0, 90.0, -500.0},
        {"at the foot", 0.0, 90.0, 1750.0},
        {"going up", 0.0, 90.0, 3350.0},
        {"going down", 8000.0, 270.0, 3650.0},
    };
    for (const auto& c : cases) {
        for (int fps : {kFps, 30}) {
            SWalkState s;
            s.position = GPoint3d(c.startX, 0, 9000);
            s.position.z = WalkStartHeight(w.World(), s.position);
            s.yaw = SRadian(c.yaw);
            const bool up = c.yaw == 90.0;
            for (int i = 0; i < fps * 30 && (up ? s.position.x < c.releaseAt : s.position.x > c.releaseAt); ++i)
                WalkStep(s, kWalkForward, 0, 0, fps, w.World());
            ASSERT_NEAR(s.position.x, c.releaseAt, 1200.0 / fps + 1.0) << c.what;
            const GPoint3d released = s.position;
            Frames(s, w, 0, fps * 10, fps);
            const std::string what = std::string(c.what) + " at " + std::to_string(fps) + " fps";
            EXPECT_LT(std::fabs(s.position.x - released.x), 400.0) << what;
            EXPECT_LT(std::fabs(s.position.z - released.z), 2 * 150.0 + 1e-6) << what;
            EXPECT_LT(PlanSpeed(s), 0.1) << what;
            // At rest, on a tread's level.
            const GPoint3d rest = s.position;
            Frames(s, w, 0, fps * 2, fps);
            EXPECT_DOUBLE_EQ(s.position.x, rest.x) << what;
            EXPECT_DOUBLE_EQ(s.position.z, rest.z) << what;
            EXPECT_DOUBLE_EQ(s.position.z, WalkFloorEye(w.World(), s.position)) << what;
        }
    }
}

// Held keys take the walker up the whole flight onto the landing and down
// it onto the floor at every speed and at 5, 15 and 30 frames a second,
// never back the way it came (the easing to the step speed from 4000 mm/s
// at 5 frames a second once threw it back down the flight).
TEST(WalkStep, HeldKeysClimbAndDescendTheFlight) {
    const BoxWorld w = Flight();
    for (int fps : {5, 15, 30}) {
        for (int keys : {int(kWalkForward), kWalkForward | kWalkSlow, kWalkForward | kWalkFast}) {
            for (const bool up : {true, false}) {
                SWalkState s;
                s.position = GPoint3d(up ? 0.0 : 6000.0, 0, 9000);
                s.position.z = WalkStartHeight(w.World(), s.position);
                s.yaw = SRadian(up ? 90.0 : 270.0);
                const std::string what = std::string(up ? "up" : "down") + " at " + std::to_string(fps) +
                                         " fps, keys " + std::to_string(keys);
                double back = 0.0;
                for (int i = 0; i < fps * 15 && (up ? s.position.x < 5500.0 : s.position.x > 1000.0); ++i) {
                    WalkStep(s, keys, 0, 0, fps, w.World());
                    back = std::max(back, up ? -s.velocity.x : s.velocity.x);
                }
                EXPECT_EQ(back, 0.0) << what;
                Frames(s, w, keys, fps, fps);  // a second on
                EXPECT_DOUBLE_EQ(s.position.z, up ? 3000.0 : 1500.0) << what;
                if (up) {
                    EXPECT_GE(s.position.x, 5500.0) << what;
                } else {
                    EXPECT_LE(s.position.x, 1000.0) << what;
                }
            }
        }
    }
}

// Keys released anywhere on the flight, going up or down, at every walking
// speed, at 5, 15 and 30 frames a second: the walker's speed along
// falls to exactly nothing no later than the walk on the flat floor stops,
// and from then on the eye stands still frame after frame (no bobbing at
// the riser ahead, no slow float up to a tread, no fall seconds later) at
// the level of the tread under it; no further frame asks for a new picture.
TEST(WalkStep, ReleasedOnAFlightTheEyeComesToRestAtOnce) {
    const BoxWorld flight = Flight();
    const BoxWorld flat;
    // Going up: the foot's first rise, mid-tread, just before and just past
    // a riser, higher up, near the landing; going down likewise.
    const double up[] = {1900, 2150, 2280, 2310, 2890, 3560, 4130, 4790};
    const double down[] = {4850, 4420, 4310, 4190, 3640, 2950, 2280, 2060};
    for (int fps : {5, 15, 30}) {
        for (int keys : {int(kWalkForward), kWalkForward | kWalkSlow, kWalkForward | kWalkFast}) {
            // The flat floor's reference: the last frame that moves the
            // walker from walking speed, and the one after it.
            SWalkState ref = WalkTo(flat, 0.0, 90.0, 4000.0, keys, fps);
            const int bound = FramesToRest(ref, flat, fps, 12).last + 1;
            for (const bool goingUp : {true, false}) {
                for (const double at : goingUp ? up : down) {
                    SWalkState s = WalkTo(flight, goingUp ? 0.0 : 8000.0, goingUp ? 90.0 : 270.0, at, keys, fps);
                    const std::string what = std::string(goingUp ? "up" : "down") + ", released at " +
                                             std::to_string(s.position.x) + " (eye " +
                                             std::to_string(s.position.z) + "), " + std::to_string(fps) +
                                             " fps, keys " + std::to_string(keys);
                    const double releasedX = s.position.x;
                    const double speed = PlanSpeed(s);
                    ASSERT_GT(speed, 500.0) << what;
                    const SRest r = FramesToRest(s, flight, fps, 12);
                    EXPECT_GT(r.stopped, 0) << what;
                    EXPECT_LE(r.stopped, bound) << what;
                    EXPECT_LE(r.last, r.stopped) << what << ": stopped on frame " << r.stopped;
                    EXPECT_EQ(s.velocity.z, 0.0) << what;
                    EXPECT_FALSE(s.airborne) << what;
                    // On the tread under the eye, within the way it coasts.
                    EXPECT_DOUBLE_EQ(s.position.z, WalkFloorEye(flight.World(), s.position)) << what;
                    EXPECT_EQ(std::fmod(s.position.z - 1500.0, 150.0), 0.0) << what;
                    EXPECT_LT(std::fabs(s.position.x - releasedX), speed / 5.0 + 1.0) << what;
                }
            }
        }
    }
}

// At the top of a jump, a frame may leave the climb rate at nothing and the
// eye where it was: the walker is still in the air and falls on, it is not
// at rest.
TEST(WalkStep, AtTheTopOfAJumpTheWalkerIsNotAtRest) {
    const BoxWorld w;
    for (int fps : {5, 15, 30}) {
        SWalkState s = StandAt(w, 0, 0);
        s.position.z = 1800.0;
        s.airborne = true;
        s.velocity.z = 9800.0 / fps;  // nothing after this frame's gravity
        EXPECT_TRUE(WalkStep(s, 0, 0, 0, fps, w.World())) << fps;
        FramesToRest(s, w, fps, 2);
        EXPECT_FALSE(s.airborne) << fps;
        EXPECT_DOUBLE_EQ(s.position.z, 1500.0) << fps;
    }
}

TEST(WalkStep, StopsBeforeAWallAndBrakesFromFiveHundred) {
    BoxWorld w;
    w.boxes.push_back({GPoint3d(5000, -5000, 0), GPoint3d(5200, 5000, 4000)});
    for (int keys : {int(kWalkForward), kWalkForward | kWalkFast}) {
        SWalkState s = StandAt(w, 0, 0);
        double before = 0.0;
        for (int i = 0; i < 200; ++i) {
            const double gap = 5000.0 - s.position.x;
            const double speed = PlanSpeed(s);
            WalkStep(s, keys, 0, 0, kFps, w.World());
            if (gap > 600.0) {
                before = PlanSpeed(s);
            } else if (gap < 500.0 && speed > 1.0) {
                EXPECT_LT(PlanSpeed(s), speed) << gap;  // braking
            }
        }
        EXPECT_GT(before, 1000.0);
        const double gap = 5000.0 - s.position.x;
        EXPECT_GT(gap, 0.0);
        EXPECT_LT(gap, 500.0);
        if (keys & kWalkFast) {
            EXPECT_LE(gap, 100.0);
        }
        EXPECT_LT(PlanSpeed(s), 0.1);
    }
}

// Page Up and Page Down push the walker at 2000 mm/s² up to a climb rate of
// 2000 mm/s and never past it, at every frame rate; released, it rises on
// to the next floor level and lands there.
TEST(WalkStep, PageUpFliesAtTwoThousandAndLandsOnTheNextLevel) {
    for (int fps : {5, 10, 20}) {
        BoxWorld w;
        w.boxes.push_back({GPoint3d(-9000, -9000, 3000), GPoint3d(9000, 9000, 3200)});
        SWalkState s = StandAt(w, 0, 0);
        ASSERT_DOUBLE_EQ(s.position.z, 1500.0);
        double fastest = 0.0;
        for (int i = 0; i < fps + 3; ++i) {
            EXPECT_TRUE(WalkStep(s, kWalkFlyUp, 0, 0, fps, w.World()));
            fastest = std::max(fastest, s.velocity.z);
        }
        EXPECT_TRUE(s.flying);
        EXPECT_DOUBLE_EQ(fastest, 2000.0) << fps;
        for (int i = 0; i < fps * 15 && s.flying; ++i) {
            WalkStep(s, 0, 0, 0, fps, w.World());
            EXPECT_LE(s.velocity.z, 2000.0) << fps;
        }
        EXPECT_FALSE(s.flying) << fps;
        EXPECT_DOUBLE_EQ(s.position.z, 4700.0) << fps;
        EXPECT_DOUBLE_EQ(s.velocity.z, 0.0) << fps;
        // And stays there.
        Frames(s, w, 0, 30, fps);
        EXPECT_DOUBLE_EQ(s.position.z, 4700.0) << fps;

        // Page Down from high above: down at the same rate.
        s.position.z = 90000.0;
        double fastestDown = 0.0;
        for (int i = 0; i < fps * 2; ++i) {
            WalkStep(s, kWalkFlyDown, 0, 0, fps, w.World());
            fastestDown = std::min(fastestDown, s.velocity.z);
        }
        EXPECT_DOUBLE_EQ(fastestDown, -2000.0) << fps;
    }
}

TEST(WalkStep, JumpRisesAndLandsBackAndMouseLookTurns) {
    const BoxWorld w;
    SWalkState s = StandAt(w, 0, 0);
    WalkStep(s, kWalkJump, 0, 0, kFps, w.World());
    EXPECT_TRUE(s.airborne);
    double top = 0.0;
    for (int i = 0; i < 60; ++i) {
        WalkStep(s, 0, 0, 0, kFps, w.World());
        top = std::max(top, s.position.z);
    }
    EXPECT_FALSE(s.airborne);
    EXPECT_DOUBLE_EQ(s.position.z, 1500.0);
    EXPECT_GT(top, 1700.0);
    EXPECT_LT(top, 2000.0);

    // The left button turns the heading by the cursor's move; without it the
    // move is ignored.
    SWalkState t = StandAt(w, 0, 0);
    EXPECT_FALSE(WalkStep(t, 0, 40, 0, kFps, w.World()));
    EXPECT_NEAR(t.yaw.GetAngle(), 90.0, 1e-9);
    EXPECT_TRUE(WalkStep(t, kWalkLook, 40, -20, kFps, w.World()));
    EXPECT_GT(t.yaw.GetAngle(), 90.0);
    EXPECT_GT(t.pitch.GetAngle(), 0.0);
}

// Jumping while walking towards the edge of a platform 3000 high: with no
// floor near the platform's level ahead the walker flies over the edge,
// falls and lands on the ground; with a second platform across a gap the
// jump is aimed at its near edge and lands there. Walking without jumping
// stops at the edge.
TEST(WalkStep, JumpOverADropLandsBelowOrAcrossTheGap) {
    const struct {
        const char* name;
        double farPlatform;  // start of a second platform, 0 for none
        int keys;
        double eye;          // eye height at the end
        double minX, maxX;   // where the walker ends
    } cases[] = {
        {"jump off the edge", 0, kWalkForward | kWalkJump, 1500.0, 1000.0, 1e9},
        {"jump across the gap", 1650.0, kWalkForward | kWalkJump, 4500.0, 1650.0, 1e9},
        {"walk to the edge", 0, kWalkForward, 4500.0, 500.0, 1000.0},
    };
    for (const auto& c : cases) {
        BoxWorld w;
        w.boxes.push_back({GPoint3d(-9000, -3000, 0), GPoint3d(1000, 3000, 3000)});
        if (c.farPlatform > 0) w.boxes.push_back({GPoint3d(c.farPlatform, -3000, 0), GPoint3d(9000, 3000, 3000)});
        SWalkState s = StandAt(w, -2000, 0);
        s.position.z = WalkStartHeight(w.World(), GPoint3d(-2000, 0, 9000));
        ASSERT_DOUBLE_EQ(s.position.z, 4500.0);
        // Up to walking speed, then the keys until the walker is near the edge.
        while (s.position.x < 500.0) WalkStep(s, kWalkForward, 0, 0, kFps, w.World());
        double top = s.position.z;
        bool jumped = false;
        for (int i = 0; i < 60; ++i) {
            WalkStep(s, jumped ? kWalkForward : c.keys, 0, 0, kFps, w.World());
            jumped = jumped || s.airborne;
            top = std::max(top, s.position.z);
            if (jumped && !s.airborne) break;  // landed
        }
        EXPECT_EQ(jumped, (c.keys & kWalkJump) != 0) << c.name;
        EXPECT_FALSE(s.airborne) << c.name;
        EXPECT_DOUBLE_EQ(s.position.z, c.eye) << c.name;
        EXPECT_GE(s.position.x, c.minX) << c.name;
        EXPECT_LE(s.position.x, c.maxX) << c.name;
        if (jumped) EXPECT_GT(top, 4500.0 + 300.0) << c.name;
    }
}

}  // namespace
