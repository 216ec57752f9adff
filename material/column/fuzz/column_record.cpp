// Reads arbitrary bytes as a column's stored record on a floor of the
// shared test building. A damaged record may raise the archive's exception;
// a crash, a leak or a hang is a fault. What loads answers its handles,
// builds its solids when its outlines are small, and stores and reads back.
#include <cstdint>
#include <vector>

#include "material/column/column.h"
#include "material/kit/tests/element_fixture.h"
#include "platform/core/afx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    elementfixture::ElementBuilding b;
    SColumn* c = b.Add<SColumn>(b.fFnd, b.column);
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        c->Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    c->m_dwFloorID = b.fFnd;
    c->m_dwListID = b.column;
    c->m_dwParentID = 0x7fffffffu;
    const SArray<DWORD> ids = c->GetIDs(3, 5);
    for (int i = 0; i < static_cast<int>(ids.GetSize()); ++i) {
        (void)c->GetPoint(ids[i]);
        (void)c->GetMenuIDs(ids[i]);
    }
    if (c->GetLocalFrame().GetSize() <= 8 && c->GetExtraShape().GetShape().GetSize() <= 8) {
        c->SetEarthWork(true);
        c->MakeObject();
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        c->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    SColumn back;
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);  // a store always reads back
    return 0;
}
