// Reads arbitrary bytes as a plan transfer file (either header), then builds
// the drawing caches, measures and hit-tests what was read and stores it
// again. Nothing may crash, hang, leak or allocate beyond what the bytes hold.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "drawkit/plan/archive.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/view.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    SPlanArchive ar(&file, CArchive::load);
    std::unique_ptr<SDrawkit> doc;
    try {
        SDrawkit* read = nullptr;
        if (!ar.ReadData(read)) return 0;
        doc.reset(read);
    } catch (CException&) {
        return 0;
    }
    if (!doc) return 0;
    doc->Update();
    SRectangle box(SRadian(0.0));
    doc->GetObjectRect(box, true);
    SPlanView view;
    SPArray<SPlanObject> all;
    doc->GetChild(all, true);
    for (int i = 0; i < all.GetSize() && i < 64; ++i) {
        (void)all[i]->IsHit(CRect(0, 0, 100, 100), view);
        (void)all[i]->IsHit(GPoint2d(1, 1), view);
        (void)all[i]->GetIDs(0x7fffffff);
        (void)all[i]->GetHitPoints();
    }
    CMemFile out;
    try {
        SPlanArchive store(&out, CArchive::store);
        store.WriteData(doc.get());
        store.Close();
    } catch (CException&) {
    }
    return 0;
}
