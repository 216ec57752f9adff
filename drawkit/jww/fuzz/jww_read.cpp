// Reads arbitrary bytes as a Jw_cad drawing, then takes the bounding
// rectangles and dense areas of what was read, translates it into a plan
// document and writes it back.
// Nothing may crash, leak or allocate beyond what the bytes hold.
#include <cstddef>
#include <cstdint>

#include <memory>

#include "drawkit/jww/data.h"
#include "drawkit/jww/translate.h"
#include "drawkit/plan/document.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SJwwData d;
    bool complete = true;
    {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load);
        try {
            d.Serialize(ar);
        } catch (CException&) {
            complete = false;
        }
    }
    if (!complete) return 0;
    SArray<SRect2d> rects;
    if (d.m_objects.GetSize() < 5000) {  // the dense-area search is quadratic in the worst case
        d.GetLayoutRect(rects);
        std::unique_ptr<SDrawkit> plan(TranslateJwwToPlan(&d));
    }
    for (INT_PTR i = 0; i < d.m_blocks.GetSize(); ++i) (void)d.m_blocks[i]->GetObjectRect();
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    d.Serialize(ar);
    ar.Close();
    return 0;
}
