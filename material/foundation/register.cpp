// The foundations in the element container's factory: base parts code 2,
// type 0 the detached and type 1 the strip foundation.
#include "material/element/materials.h"
#include "material/foundation/clothfoundation.h"
#include "material/foundation/detachedfoundation.h"

namespace {

struct FoundationRegistration {
    FoundationRegistration() {
        SMaterials::RegisterMadeClass(2, 0, RUNTIME_CLASS(SDetachedFoundation));
        SMaterials::RegisterMadeClass(2, 1, RUNTIME_CLASS(SClothFoundation));
        SMaterials::RegisterFamily(2, RUNTIME_CLASS(SFoundation));
    }
};
const FoundationRegistration registration;

}  // namespace
