// Reads arbitrary bytes as a stored layout: the first byte picks the current
// record at part version 11 or 14 or the older record, the rest is the
// record. A damaged record may raise the archive's exception; a crash, a
// leak or a hang is a fault. What loads follows its cast links (which may
// name missing casts or loop), counts, and is stored and read back.
#include <cstdint>
#include <vector>

#include "jobbook/planning/layout.h"
#include "jobbook/planning/report.h"

namespace {
void Exchange(SModuleLayout& layout, CArchive& ar, int mode) {
    if (mode == 2)
        layout.SerializeOld(ar);
    else
        layout.Serialize(ar, mode == 1 ? 14 : 11);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int mode = data[0] % 3;
    std::vector<BYTE> bytes(data + 1, data + size);
    SModuleReport report;
    auto* layout = new SModuleLayout(&report);
    report.AddModuleLayout(layout);
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        Exchange(*layout, ar, mode);
    } catch (const CException&) {
        return 0;
    }
    SArray<SModuleLayout::Cast>& casts = layout->GetCasts();
    for (INT_PTR i = 0; i < casts.GetSize() && i < 64; ++i) {
        int uses = 0;
        (void)casts[i].GetOriginalCast(uses);
        SArray<DWORD> floors;
        (void)casts[i].IsOriginalCast(floors);
        (void)casts[i].GetUpperCast();
    }
    (void)layout->CalcModule();
    SModuleLayout copy(*layout);
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        Exchange(copy, ar, mode);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    CArchive ar(&in, CArchive::load);
    SModuleLayout back(&report);
    Exchange(back, ar, mode);  // a store always reads back
    return 0;
}
