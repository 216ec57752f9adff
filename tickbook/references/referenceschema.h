// The tables of the work orders (reference tables, estimating orders and
// their buildings) as schema entries (see staffdesk/records/schema.h); the
// embedded database gets them on first use.
#pragma once

#include "staffdesk/records/schema.h"

namespace tickbook {

std::span<const staffdesk::TableSchema> ReferenceTables();

}  // namespace tickbook
