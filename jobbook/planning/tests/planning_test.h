// Helpers of the planning tests: little-endian byte images written by hand
// and archives over them.
#pragma once

#include "jobbook/tests/bytes.h"

namespace planningtest {

using jobbooktest::Bytes;
using jobbooktest::Load;
using jobbooktest::Store;

}  // namespace planningtest
