// Reads arbitrary bytes as a detached or a strip foundation's stored record
// (the first byte chooses) on a foundation floor of the shared test
// building. A damaged record may raise the archive's exception; a crash, a
// leak or a hang is a fault. What loads answers its handles, builds its
// solids when its outlines are small, connects a column and stores and
// reads back.
#include <cstdint>
#include <vector>

#include "material/foundation/clothfoundation.h"
#include "material/foundation/detachedfoundation.h"
#include "material/kit/tests/element_fixture.h"
#include "platform/core/afx.h"

namespace {

template <class T>
void Exercise(elementfixture::ElementBuilding& b, T* f, bool small) {
    const SArray<DWORD> ids = f->GetIDs(3, 5);
    for (int i = 0; i < static_cast<int>(ids.GetSize()); ++i) {
        (void)f->GetPoint(ids[i]);
        (void)f->GetMenuIDs(ids[i]);
    }
    (void)f->GetListSize();
    if (small) {
        f->SetEarthWork(true);
        f->MakeObject();
        f->SetRubble(true);
        f->MakeObject();
        f->PostUpdate();
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        f->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    T back;
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);  // a store always reads back
    (void)b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    elementfixture::ElementBuilding b;
    kivFoundationList* strip = b.list.m_Foundation.GetData(b.foundationStrip);
    strip->SetRect(SRect2d(-500, 0, 500, 0));
    strip->SetValue(4, 200);
    strip->SetValue(5, 300);
    b.list.m_Foundation.GetData(b.foundation)->SetValue(4, 500);
    b.list.m_Foundation.GetData(b.foundation)->SetValue(5, 300);
    SColumn* column = b.Add<SColumn>(b.fFnd, b.column);
    column->New(GPoint3d(0, 0, 0));
    const bool cloth = (data[0] & 1) != 0;
    SFoundation* f = cloth ? static_cast<SFoundation*>(b.Add<SClothFoundation>(b.fFnd, b.foundationStrip))
                           : static_cast<SFoundation*>(b.Add<SDetachedFoundation>(b.fFnd, b.foundation));
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        f->Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    f->m_dwFloorID = b.fFnd;
    f->m_dwParentID = 0x7fffffffu;
    if (auto* c = dynamic_cast<SClothFoundation*>(f)) {
        c->m_dwListID = b.foundationStrip;
        c->BorderChanged();
        Exercise(b, c, c->GetLocalFrame().GetSize() <= 8);
    } else if (auto* d = dynamic_cast<SDetachedFoundation*>(f)) {
        d->m_dwListID = b.foundation;
        d->BorderChanged();
        Exercise(b, d, d->GetExtraShape().GetShape().GetSize() <= 8);
    }
    return 0;
}
