// SExtraGirder: the legacy extra-thickness (増打) element under a girder,
// read from older documents only and gone at the first post-update; the
// girder now keeps its extra thickness in its own extra rectangle.
#pragma once

#include "material/kit/extralayer.h"

class SExtraGirder : public SExtraLayer {
    DECLARE_SERIAL(SExtraGirder)

public:
    SExtraGirder() = default;
};
