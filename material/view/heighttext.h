// Level texts of plan drawings: signed offsets from a floor level, alone or
// as a range, with two decimals at most and thousands grouped.
#pragma once

#include "platform/core/cstring.h"

// "+1,234.5" above zero, "-50" below, "±0" within 1e-8 of zero.
CString FormatHeight(double value);
// The first value's text, then "～" and the second's, unless the two agree
// within 1e-8 (then the first alone).
CString FormatHeight(double first, double second);
