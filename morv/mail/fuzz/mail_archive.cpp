// Arbitrary bytes loaded as a stored mail message, and as header values.
#include <cstddef>
#include <cstdint>

#include "morv/mail/encoders.h"
#include "morv/mail/mailinfo.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load);
        SMailInfo mail;
        mail.Serialize(ar);
    } catch (const CException&) {
    }
    CStringA text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    SMailAddress address;
    address.Read(text);
    DecodeHeader(text);
    JisToShiftJis(text);
    ShiftJisToJis(text);
    return 0;
}
