// Reads arbitrary bytes as a stored module report and as a stored budget, in
// the current and in the older layout. A damaged record may raise the
// archive's exception; a crash, a leak or a hang is a fault. What loads is
// queried, stored and read back.
#include <cstdint>
#include <vector>

#include "jobbook/planning/report.h"

namespace {
template <class T, class F>
bool Read(T& target, const uint8_t* data, size_t size, F&& read) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        read(target, ar);
    } catch (const CException&) {
        return false;
    }
    return true;
}

void Use(const SBudgetReport& b) {
    (void)b.GetAmount(0x7fffffff, 0x7fffffff);
    (void)b.GetUnitCost(0x7fffffff, 0x7fffffff);
    for (int t = 0; t < SBudgetReport::kTypeCount; ++t) (void)b.GetTypeUnitCost(0x7fffffff, 0x7fffffff, t);
    if (b.GetRowSize() > 0 && b.GetColumnSize() > 0) (void)b.GetItemUnitCost(b.GetFloorID(0), 0, 1);
}

template <class T, class F>
void StoreAndReadBack(T& target, F&& serialize) {
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        serialize(target, ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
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
