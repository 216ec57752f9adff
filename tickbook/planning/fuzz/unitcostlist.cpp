// Unit-cost lists read from stored net-command text (UTF-16 bytes).
#include <cstddef>
#include <cstdint>
#include <string>

#include "tickbook/planning/planninginfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    SPlanningInfo::UnitCostList list;
    if (list.ReadData(CStringW(text.c_str()))) {
        CStringW again;
        list.WriteData(again);
        int cost = 0;
        list.GetUnitCost(8, 0, cost);
    }
    return 0;
}
