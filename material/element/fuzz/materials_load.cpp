// Reads arbitrary bytes as the element container's record, with the test
// element classes in the factory. A damaged record may raise the archive's
// exception; a crash, a leak or a hang is a fault. What loads is refreshed,
// stored (which parks elements, and leaves out a window without its wall,
// naming it) and read back: what is stored always reads back whole.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "material/element/tests/element_kinds.h"
#include "material/lists/list.h"
#include "platform/core/afx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SList list;
    list.m_Floor.Add(u"2F");
    list.m_Floor.Add(u"1F");
    SMaterials ms;
    ms.Setup(&list);
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        ms.Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    ms.PostUpdateAll();
    ms.BuildFloorDataMap();
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        SArray<DWORD> ids;
        m->GetChildIDs(ids, true);
        m->SetUpdate(true);
        (void)m->GetBase();
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        ms.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    SMaterials back;
    back.Setup(&list);
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);  // a store always reads back
    // with every ID once and below the next one, but for the highest ID,
    // which has no next (hosts may be parked aside)
    for (const SMaterialsBreach& b : back.FindBreaches(false))
        if (b.kind == SMaterialsBreach::kIDHeldTwice ||
            (b.kind == SMaterialsBreach::kIDNotBelowNext && b.materialID != 0xffffffffu))
            std::abort();
    return 0;
}
