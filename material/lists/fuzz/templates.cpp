// Reads arbitrary bytes as the body of a schedule-row template (the first
// byte chooses the kind: finish types, others of type 2, others of type 3).
// A damaged body may raise the archive's exception; a body that loads is
// saved again, and what is saved loads and saves to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "material/lists/decoration.h"
#include "material/lists/others.h"
#include "platform/core/afx.h"
#include "platform/fuzz/archivebytes.h"

namespace {

std::vector<BYTE> Save(STemplateBase& t) {
    return ArchiveStore([&](CArchive& ar) { t.OnSaveTemplate(ar); });
}

bool Load(STemplateBase& t, const BYTE* data, size_t size) {
    return ArchiveLoad(data, size, [&](CArchive& ar) { t.OnLoadTemplate(ar); });
}

// Two fresh rows of the kind.
struct Rows {
    SDecorationList list;
    std::unique_ptr<kivOthersList2> others2[2];
    std::unique_ptr<kivOthersList3> others3[2];
    STemplateBase* row[2] = {};
    explicit Rows(int kind) {
        if (kind == 0) {
            list.SetDefaultSettings();
            row[0] = list.GetList(0);
            row[1] = list.GetList(1);
        } else if (kind == 1) {
            for (auto& p : others2) p = std::make_unique<kivOthersList2>();
            row[0] = others2[0].get();
            row[1] = others2[1].get();
        } else {
            for (auto& p : others3) p = std::make_unique<kivOthersList3>();
            row[0] = others3[0].get();
            row[1] = others3[1].get();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Rows rows(data[0] % 3);
    if (!rows.row[0] || !rows.row[1]) return 0;
    if (!Load(*rows.row[0], data + 1, size - 1)) return 0;
    const std::vector<BYTE> first = Save(*rows.row[0]);
    if (!Load(*rows.row[1], first.data(), first.size())) std::abort();
    if (Save(*rows.row[1]) != first) std::abort();
    return 0;
}
