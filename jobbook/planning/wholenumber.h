// Whole-number conversions of the formwork planning: a length exactly
// divisible by a size gives the exact count despite rounding noise.
#pragma once

#include <climits>

namespace planning {

// The integer part of x + 1e-8 (of x - 0.99999999 below -1e-8).
inline int Down(double x) { return x < -1e-8 ? static_cast<int>(x - 0.99999999) : static_cast<int>(x + 1e-8); }
// The integer part of x + 0.99999999 (of x - 1e-8 below -1e-8).
inline int Up(double x) { return x < -1e-8 ? static_cast<int>(x - 1e-8) : static_cast<int>(x + 0.99999999); }

// A sum or product of piece counts, held to the int range.
inline int Saturate(long long x) { return x > INT_MAX ? INT_MAX : x < INT_MIN ? INT_MIN : static_cast<int>(x); }

}  // namespace planning
