// Loads arbitrary bytes as a stored floor list (first byte even) or
// work-content list (odd): a damaged stream may only raise the archive's
// exception, and whatever loads must store and load back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/afx.h"
#include "tickbook/building/floorinfo.h"
#include "tickbook/building/workcontent.h"
#include "platform/fuzz/archivebytes.h"

namespace {

template <class T>
std::vector<BYTE> Store(T& list) {
    return ArchiveStore([&](CArchive& ar) { list.Serialize(ar); });
}

template <class T>
void Check(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    T list;
    try {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        list.Serialize(ar);
    } catch (CArchiveException&) {
        return;
    }
    const std::vector<BYTE> first = Store(list);
    std::vector<BYTE> copy = first;
    T again;
    CMemFile in(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&in, CArchive::load);
    again.Serialize(ar);
    if (Store(again) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) Check<SFloorInfo>(data + 1, size - 1);
    else Check<SWorkContent>(data + 1, size - 1);
    return 0;
}
