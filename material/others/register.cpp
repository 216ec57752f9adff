// The others elements enter the element factory: base parts code 18, types 0
// to 3, and the family that the code selects.
#include "material/element/materials.h"
#include "material/others/type0others.h"
#include "material/others/type1others.h"
#include "material/others/type2others.h"
#include "material/others/type3others.h"

namespace {
struct Registration {
    Registration() {
        SMaterials::RegisterMadeClass(SOthers::kOthersBaseParts, 0, RUNTIME_CLASS(SType0Others));
        SMaterials::RegisterMadeClass(SOthers::kOthersBaseParts, 1, RUNTIME_CLASS(SType1Others));
        SMaterials::RegisterMadeClass(SOthers::kOthersBaseParts, 2, RUNTIME_CLASS(SType2Others));
        SMaterials::RegisterMadeClass(SOthers::kOthersBaseParts, 3, RUNTIME_CLASS(SType3Others));
        SMaterials::RegisterFamily(SOthers::kOthersBaseParts, RUNTIME_CLASS(SOthers));
    }
};
const Registration registration;
}  // namespace
