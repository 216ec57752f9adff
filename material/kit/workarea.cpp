#include "material/kit/workarea.h"

#include "material/lists/earthwork.h"

namespace kit {

WorkArea GetWorkArea(const SUnderConcreteList* settings, double depth, bool extra, bool slope) {
    WorkArea w;
    if (settings) settings->GetWorkArea(depth, w.width, w.slope);
    if (!extra) w.width = 0.0;
    if (!slope) w.slope = 0.0;
    return w;
}

}  // namespace kit
