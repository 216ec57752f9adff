#include "material/column/extracolumn.h"

IMPLEMENT_SERIAL(SExtraColumn, SExtraLayer, VERSIONABLE_SCHEMA | 10)
