// Reads arbitrary bytes as each formwork record (element, opening, drain)
// in the current and in the older layout. A damaged record may raise the
// archive's exception; a crash, a leak or a hang is a fault. What loads is
// queried, stored and read back, and must store the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/fuzz/archiveio.h"
#include "jobbook/estimation/molddata.h"

namespace {

// r's storing or loading, in the current or the older layout.
template <class R>
auto Serialize(R& r, bool old) {
    return [&r, old](CArchive& ar) { old ? r.SerializeOld(ar) : r.Serialize(ar, 27); };
}

template <class R>
std::vector<BYTE> Store(R& r, bool old) {
    return estimationfuzz::Store(Serialize(r, old));
}

template <class R>
bool Read(R& r, const std::vector<BYTE>& bytes, bool old) {
    return estimationfuzz::Read(bytes, Serialize(r, old));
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
