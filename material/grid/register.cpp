// The grid-line family and groups in the element factory: base parts code 1
// makes straight core lines (type 0) and curved core lines (type 1).
#include "material/element/materials.h"
#include "material/grid/coreline.h"
#include "material/grid/curvecoreline.h"

namespace {
struct Registration {
    Registration() {
        SMaterials::RegisterMadeClass(1, 0, RUNTIME_CLASS(SStraightCoreLine));
        SMaterials::RegisterMadeClass(1, 1, RUNTIME_CLASS(SCurveCoreLine));
        SMaterials::RegisterFamily(1, RUNTIME_CLASS(SCoreLine));
    }
};
const Registration registration;
}  // namespace
