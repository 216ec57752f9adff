// The vertex and arc edits the slab kinds with a plan outline share. The
// outline, the handle held fixed and the edit mode are the element's; the
// caller marks the element updated when an edit is taken.
#pragma once

#include "object/base.h"
#include "object/lframe2d.h"
#include "object/point.h"
#include "platform/core/types.h"

namespace slabgeom {

class OutlineEdit {
public:
    // Handles from here on are not outline vertices: rectangle handles, then
    // the slope points.
    static constexpr DWORD kRectHandle = 0x800000u;
    static constexpr DWORD kSlopePoint1 = 0xc00000u;
    static constexpr int kVertexMode = 2;

    OutlineEdit(LFrame2d& frame, const GBase& base, DWORD& fixPointID, int& editMode)
        : frame_(frame), base_(base), fix_(fixPointID), mode_(editMode) {}

    // A vertex snapped onto edge `id` (a line ID); it becomes the fixed handle.
    bool AddPoint(DWORD id, const GPoint3d& p);
    // Vertex `id` removed while at least three stay.
    bool RemovePoint(DWORD id);
    // Edge `id` turned into an arc through p, or an arc edge made straight.
    bool SetCurve(DWORD id, const GPoint3d& p);

private:
    LFrame2d& frame_;
    const GBase& base_;
    DWORD& fix_;
    int& mode_;
};

}  // namespace slabgeom
