// Reads arbitrary bytes as a stored module list, first in the current layout
// and then in the older one. A damaged record may raise the archive's
// exception; a crash, a leak or a hang is a fault. What loads is merged into
// a second list, halved, and stored and read back; the floor diversion runs
// over it.
#include <cstdint>
#include <vector>

#include "jobbook/planning/module.h"
#include "jobbook/planning/report.h"

namespace {
bool Read(SModuleList& list, const uint8_t* data, size_t size, bool old) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        if (old)
            list.SerializeOld(ar);
        else
            list.Serialize(ar, 12);
    } catch (const CException&) {
        return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool old : {false, true}) {
        SModuleList list;
        if (!Read(list, data, size, old)) continue;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) (void)list[i]->GetSizeName();
        list.Sort();  // stored order need not be sorted
        SModuleList merged;
        merged.GetModule(0, 3, 2);
        merged.Append(list);
        merged /= 2;
        {
            // The floor diversion ends on any counts a record may hold.
            SModuleReport report;
            report.GetModuleList().Append(list);
            (void)report.GetModuleList().CalcConstructPlan(14);
            (void)report.GetModuleList().GetCount(0x7fffffff, 0, 3, 0x7fffffff, 0);
        }
        CMemFile out;
        {
            CArchive ar(&out, CArchive::store);
            merged.Serialize(ar, 12);
            ar.Close();
        }
        std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
        CMemFile in(again.data(), static_cast<UINT>(again.size()));
        SModuleList back;
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar, 12);  // a store always reads back
    }
    return 0;
}
