// Reads arbitrary bytes as a stored construction schedule, in the current and
// in the older layout. A damaged record may raise the archive's exception; a
// crash, a leak or a hang is a fault. What loads answers its queries, is
// scheduled anew and is stored and read back.
#include <cstdint>
#include <vector>

#include "jobbook/planning/constructplan.h"

namespace {
bool Read(SConstructPlan& plan, const uint8_t* data, size_t size, bool old) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        if (old)
            plan.SerializeOld(ar);
        else
            plan.Serialize(ar, 11);
    } catch (const CException&) {
        return false;
    }
    return true;
}

void Use(SConstructPlan& plan) {
    SArray<DWORD> ids, found;
    plan.GetTransportIDs(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        (void)plan.GetImportIDs(found, ids[i]);
        (void)plan.GetExportIDs(found, ids[i]);
        (void)plan.GetExportDays(ids[i]);
        (void)plan.GetDayOfWeek(plan.GetBeginDate(ids[i], 0));
        (void)plan.GetDateSpan(ids[i], 4);
    }
    (void)plan.IsValidData();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool old : {false, true}) {
        SConstructPlan plan;
        if (!Read(plan, data, size, old)) continue;
        Use(plan);
        if (plan.GetSize() <= 40) (void)plan.SetupWizard();
        Use(plan);
        CMemFile out;
        {
            CArchive ar(&out, CArchive::store);
            plan.Serialize(ar, 11);
            ar.Close();
        }
        std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
        CMemFile in(again.data(), static_cast<UINT>(again.size()));
        SConstructPlan back;
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar, 11);  // a store always reads back
    }
    return 0;
}
