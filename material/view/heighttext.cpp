#include "material/view/heighttext.h"

#include "morv/numbers.h"

namespace {
constexpr double kSignTolerance = 1e-8;
}

CString FormatHeight(double value) {
    // The sign is decided before rounding: 2e-8 reads "+0", -0.004 reads "0".
    if (value > kSignTolerance) return CString(u"+") + FormatFloatW(value, 2, true, true);
    if (value < -kSignTolerance) return FormatFloatW(value, 2, true, true);
    return CString(u"±0");
}

CString FormatHeight(double first, double second) {
    const double d = first - second;
    if (d >= -kSignTolerance && d <= kSignTolerance) return FormatHeight(first);
    return FormatHeight(first) + CString(u"～") + FormatHeight(second);
}
