// Whole-number conversions of the formwork planning: a length exactly
// divisible by a size gives the exact count despite rounding noise.
#pragma once

namespace planning {

// The integer part of x + 1e-8 (of x - 0.99999999 below -1e-8).
inline int Down(double x) { return x < -1e-8 ? static_cast<int>(x - 0.99999999) : static_cast<int>(x + 1e-8); }
// The integer part of x + 0.99999999 (of x - 1e-8 below -1e-8).
inline int Up(double x) { return x < -1e-8 ? static_cast<int>(x - 1e-8) : static_cast<int>(x + 0.99999999); }

}  // namespace planning
