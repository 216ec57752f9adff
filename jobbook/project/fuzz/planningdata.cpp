// Reads arbitrary bytes as a planning part (plans and drawing sheets with
// their placed objects and frames, current and older records). A damaged
// record may raise the archive's exception and leaves the part it was read
// into as it was; a crash, a leak or a hang is a fault. What loads is copied
// and stored; the stored record must read back and store the same bytes
// again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drawkit/plan/document.h"
#include "jobbook/estimation/fuzz/archiveio.h"
#include "jobbook/project/layoutdata.h"
#include "jobbook/project/planningdata.h"

using estimationfuzz::Read;
using estimationfuzz::Store;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    SPlanningData part;
    // A part that holds a plan and a sheet with an object before.
    part.Add(new SDrawkit);
    auto* held = new SLayoutData;
    part.Add(held);
    held->Add(new SLayoutObject);
    const std::vector<BYTE> before = Store([&](CArchive& ar) { part.Serialize(ar); });
    if (!Read(bytes, [&](CArchive& ar) { part.Serialize(ar); })) {
        // A damaged record leaves it as it was.
        if (Store([&](CArchive& ar) { part.Serialize(ar); }) != before) abort();
        return 0;
    }
    for (int i = 0; i < part.GetLayoutSize(); ++i) {
        SLayoutData* sheet = part.GetLayoutData(i);
        (void)sheet->GetTemplateFileName();
        for (int j = 0; j < sheet->GetObjectSize(); ++j)
            if (SLayoutObject* ob = (*sheet)[j]) (void)ob->GetRect();
    }
    SPlanningData copy(nullptr, &part);
    const std::vector<BYTE> stored = Store([&](CArchive& ar) { copy.Serialize(ar); });
    SPlanningData back;
    if (!Read(stored, [&](CArchive& ar) { back.Serialize(ar); })) abort();
    if (Store([&](CArchive& ar) { back.Serialize(ar); }) != stored) abort();
    return 0;
}
