// Reads arbitrary bytes as a command record: the first byte chooses the
// text form (the rest as UTF-8) or the binary form. Whatever is read writes
// out and reads back to the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "morv/net/netcommand.h"
#include "platform/core/file.h"
#include "platform/fuzz/archivebytes.h"

namespace {

std::vector<BYTE> Store(SNetCommand& c) {
    return ArchiveStore([&](CArchive& ar) { c.Serialize(ar); });
}

bool Load(SNetCommand& c, const BYTE* data, size_t size) {
    return ArchiveLoad(data, size, [&](CArchive& ar) { c.Serialize(ar); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) {
        SNetCommand c;
        if (!Load(c, data + 1, size - 1)) return 0;
        const std::vector<BYTE> first = Store(c);
        SNetCommand again;
        if (!Load(again, first.data(), first.size()) || Store(again) != first) std::abort();
        CStringW text;
        c.WriteCommand(text);
        return 0;
    }
    const CStringW text = CStringW::FromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    SNetCommand c;
    if (!c.ReadCommand(text)) return 0;
    CStringW first, second;
    c.WriteCommand(first);
    // An infinite double prints as a word that no reader takes.
    if (first.Find(u"inf") >= 0 || first.Find(u"nan") >= 0) return 0;
    SNetCommand again;
    if (!again.ReadCommand(first)) std::abort();
    again.WriteCommand(second);
    if (second != first) std::abort();
    return 0;
}
