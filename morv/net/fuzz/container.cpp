// Loads arbitrary bytes as a transfer container: a damaged stream raises the
// archive's exception and leaves nothing behind; a loaded container stores
// and loads again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "morv/net/container.h"
#include "platform/core/file.h"

namespace {

std::vector<BYTE> Store(STransferContainer& c) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        c.Serialize(ar);
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

bool Load(STransferContainer& c, const BYTE* data, size_t size) {
    CMemFile file;
    file.Write(data, static_cast<UINT>(size));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        c.Serialize(ar);
    } catch (CException&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    STransferContainer c;
    if (!Load(c, data, size)) return 0;
    const std::vector<BYTE> first = Store(c);
    STransferContainer again;
    if (!Load(again, first.data(), first.size())) std::abort();
    if (Store(again) != first) std::abort();
    c.DeleteObjects();
    again.DeleteObjects();
    return 0;
}
