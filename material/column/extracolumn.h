// SExtraColumn: the legacy extra-thickness (増打) element under a column,
// read from older documents only and gone at the first post-update; the
// column now keeps its extra thickness in its own extra shape.
#pragma once

#include "material/kit/extralayer.h"

class SExtraColumn : public SExtraLayer {
    DECLARE_SERIAL(SExtraColumn)

public:
    SExtraColumn() = default;
};
