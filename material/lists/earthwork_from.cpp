// The earthwork part index of an element, by the element's class: the
// foundations, columns, girders, slabs, level steps, walls and staircases
// have rows of their own; every other element goes by its base parts code.
#include "material/column/column.h"
#include "material/foundation/clothfoundation.h"
#include "material/foundation/detachedfoundation.h"
#include "material/girder/girder.h"
#include "material/lists/earthwork.h"
#include "material/slab/levelstep.h"
#include "material/slab/slab.h"
#include "material/stair/staircase.h"
#include "material/wall/wall.h"

int SUnderConcreteList::from(const SMaterial* element) {
    if (dynamic_cast<const SDetachedFoundation*>(element)) return 0;
    if (dynamic_cast<const SClothFoundation*>(element)) return 1;
    if (dynamic_cast<const SColumn*>(element)) return 2;
    if (dynamic_cast<const SGirder*>(element)) return 3;
    if (dynamic_cast<const SSlab*>(element)) {
        const int code = element->GetBaseParts();
        if (code == 11) return 5;
        if (code == 12) return 4;
        return fromBaseParts(code);
    }
    if (dynamic_cast<const SStep*>(element)) return 5;
    if (dynamic_cast<const SWall*>(element)) return 6;
    if (dynamic_cast<const SStaircase*>(element)) return 7;
    return fromBaseParts(element->GetBaseParts());
}
