// Reads arbitrary bytes as a stored chain dimension record and as an arc
// dimension record, then edits, builds the caches and stores what was read.
// Nothing may crash, leak or allocate beyond what the bytes hold.
#include <cstddef>
#include <cstdint>

#include "drawkit/plan/arcdim.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

namespace {

void Exercise(SPlanDimension& dim, const uint8_t* data, size_t size) {
    {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load);
        try {
            dim.Serialize(ar);
        } catch (CException&) {
            return;
        }
    }
    if (dim.GetSize() >= 2 && dim.GetSize() < 200) {
        dim.Update();
        (void)dim.GetHitPoints();
        (void)dim.GetTextRect(kPlanTextKind);
    }
    dim.SetShowTotal(!dim.IsShowTotal());
    if (dim.GetSize() > 1) dim.InsertAt(1, LPoint2d());
    if (dim.GetSize() > 2) dim.RemoveAt(dim.GetSize() - 1);
    (void)dim.GetText(kPlanTextKind + 1);
    CMemFile out;
    CArchive store(&out, CArchive::store);
    dim.Serialize(store);
    store.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SPlanDimension chain;
    Exercise(chain, data, size);
    SPlanArcDim arc;
    Exercise(arc, data, size);
    return 0;
}
