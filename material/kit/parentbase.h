// The base that an element's points refer to under a given parent.
#pragma once

#include "object/base.h"

class SMaterial;

namespace kit {

// The parent's offered base (GetThisBase), or the base of the element's
// floor without a parent; an empty base when the element has no schedules.
GBase ParentBase(const SMaterial& element, const SMaterial* parent);

}  // namespace kit
