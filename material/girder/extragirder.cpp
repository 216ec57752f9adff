#include "material/girder/extragirder.h"

IMPLEMENT_SERIAL(SExtraGirder, SExtraLayer, VERSIONABLE_SCHEMA | 10)
