// The grid-line family and groups in the element factory: base parts code 1
// makes straight core lines (type 0), curved core lines (type 1) and the
// auxiliary lines drawn as a line, a rectangle or a circle (types 2 to 4);
// code 21 makes groups and code 23 span elements.
#include "material/element/materials.h"
#include "material/grid/coreline.h"
#include "material/grid/curvecoreline.h"
#include "material/grid/group.h"
#include "material/grid/spanelement.h"
#include "material/grid/subline.h"

namespace {
struct Registration {
    Registration() {
        SMaterials::RegisterMadeClass(1, 0, RUNTIME_CLASS(SStraightCoreLine));
        SMaterials::RegisterMadeClass(1, 1, RUNTIME_CLASS(SCurveCoreLine));
        SMaterials::RegisterMadeClass(1, 2, &SLineSubline::kMadeClass);
        SMaterials::RegisterMadeClass(1, 3, &SRectSubline::kMadeClass);
        SMaterials::RegisterMadeClass(1, 4, &SCircleSubline::kMadeClass);
        SMaterials::RegisterFamily(1, RUNTIME_CLASS(SCoreLine));
        SMaterials::RegisterMadeClass(21, -1, RUNTIME_CLASS(SGroup));
        SMaterials::RegisterFamily(21, RUNTIME_CLASS(SGroup));
        SMaterials::RegisterMadeClass(23, -1, RUNTIME_CLASS(SSpan));
        SMaterials::RegisterFamily(23, RUNTIME_CLASS(SSpan));
    }
};
const Registration registration;
}  // namespace
