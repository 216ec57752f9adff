// Reads arbitrary bytes as formwork extraction settings: the document's
// current layout, the older layout and a template file. A damaged record may
// raise the archive's exception; a crash, a leak or a hang is a fault. What
// loads is looked up, edited, set up again, stored and read back.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/extractdata.h"

namespace {

std::vector<BYTE> Store(SMoldReportExtractData& d, int mode) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (mode == 0) d.Serialize(ar, 27);
        if (mode == 1) d.SerializeOld(ar);
        if (mode == 2) d.OnSaveTemplate(ar);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

bool Read(SMoldReportExtractData& d, std::vector<BYTE> bytes, int mode) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        if (mode == 0) d.Serialize(ar, 27);
        if (mode == 1) d.SerializeOld(ar);
        if (mode == 2) d.OnLoadTemplate(ar);
    } catch (const CException&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    const std::vector<BYTE> bytes(data + 1, data + size);
    SMoldReportExtractData d;
    if (!Read(d, bytes, mode)) return 0;
    for (int p = 0; p < 128; p += 9)
        for (int c = 0; c < 22; c += 5) (void)d.GetIndex(p, c, c % 5, p % 7);
    (void)d.GetIndex(127, 21, 4, 6);
    if (d.GetSize() > 1) {
        d.MoveTo(0, static_cast<int>(d.GetSize()) - 1);
        d.CopyTo(1, 0);
        d.Setup();
    }
    const std::vector<BYTE> stored = Store(d, mode);
    SMoldReportExtractData back;
    if (!Read(back, stored, mode)) std::abort();  // what was stored always reads back
    return 0;
}
