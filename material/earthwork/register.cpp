// The earthwork regions enter the element factory by their base parts codes:
// 24 the site, 25 the excavation.
#include "material/earthwork/excavation.h"
#include "material/earthwork/site.h"
#include "material/element/materials.h"

namespace {
struct Registration {
    Registration() {
        SMaterials::RegisterMadeClass(SSite::kBaseParts, -1, RUNTIME_CLASS(SSite));
        SMaterials::RegisterFamily(SSite::kBaseParts, RUNTIME_CLASS(SSite));
        SMaterials::RegisterMadeClass(SExcavation::kBaseParts, -1, RUNTIME_CLASS(SExcavation));
        SMaterials::RegisterFamily(SExcavation::kBaseParts, RUNTIME_CLASS(SExcavation));
    }
};
const Registration registration;
}  // namespace
