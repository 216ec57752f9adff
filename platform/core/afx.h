// Everything of the core layer in one include: types, strings, code pages,
// numbers, dates, exceptions, run-time classes, archives, collections, files.
#pragma once

#include "platform/core/types.h"
#include "platform/core/cstring.h"
#include "platform/core/cp932.h"
#include "platform/core/exceptions.h"
#include "platform/core/numbers.h"
#include "platform/core/datetime.h"
#include "platform/core/object.h"
#include "platform/core/archive.h"
#include "platform/core/collections.h"
#include "platform/core/file.h"
