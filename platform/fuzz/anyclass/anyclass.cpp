// Reads one object of any stored class from arbitrary bytes: the stream's own
// class tag names the class, and every library of the suite is linked in, so
// each stored class is reached without a target of its own. What was read is
// then stored again. Nothing may crash, leak or allocate without bound,
// whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/afx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    // A private copy: a memory file over the input must not write into it.
    std::vector<BYTE> bytes(data, data + size);
    bytes.push_back(0);
    CMemFile file(bytes.data(), static_cast<UINT>(size));
    CObject* object = nullptr;
    try {
        CArchive ar(&file, CArchive::load);
        object = ar.ReadObject(nullptr);
    } catch (CException&) {
        // A refused stream leaves nothing behind: the archive deletes a
        // half-read object itself.
        return 0;
    }
    if (object == nullptr) return 0;
    try {
        CMemFile out;
        CArchive ar(&out, CArchive::store);
        ar.WriteObject(object);
        ar.Close();
    } catch (CException&) {
    }
    delete object;
    return 0;
}
