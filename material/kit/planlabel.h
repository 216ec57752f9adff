// Plan drawing shared by the structural elements: the element's drawing
// colour, the type-name label with its level texts, and the dotted axis of
// the focused element.
#pragma once

#include <vector>

#include "object/gframe3d.h"
#include "object/point.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CDC;
class SView;

namespace kit {

// The text colour on a printing context, else the plan colour of the base
// parts code, dimmed unless mode is 1.
COLORREF ElementColor(const CDC* dc, int baseParts, int mode);

// Whether the type-name labels are shown: only in mode 1, in view types 0
// and 4, when the symbol mode is 2, or 1 while the container's default base
// parts code is 29 or the element's own.
bool IsPlanLabelVisible(const SView& view, int mode, int defaultBaseParts, int ownBaseParts);

// The name centred in the view's text rectangle at the point (DT_CENTER |
// DT_VCENTER | DT_SINGLELINE), in the colour; each further text below it in
// the same rectangle moved down by one more rectangle height, framed with
// the white stock brush.
void DrawPlanLabel(CDC* dc, const SView& view, const GPoint3d& at, const CString& name, COLORREF colour,
                   const std::vector<CString>& levels = {});

// The global axis, arcs broken into points, as one dotted polyline (style 2,
// width 1) in the view's text colour.
void DrawFocusPolyline(CDC* dc, const SView& view, const GFrame3d& axis);

}  // namespace kit
