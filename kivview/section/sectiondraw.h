// The drawing of a section pane: a parallel view of the bodies of the shown
// buildings drawn through the plan-view drawing, filled or as edges cut at
// the view plane, with a crosshair through the middle of the pane.
#pragma once

#include "platform/core/types.h"

class CDC;
class SPerspectiveScene;

// The pane's background: the plan background colour.
COLORREF SectionBackground();

// Draws the pane into dc over the client rectangle. The camera's origin
// becomes the document's shared origin (when the scene has a document);
// buffers are drawn from the last slot to the first; with the section flag
// the edges are drawn, otherwise the faces in the parts colours (faces that
// lie against another member too). Part states, hidden floors and the span
// filter do not apply here.
void DrawSectionPane(CDC* dc, SPerspectiveScene& scene, const CRect& client);
