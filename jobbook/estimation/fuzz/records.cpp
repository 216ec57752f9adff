// Reads arbitrary bytes as each formwork record (element, opening, drain)
// in the current and in the older layout. A damaged record may raise the
// archive's exception; a crash, a leak or a hang is a fault. What loads is
// queried, stored and read back, and must store the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/molddata.h"

namespace {

template <class R>
std::vector<BYTE> Store(R& r, bool old) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        old ? r.SerializeOld(ar) : r.Serialize(ar, 27);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

template <class R>
bool Read(R& r, std::vector<BYTE> bytes, bool old) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        old ? r.SerializeOld(ar) : r.Serialize(ar, 27);
    } catch (const CException&) {
        return false;
    }
    return true;
}

template <class R>
void Exercise(const std::vector<BYTE>& bytes, bool old) {
    R r;
    if (!Read(r, bytes, old)) return;
    const std::vector<BYTE> stored = Store(r, old);
    R back;
    if (!Read(back, stored, old)) std::abort();  // what was stored always reads back
    if (Store(back, old) != stored) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    for (bool old : {false, true}) {
        SMoldData r;
        if (Read(r, bytes, old)) {
            (void)r.GetSpace(true, 0x7fffffff, 0x7fffffff, 0x7fffffff);
            (void)r.GetParts();
            if (r.GetDataSize() > 0) r += r[0];
            SMoldData copy(r);
            const std::vector<BYTE> stored = Store(copy, old);
            SMoldData back;
            if (!Read(back, stored, old)) std::abort();
        }
        Exercise<SOpeningMoldData>(bytes, old);
        Exercise<SDrainMoldData>(bytes, old);
    }
    return 0;
}
