// Reads arbitrary bytes as the stored record of an others element (the first
// byte picks type 0 to 3) or of the companion record (4). A damaged record may
// raise the archive's exception; a crash, a leak or a hang is a fault. What
// loads builds its solids in a building with rows of every others group, is
// stored and read back.
#include <cstdint>
#include <memory>
#include <vector>

#include "material/element/extendothers.h"
#include "material/kit/tests/element_fixture.h"
#include "material/others/type0others.h"
#include "material/others/type1others.h"
#include "material/others/type2others.h"
#include "material/others/type3others.h"
#include "platform/core/afx.h"
#include "platform/fuzz/archivebytes.h"

namespace {

SOthers* Make(int type) {
    switch (type) {
        case 0: return new SType0Others;
        case 1: return new SType1Others;
        case 2: return new SType2Others;
        default: return new SType3Others;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int type = data[0] % 5;
    std::vector<BYTE> bytes(data + 1, data + size);
    if (type == 4) {
        SExtendOthers e;
        if (!ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { e.Serialize(ar); })) return 0;
        std::vector<BYTE> again = ArchiveStore([&](CArchive& ar) { e.Serialize(ar); });
        SExtendOthers back;
        ArchiveLoad(again.data(), again.size(), [&](CArchive& ar) { back.Serialize(ar); });
        return 0;
    }
    static elementfixture::ElementBuilding* building = [] {
        auto* b = new elementfixture::ElementBuilding;
        b->list.m_Others.SetDefaultSettings();
        const DWORD plate = b->list.m_Others.Add(u"P", 0);
        b->list.m_Others.GetData(plate)->SetValue(0, 200.0);
        const DWORD machine = b->list.m_Others.Add(u"M", 0x200);
        b->list.m_Others.GetData(machine)->SetRect(SRect3d(-600, -400, 0, 600, 400, 300));
        return b;
    }();
    std::unique_ptr<SOthers> o(Make(type));
    if (!ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { o->Serialize(ar); })) return 0;
    // Into the building on a floor that has earthwork, with a row of its group.
    o->m_dwFloorID = building->fSL;
    o->m_dwParentID = 0x7fffffffu;
    static const DWORD rows[4] = {0x7fffffffu, building->list.m_Others.GetID(7), building->list.m_Others.GetID(0),
                                  building->list.m_Others.GetID(8)};
    o->m_dwListID = rows[type];
    o->m_dwMaterialID = 0x7fffffffu;  // not filed in the container's solid lists
    o->m_pMaterials = &building->ms;
    o->SetEarthWork(true);
    o->MakeObject();
    std::vector<BYTE> again = ArchiveStore([&](CArchive& ar) { o->Serialize(ar); });
    std::unique_ptr<SOthers> back(Make(type));
    ArchiveLoad(again.data(), again.size(), [&](CArchive& ar) { back->Serialize(ar); });
    return 0;
}
