// Reads arbitrary bytes as the stored record of an earthwork region (the
// first byte picks the excavation, the site or the back-filling). A damaged
// record may raise the archive's exception; a crash, a leak or a hang is a
// fault. What loads is placed on the foundation floor of the shared test
// building, builds its solids and quantities, and is stored and read back.
#include <cstdint>
#include <memory>
#include <vector>

#include "material/earthwork/backfilling.h"
#include "material/earthwork/excavation.h"
#include "material/earthwork/site.h"
#include "material/kit/tests/element_fixture.h"
#include "platform/core/afx.h"
#include "platform/fuzz/archivebytes.h"

namespace {

SMaterial* Make(int type) {
    switch (type) {
        case 0: return new SExcavation;
        case 1: return new SSite;
        default: return new SBackFilling;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    const int type = data[0] % 3;
    std::vector<BYTE> bytes(data + 1, data + size);
    static elementfixture::ElementBuilding* building = new elementfixture::ElementBuilding;
    std::unique_ptr<SMaterial> m(Make(type));
    m->m_pMaterials = &building->ms;
    m->m_dwFloorID = building->fFnd;
    if (!ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { m->Serialize(ar); })) return 0;
    // Large outlines are valid but slow to build; the record round trip is
    // still exercised for them.
    m->m_dwFloorID = building->fFnd;
    m->m_dwParentID = 0x7fffffffu;
    m->m_dwMaterialID = 0x7fffffffu;  // not filed in the container's solid lists
    if (type == 0 || type == 2) {
        auto* e = static_cast<SExcavation*>(m.get());
        if (e->GetFrame().GetSize() <= 64) m->MakeObject();
        if (type == 2 && e->GetFrame().GetSize() <= 64) {
            SObject fill;
            static_cast<SBackFilling*>(m.get())->MakeBackFillingObject(&fill);
        }
    } else {
        auto* s = static_cast<SSite*>(m.get());
        (void)s->GetSheathingSpace();
        if (s->GetFrame().GetSize() <= 64) {
            SObject solid;
            s->MakeSiteObject(&solid, 1500.0, 0.0);
        }
        for (int k = 0; k < 4; ++k) (void)s->GetText(0x2000000 + k);
    }
    std::vector<BYTE> again = ArchiveStore([&](CArchive& ar) { m->Serialize(ar); });
    std::unique_ptr<SMaterial> back(Make(type));
    ArchiveLoad(again.data(), again.size(), [&](CArchive& ar) { back->Serialize(ar); });
    return 0;
}
