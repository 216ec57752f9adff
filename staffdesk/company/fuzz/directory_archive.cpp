// Loads arbitrary bytes as a stored company (first byte even) or person
// (odd), then stores what was loaded and loads it again: a damaged archive
// may only raise the archive's exception, and whatever loads must store and
// load back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/afx.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/person/userlist.h"

namespace {

template <class T>
void Check(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    T record;
    try {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        record.Serialize(ar);
    } catch (CArchiveException&) {
        return;
    } catch (CFileException&) {
        return;
    }
    auto store = [](T& r) {
        CMemFile out;
        {
            CArchive ar(&out, CArchive::store);
            r.Serialize(ar);
            ar.Close();
        }
        return std::vector<BYTE>(out.GetData(), out.GetData() + out.GetLength());
    };
    std::vector<BYTE> first = store(record);
    T again;
    CMemFile in(first.data(), static_cast<UINT>(first.size()));
    CArchive ar(&in, CArchive::load);
    again.Serialize(ar);
    if (store(again) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) Check<SCompanyList>(data + 1, size - 1);
    else Check<SUserList>(data + 1, size - 1);
    return 0;
}
