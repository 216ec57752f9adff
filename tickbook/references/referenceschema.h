// The reference tables of the work orders as schema entries (see
// staffdesk/records/schema.h); the embedded database gets them on first use.
#pragma once

#include "staffdesk/records/schema.h"

namespace tickbook {

std::span<const staffdesk::TableSchema> ReferenceTables();

}  // namespace tickbook
