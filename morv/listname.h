// The order of list names that mix text and numbers, and the next name of a
// series.
#pragma once

#include "platform/core/cstring.h"

// Negative, 0 or positive as `a` sorts before, with or after `b`. Digit runs
// compare by value (C2 before C10; ',' inside a number is ignored, so 1,000
// counts as 1000). Where two names agree up to a point, a shorter text part
// and, at equal values, a shorter digit run sort first, so the order is
// antisymmetric (A before AB, 1 before 01). The narrow form works on code
// page 932 characters.
int CompareListName(const CStringW& a, const CStringW& b);
int CompareListName(const CStringA& a, const CStringA& b);

// The next name of a series: the last run of digits, of capital letters or
// of small letters counts up by one (C1 -> C2, 09 -> 10, AZ -> BA,
// ZZ -> AAA, A-9 -> A-10). A name without such a run, and a null name, come
// back unchanged (null as the empty text). In the narrow form double-byte
// characters are never letters or digits.
CStringW GetNextNameW(const char16_t* name);
CStringA GetNextNameA(const char* name);
