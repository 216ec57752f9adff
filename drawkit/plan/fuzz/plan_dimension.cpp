// Reads arbitrary bytes as a stored dimension record, then edits, draws into
// the caches and stores what was read. Nothing may crash, leak or allocate
// beyond what the bytes hold.
#include <cstddef>
#include <cstdint>

#include "drawkit/plan/dimension.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SPlanDimension dim;
    {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load);
        try {
            dim.Serialize(ar);
        } catch (CException&) {
            return 0;
        }
    }
    dim.Update();
    dim.SetShowTotal(!dim.IsShowTotal());
    if (dim.GetSize() > 1) dim.InsertAt(1, LPoint2d());
    if (dim.GetSize() > 2) dim.RemoveAt(dim.GetSize() - 1);
    (void)dim.GetText(kPlanTextKind + 1);
    CMemFile out;
    CArchive store(&out, CArchive::store);
    dim.Serialize(store);
    store.Close();
    return 0;
}
