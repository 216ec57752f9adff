// Reads arbitrary bytes as a stored chain dimension record, an arc dimension
// record and a straight dimension record, then edits, builds the caches,
// clips, takes apart and stores what was read.
// Nothing may crash, leak or allocate beyond what the bytes hold.
#include <cstddef>
#include <cstdint>

#include "drawkit/plan/arcdim.h"
#include "drawkit/plan/strdim.h"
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
        SPArray<SPlanObject> pieces;
        dim.Clipping(SRectangle(GPoint2d(-5, -5), GPoint2d(5, 5), GVector2d(1.0, 0.0)), pieces);
        for (int i = 0; i < pieces.GetSize(); ++i) delete pieces[i];
        SPArray<SPlanObject> parts = dim.TakeObjectApart();
        for (int i = 0; i < parts.GetSize(); ++i) delete parts[i];
        for (DWORD id : {DWORD(0), DWORD(1), kDimLineStart, kDimLineEnd, kDimLine, kDimTotalLine, kDimTextHandle})
            dim.SetPoint(id, GPoint2d(10.0, 20.0));
        dim.FixLines();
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
    SPlanStrDim line;
    Exercise(line, data, size);
    return 0;
}
