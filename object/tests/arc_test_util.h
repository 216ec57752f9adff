// Shared checks of the arc and frame tests.
#pragma once

#include <gtest/gtest.h>

namespace arctest {

inline constexpr double kPi = 3.141592653589793;
inline constexpr int kNone = 0x7fffffff;  // "no hit"

// A frame with a chosen orientation angle (the frame classes set it only
// through editing or loading).
template <class Base>
class Angled : public Base {
public:
  explicit Angled(double degrees) { this->m_Angle = degrees; }
};

}  // namespace arctest

// Points compared coordinate by coordinate within 1e-7 (computed points may
// differ from exact values in the last bits).
#define EXPECT_PT2(p, ex, ey)       \
  do {                              \
    EXPECT_NEAR((p).x, (ex), 1e-7); \
    EXPECT_NEAR((p).y, (ey), 1e-7); \
  } while (0)
#define EXPECT_PT3(p, ex, ey, ez)   \
  do {                              \
    EXPECT_NEAR((p).x, (ex), 1e-7); \
    EXPECT_NEAR((p).y, (ey), 1e-7); \
    EXPECT_NEAR((p).z, (ez), 1e-7); \
  } while (0)
