// Drains divided by the slabs they run over.
#include "material/edit/active.h"

bool SActive::DivideDrainBySlabs() { return false; }

std::vector<GFrame2d> SActive::TrimFrameDrainBySlab(GFrame2d, const SMaterial*, const SMaterial*, bool) {
    return {};
}
