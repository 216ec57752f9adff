// The working space and slope of an excavation from the earthwork settings.
#pragma once

class SUnderConcreteList;

namespace kit {

struct WorkArea {
    double width = 0.0;  // working space at the bottom, mm
    double slope = 0.0;  // horizontal run per unit of depth
};

// The row of the settings for the depth (both 0 without rows); the width
// becomes 0 unless extra excavation is on, the slope 0 unless slope
// excavation is on.
WorkArea GetWorkArea(const SUnderConcreteList* settings, double depth, bool extra, bool slope);

}  // namespace kit
