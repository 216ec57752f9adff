// Reads arbitrary bytes as a stored formwork-module part, which takes the
// current layout or, below version 11, the older one with class tags and
// object-map entries. A damaged record may raise the archive's exception; a
// crash, a leak or a hang is a fault. What loads answers its lookups, is
// copied, stored and read back to the same bytes.
#include <cstdint>
#include <vector>

#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/report.h"
#include "platform/fuzz/archivebytes.h"

namespace {
std::vector<BYTE> Store(SModuleData& part) {
    return ArchiveStore([&](CArchive& ar) { part.Serialize(ar); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    SModuleData part;
    try {
        CArchive ar(&file, CArchive::load);
        part.Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    for (INT_PTR i = 0; i < part.GetModuleShapes().GetSize(); ++i) {
        const SModuleShape* shape = part.GetModuleShapes()[i];
        (void)part.GetModuleShape(shape->GetID());
        (void)part.GetLinkShapeIDs(shape->GetLinkID());
    }
    for (INT_PTR i = 0; i < part.GetModuleReports().GetSize(); ++i) {
        const SModuleReport* report = part.GetModuleReports()[i];
        (void)part.GetModuleReport(report->GetID());
        (void)report->GetCastCount();
        SPArray<SModuleLayout> layouts;
        (void)report->GetLayoutByObjectID(layouts, 0);
    }
    SModuleData copy(nullptr, &part);
    const std::vector<BYTE> stored = Store(part);
    CMemFile in(const_cast<BYTE*>(stored.data()), static_cast<UINT>(stored.size()));
    SModuleData back;
    {
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);  // a store always reads back
    }
    if (Store(back) != stored) __builtin_trap();
    return 0;
}
