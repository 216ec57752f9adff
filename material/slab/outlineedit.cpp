#include "material/slab/outlineedit.h"

#include "material/element/material.h"

namespace slabgeom {

namespace {
GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
}  // namespace

bool OutlineEdit::AddPoint(DWORD id, const GPoint3d& p) {
    const int i = SMaterial::IDtoIndex(id);
    if (!SMaterial::IsLineID(id) || i >= frame_.GetLineSize()) return false;
    const int k = frame_.InsertAt(i, Plan(p), base_, true);
    if (k < 0 || k >= frame_.GetSize()) return false;
    mode_ = kVertexMode;
    fix_ = SMaterial::MakePointID(2 * k);
    return true;
}

bool OutlineEdit::RemovePoint(DWORD id) {
    if (!SMaterial::IsPointID(id) || id >= kRectHandle || frame_.GetSize() < 4) return false;
    const int i = SMaterial::IDtoIndex(id) / 2;
    if (i >= frame_.GetSize()) return false;
    frame_.RemoveAt(i, base_);
    fix_ = 0;
    return true;
}

bool OutlineEdit::SetCurve(DWORD id, const GPoint3d& p) {
    const DWORD index = static_cast<DWORD>(SMaterial::IDtoIndex(id));
    if (index >= kSlopePoint1 || static_cast<int>(index) >= frame_.GetSize()) return false;
    const int i = static_cast<int>(index);
    if (frame_.IsCircle(i)) {
        frame_.RemoveCircle(i);
        fix_ = 0;
    } else {
        frame_.InsertCircle(i, Plan(p), base_);
        mode_ = kVertexMode;
        fix_ = SMaterial::MakePointID(2 * i + 1);
    }
    return true;
}

}  // namespace slabgeom
