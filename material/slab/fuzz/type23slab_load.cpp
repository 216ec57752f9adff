// Reads arbitrary bytes as the record of the geometry-less slab classes
// kept for older documents; the first byte picks the class. A damaged
// record may raise the archive's exception; a crash or a leak is a fault.
// What loads is stored again and read back.
#include <cstdint>
#include <memory>
#include <vector>

#include "material/slab/type23slab.h"
#include "platform/core/afx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<BYTE> bytes(data + 1, data + size);
    const auto make = [&]() -> std::unique_ptr<SBareSlab> {
        if (data[0] & 1) return std::make_unique<SType3Slab>();
        return std::make_unique<SType2Slab>();
    };
    auto slab = make();
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        slab->Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        slab->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    auto back = make();
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    CArchive ar(&in, CArchive::load);
    back->Serialize(ar);
    return 0;
}
