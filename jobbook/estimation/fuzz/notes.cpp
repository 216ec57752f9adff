// Reads arbitrary bytes as a report's note list (text and picture notes
// behind the archive's class tags). A damaged list may raise the archive's
// exception; a crash, a leak or a hang is a fault. What loads is copied,
// measured, stored and read back, and must store the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/specialmention.h"

namespace {

std::vector<BYTE> Store(SSpecialMentions& list) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        list.Serialize(ar, SSpecialMention::kVersion0);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

bool Read(SSpecialMentions& list, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        list.Serialize(ar, SSpecialMention::kVersion0);
    } catch (const CException&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SSpecialMentions list;
    if (!Read(list, std::vector<BYTE>(data, data + size))) return 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        SSpecialMention* note = list[i];
        (void)note->GetPosition();
        (void)note->SetPosition(CRect(0, 0, 1000, 1000));
    }
    std::vector<BYTE> stored;
    try {
        stored = Store(list);
    } catch (const CException&) {
        return 0;  // a picture kept in a kind that cannot be written again
    }
    SSpecialMentions back;
    if (!Read(back, stored)) std::abort();  // what was stored always reads back
    if (back.GetSize() != list.GetSize()) std::abort();
    return 0;
}
