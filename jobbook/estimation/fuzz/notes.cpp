// Reads arbitrary bytes as a report's note list (text and picture notes
// behind the archive's class tags). A damaged list may raise the archive's
// exception; a crash, a leak or a hang is a fault. What loads is copied,
// placed, stored again, and what it stores must read back.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/fuzz/archiveio.h"
#include "jobbook/estimation/specialmention.h"

namespace {

using estimationfuzz::Read;
using estimationfuzz::Store;

auto Serialize(SSpecialMentions& list) {
    return [&list](CArchive& ar) { list.Serialize(ar, SSpecialMention::kVersion0); };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SSpecialMentions list;
    if (!Read(std::vector<BYTE>(data, data + size), Serialize(list))) return 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        SSpecialMention* note = list[i];
        (void)note->GetPosition();
        (void)note->SetPosition(CRect(0, 0, 1000, 1000));
    }
    std::vector<BYTE> stored;
    try {
        stored = Store(Serialize(list));
    } catch (const CException&) {
        return 0;  // a picture kept in a kind that cannot be written again
    }
    SSpecialMentions back;
    if (!Read(stored, Serialize(back))) std::abort();  // what was stored always reads back
    if (back.GetSize() != list.GetSize()) std::abort();
    return 0;
}
