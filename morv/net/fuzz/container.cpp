// Loads arbitrary bytes as a transfer container: a damaged stream raises the
// archive's exception and leaves nothing behind; a loaded container stores
// and loads again to the same bytes. The first byte picks the accepted
// classes (bit 0: SDWord, bit 1: SText; none: every registered class), and
// a loaded container holds objects of those classes only.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "morv/net/container.h"
#include "platform/core/file.h"
#include "platform/fuzz/archivebytes.h"

namespace {

std::vector<BYTE> Store(STransferContainer& c) {
    return ArchiveStore([&](CArchive& ar) { c.Serialize(ar); });
}

bool Load(STransferContainer& c, const BYTE* data, size_t size) {
    return ArchiveLoad(data, size, [&](CArchive& ar) { c.Serialize(ar); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    CArray<const CRuntimeClass*, const CRuntimeClass*> accepted;
    if (data[0] & 1) accepted.Add(RUNTIME_CLASS(SDWord));
    if (data[0] & 2) accepted.Add(RUNTIME_CLASS(SText));
    ++data;
    --size;
    STransferContainer c;
    c.SetAcceptedClasses(accepted);
    if (!Load(c, data, size)) return 0;
    for (INT_PTR i = 0; i < c.GetSize() && accepted.GetSize() > 0; ++i) {
        const CObject* o = c[i];
        if (o && !(((data[-1] & 1) && o->IsKindOf(RUNTIME_CLASS(SDWord))) ||
                   ((data[-1] & 2) && o->IsKindOf(RUNTIME_CLASS(SText)))))
            std::abort();
    }
    const std::vector<BYTE> first = Store(c);
    STransferContainer again;
    again.SetAcceptedClasses(accepted);
    if (!Load(again, first.data(), first.size())) std::abort();
    if (Store(again) != first) std::abort();
    c.DeleteObjects();
    again.DeleteObjects();
    return 0;
}
