// The numbered charge contents of a building of an estimating order and the
// arithmetic shared by the building's and the order's prices.
#pragma once

#include <cstdint>
#include <limits>

namespace BuildingChargeContent {
enum : int {
    StructureLumpSum = 0,
    FinishLumpSum = 1,
    GeneralFloor = 2,
    SemigeneralFloor = 3,
    CopyFloor = 4,
    SemicopyFloor = 5,
    InsulationSpace = 6,
    SheetPileSpace = 7,
    ConcreteGeneral = 8,
    ConcreteCopy = 9,
    ReinforcedWeight = 10,
    FormworkBudgetPlan = 11,
    Option0 = 12,
    Option11 = 23,
    MeterPickUp = 24,
    MeterSpan = 25,
    SpotPickUp = 26,
    SStructGeneral = 27,
    SStructSemigeneral = 28,
    SpanSize = 29,
    SpanSizeSection = 30,
    Count = 31,
};
}

namespace tickbook {

// A price in yen from a quantity and a unit cost: the integer part of
// quantity x cost + 0.0001. Values beyond the int range are held at its
// ends instead of overflowing the conversion.
inline int PriceOf(double quantity, double unitCost) {
    const double v = quantity * unitCost + 0.0001;
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Sums of prices in 32-bit arithmetic (wrapping, never undefined).
inline int AddPrices(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace tickbook
