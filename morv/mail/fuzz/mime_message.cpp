// Arbitrary bytes read as a MIME entity and as a whole mail message (its own
// header fields too), from memory and from a stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "morv/mail/mailcontent.h"
#include "morv/mail/mailinfo.h"
#include "platform/core/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CStringA text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    try {
        SMailContent entity;
        entity.ReadMessage(text);
    } catch (const CException&) {
    }
    try {
        SMailInfo mail;
        mail.ReadMessage(text);
    } catch (const CException&) {
    }
    if (size > 0) {
        FILE* fp = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (fp != nullptr) {
            try {
                SMailContent entity;
                entity.ReadFile(fp, nullptr, nullptr);
            } catch (const CException&) {
            }
            std::rewind(fp);
            try {
                SMailInfo mail;
                mail.ReadFile(fp);
            } catch (const CException&) {
            }
            std::fclose(fp);
        }
    }
    return 0;
}
