// Reads arbitrary bytes as the element container's record, with the test
// element classes in the factory. A damaged record may raise the archive's
// exception; a crash, a leak or a hang is a fault. What loads is refreshed,
// stored (which parks elements) and read back. A window left without its
// wall refuses the store and keeps every element.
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
    const int held = ms.GetSize();
    CMemFile out;
    try {
        CArchive ar(&out, CArchive::store);
        ms.Serialize(ar);
        ar.Close();
    } catch (const SUnhostedOpening& e) {
        if (!ms[e.m_dwOpeningID] || ms.GetSize() != held || out.GetLength() != 0) std::abort();
        return 0;
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    SMaterials back;
    back.Setup(&list);
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);  // a store always reads back
    return 0;
}
