// The cut of a section pane: the part of the model inside a rectangle
// dragged in a parallel view is cut away through the whole depth of the
// model, so that the perspective shows the interior. The cut changes the
// solids held in memory; it is not stored and cannot be undone.
#pragma once

#include <memory>

#include "platform/core/types.h"

class ISetupProgress;
class SObject;
class SPerspectiveScene;
class SView;

inline constexpr char16_t kCutProgressTitle[] = u"計算中";
inline constexpr char16_t kCutProgressText[] = u"切り取り計算中";

// The depth of the bodies of the shown buffers in front of the camera's
// view plane: the least and the greatest distance of their points (both 0
// without points).
void SectionDepthRange(const SPerspectiveScene& scene, const SView& camera, double& nearest, double& farthest);

// The box through the device rectangle rect of the camera from depth
// nearest to farthest: side faces that take no formwork, set up with its
// normals into the box. Null when the rectangle or the depth is empty.
std::unique_ptr<SObject> MakeSectionBox(const SView& camera, const CRect& rect, double nearest, double farthest);

// Cuts the box of the rectangle (start and last point of the drag, in any
// order) out of every body of every shown buffer of the scene, with the
// scene's camera. The walk-through is stopped first; each building's buffer
// is set up again after its bodies were cut and all views are refreshed
// with hint 1 (through the scene's document, when it has one). progress
// (may be null) runs over the total face count of the bodies. Returns the
// number of bodies changed.
int CutSection(SPerspectiveScene& scene, const CRect& rect, ISetupProgress* progress);

// ---- the section panes ----

// The fixed camera angles of the section panes of a split frame: 0 front
// (X 0, Y 0), 1 side (X -90, Y 0, Z 0: an elevation, height upward as in
// the front pane), 2 plan (X 0, Y -90).
void SetSectionPaneAngles(SView& camera, int pane);

// Commands a section pane handles apart from the perspective view:
// section display (toggles flag 0x100), cut, and the navigation and
// display commands it disables. handled false: the perspective view's
// handling applies.
struct SSectionCommand {
    bool handled = false;
    bool enabled = true;
    int check = 0;
};
SSectionCommand GetSectionCommandState(const SPerspectiveScene& scene, UINT id);
// Carries out the section display toggle (true: repaint); the cut is the
// caller's (it needs the drag rectangle). False for other commands.
bool ExecuteSectionCommand(SPerspectiveScene& scene, UINT id);
