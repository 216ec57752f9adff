// Quantities as the statements show them: the significant-digits option,
// the rounding of each value before it is added to a total, the quantity
// text and the heading of the summary tables.
#pragma once

#include "platform/core/cstring.h"

// The options of the statement viewer that the statements read.
class COptionSettings {
public:
    // The number of decimals of the statements (2 at first, 0 to 6).
    static int GetSignificantDigits();
    // Clamped to 0 .. 6.
    static void SetSignificantDigits(int digits);
};

// floor(value * 10^digits + 0.50000001) / 10^digits.
double RoundQuantity(double value, int digits);
// RoundQuantity with the significant-digits option.
double RoundQuantity(double value);

// The value with the significant-digits option, thousands grouped and
// the decimals kept; "(%s)" when bracket is set.
CStringW FormatQuantityText(double value, bool bracket = false);

// "フロア名" for title types 0 and 3, "フロア名/スパン名" for 1 and 4,
// "スパン名/フロア名" for 2 and 5, empty otherwise.
CStringW GetSummaryHeading(int titleType);
