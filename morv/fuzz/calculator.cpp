// Feeds arbitrary text (read as UTF-8) to the expression calculator: it must
// never crash, and an accepted expression gives a finite value, the same on
// every answer and from a copy.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "morv/calc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString text = CStringW::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    SCalculater calc(text);
    double first = 0;
    if (!calc.Answer(first)) return 0;
    if (!std::isfinite(first)) std::abort();
    double again = 0;
    SCalculater copy(calc);
    if (!calc.Answer(again) || again != first) std::abort();
    if (!copy.Answer(again) || again != first) std::abort();
    return 0;
}
