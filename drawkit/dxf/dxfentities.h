// Which entity names the readers understand and the class each becomes.
#pragma once

#include "platform/core/cstring.h"

class SDxfObject;

// A new default-constructed entity for a name of the ENTITIES section, or
// null for a name the reader does not know (exact comparison).
SDxfObject* CreateDxfEntity(const CString& name);
// The same for an entity inside a block definition (the set differs: see
// the table in the .cpp).
SDxfObject* CreateDxfBlockEntity(const CString& name);
