// Helpers shared by the plan objects' DXF conversions.
#pragma once

#include "drawkit/dxf/dxfcolor.h"
#include "drawkit/plan/object.h"

// How an object is written: coordinates are multiplied by f and sheet
// lengths divided by s. On a layer f is the layer's scale over the drawing's
// and s the drawing's scale, and a by-block colour is written by layer;
// inside a group (written into the group's block) f undoes the group's base
// scale and s is the group's scale.
struct PlanDxfUnits {
    double f = 1.0;
    double s = 1.0;
    SDxfColor color = SDxfColor(SDxfColor::ByLayer);
    CString lineType;  // empty for none
    CString layer;
    bool inGroup = false;
};
PlanDxfUnits GetPlanDxfUnits(const SPlanObject& object, const SDxfObjects* target);

// The new plan object that takes a DXF entity (line type none, colour by
// parent); null for entities no plan class takes.
SPlanObject* NewPlanObjectForDxf(const SDxfObject* entity);

// The drawing's lower limit for an entity outside blocks, (0, 0) inside one.
GPoint2d DxfLowerLimit(const SDxfObject* entity);

// The ID of the document's line type with the DXF name (made of the
// drawing's entry of that name while the document is read); current for an
// empty or unknown name.
DWORD PlanLineTypeByDxfName(const SPlanObject& object, const CString& name, DWORD current);

// The names an object's layer and a line type of its document are written
// under (SDrawkit::GetDxfName); for no line type empty, or inside a group
// "BYBLOCK".
CString PlanDxfLayerName(const SPlanObject& object);
CString PlanDxfLineTypeName(const SPlanObject& object, DWORD lineTypeID);

// A name or text of a DXF drawing as the plan holds it: its \U+XXXX escapes
// as the characters they stand for, but those of control characters as
// written (a line end or a NUL would cut the name or break the line of the
// value written back).
CString PlanTextOfDxfName(const CString& name);
