// The level step's solids.
#include "material/slab/levelstep.h"

void SStep::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
}
