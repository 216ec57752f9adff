#include "kivlist/statement/quantitytext.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "morv/numbers.h"

namespace {
std::atomic<int> g_digits{2};
}

int COptionSettings::GetSignificantDigits() { return g_digits.load(); }

void COptionSettings::SetSignificantDigits(int digits) { g_digits.store(std::clamp(digits, 0, 6)); }

double RoundQuantity(double value, int digits)
{
    const double scale = std::pow(10.0, digits);
    return std::floor(value * scale + 0.50000001) / scale;
}

double RoundQuantity(double value) { return RoundQuantity(value, COptionSettings::GetSignificantDigits()); }

CStringW FormatQuantityText(double value, bool bracket)
{
    CStringW text = FormatFloatW(value, COptionSettings::GetSignificantDigits(), false, true);
    if (bracket)
        return u"(" + text + u")";
    return text;
}

CStringW GetSummaryHeading(int titleType)
{
    switch (titleType) {
    case 0:
    case 3:
        return u"フロア名";
    case 1:
    case 4:
        return u"フロア名/スパン名";
    case 2:
    case 5:
        return u"スパン名/フロア名";
    default:
        return CStringW();
    }
}
