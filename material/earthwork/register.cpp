// The earthwork regions enter the element factory by their base parts codes:
// 24 the site, 25 the excavation, 26 the back-filling.
#include "material/earthwork/backfilling.h"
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
        SMaterials::RegisterMadeClass(SBackFilling::kBaseParts, -1, RUNTIME_CLASS(SBackFilling));
        SMaterials::RegisterFamily(SBackFilling::kBaseParts, RUNTIME_CLASS(SBackFilling));
    }
};
const Registration registration;
}  // namespace
