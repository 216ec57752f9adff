// Reads arbitrary bytes as a stored module report and as a stored budget, in
// the current and in the older layout. A damaged record may raise the
// archive's exception; a crash, a leak or a hang is a fault. What loads is
// queried, stored and read back.
#include <cstdint>
#include <vector>

#include "jobbook/planning/report.h"
#include "platform/fuzz/archivebytes.h"

namespace {
template <class T, class F>
bool Read(T& target, const uint8_t* data, size_t size, F&& read) {
    return ArchiveLoad(data, size, [&](CArchive& ar) { read(target, ar); });
}

void Use(const SBudgetReport& b) {
    (void)b.GetAmount(0x7fffffff, 0x7fffffff);
    (void)b.GetUnitCost(0x7fffffff, 0x7fffffff);
    for (int t = 0; t < SBudgetReport::kTypeCount; ++t) (void)b.GetTypeUnitCost(0x7fffffff, 0x7fffffff, t);
    if (b.GetRowSize() > 0 && b.GetColumnSize() > 0) (void)b.GetItemUnitCost(b.GetFloorID(0), 0, 1);
}

template <class T, class F>
void StoreAndReadBack(T& target, F&& serialize) {
    std::vector<BYTE> again = ArchiveStore([&](CArchive& ar) { serialize(target, ar); });
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    T back;
    CArchive ar(&in, CArchive::load);
    serialize(back, ar);  // a store always reads back
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool old : {false, true}) {
        auto budget = [old](SBudgetReport& b, CArchive& ar) { old ? b.SerializeOld(ar) : b.Serialize(ar, 11); };
        SBudgetReport b;
        if (Read(b, data, size, budget)) {
            Use(b);
            StoreAndReadBack(b, budget);
        }
        auto report = [old](SModuleReport& r, CArchive& ar) { old ? r.SerializeOld(ar) : r.Serialize(ar, 11); };
        SModuleReport r;
        if (Read(r, data, size, report)) {
            (void)r.GetModuleCast(0);
            (void)r.GetCastCount();
            Use(r.GetBudgetReport());
            StoreAndReadBack(r, report);
        }
    }
    return 0;
}
