// The content of an underlay drawing: seven lists of entities (polylines,
// curves, splines, ellipses, arcs, solid fills, texts) and the layer and
// group maps, as the importing program hands it in. Points are in drawing
// coordinates (x to the right, y downwards from the drawing's top-left
// corner); the underlay converts them into model coordinates.
//
// The entity records store themselves into the underlay's content body
// (every count of a list, loop list, knot or weight list and map is a plain
// u32; point lists use the archive's count; text is the archive's wide
// string form).
#pragma once

#include <map>

#include "morv/containers.h"
#include "object/angle.h"
#include "object/point.h"
#include "object/points.h"
#include "platform/core/archive.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

// Names are ordered code unit by code unit.
struct UnderlayNameLess {
    bool operator()(const CStringW& a, const CStringW& b) const;
};
using UnderlayLayerMap = std::map<CStringW, bool, UnderlayNameLess>;
using UnderlayGroupMap = std::map<CStringW, bool, UnderlayNameLess>;
using UnderlayNumberMap = std::map<CStringW, CStringW, UnderlayNameLess>;

// What every entity carries.
struct UnderlayEntity {
    DWORD color = 0;  // 0x00BBGGRR
    GPoints3d snapPoints;
    CStringW layer;
    CStringW group;
    bool hidden = false;
    bool selected = false;
    bool removed = false;  // never stored

    // Takes part in conversion and snapping: layer and group present and
    // visible in their maps, neither hidden nor removed.
    bool IsVisible(const UnderlayLayerMap& layers, const UnderlayGroupMap& groups) const;

protected:
    // colour, snap points, layer, group: the shared middle of most records
    void SerializeTail(CArchive& ar);
    // hidden, selected; loading clears removed
    void SerializeFlags(CArchive& ar);
};

// A polyline or a curve (same layout).
struct UnderlayPolyline : UnderlayEntity {
    GPoints3d points;
    void Serialize(CArchive& ar);
    static constexpr UINT kMinBytes = 10;
};

// A chain of cubic Béziers: the first point, then three for each segment.
struct UnderlaySpline : UnderlayEntity {
    DWORD degree = 0;
    bool flag1 = false, flag2 = false, flag3 = false;
    SArray<double> knots;
    SArray<double> weights;
    double tolerance1 = 0.0, tolerance2 = 0.0;
    GPoints3d controlPoints;
    void Serialize(CArchive& ar);
    static constexpr UINT kMinBytes = 41;
};

// Two points (a whole ellipse in their box) or four (box, then start and end
// of an elliptical arc).
struct UnderlayEllipse : UnderlayEntity {
    GPoints3d points;
    SRadian rotation;
    GPoint3d center;
    double axisRatio = 0.0;
    GPoint3d majorAxis;
    SRadian startAngle, endAngle;
    GPoints3d bounds;
    void Serialize(CArchive& ar);
    static constexpr UINT kMinBytes = 91;
};

// Four points: the box of the whole circle, then start and end of the arc.
struct UnderlayArc : UnderlayEntity {
    GPoints3d points;
    GPoint3d center;
    double radius = 0.0;
    SRadian startAngle, endAngle;
    GPoints3d bounds;
    void Serialize(CArchive& ar);
    static constexpr UINT kMinBytes = 59;
};

// Closed loops; the first is the outline, further ones are combined by
// exclusive or.
struct UnderlaySolidFill : UnderlayEntity {
    SArray<GPoints3d> loops;
    void Serialize(CArchive& ar);
    static constexpr UINT kMinBytes = 13;
};

// One line of text, drawn left- and bottom-aligned on its position.
struct UnderlayText : UnderlayEntity {
    CStringW text;
    GPoint3d position;
    GPoint3d secondPoint;
    SRadian angle;
    double height = 0.0;
    void Serialize(CArchive& ar);
    static constexpr UINT kMinBytes = 74;
};

struct UnderlayInfo {
    SArray<UnderlayPolyline> polylines;
    SArray<UnderlayPolyline> curves;
    SArray<UnderlaySpline> splines;
    SArray<UnderlayEllipse> ellipses;
    SArray<UnderlayArc> arcs;
    SArray<UnderlaySolidFill> solidFills;
    SArray<UnderlayText> texts;
    UnderlayLayerMap layers;
    UnderlayNumberMap layerNumbers;
    UnderlayGroupMap groups;

    // Empties all seven lists and all three maps.
    void RemoveAll();
    bool IsEmpty() const;

    // The seven lists in stored order, then the layer and group maps.
    // Storing and loading both number the layers that have no number yet
    // (1, 2, ... in map order; existing numbers stay).
    void SerializeEntities(CArchive& ar);
    void SerializeMaps(CArchive& ar);

    // Gives every layer without a number the running number of its place.
    void NumberLayers();
};

// The plain u32 counts of the content body, checked on loading against
// what the archive still holds.
DWORD ReadUnderlayCount(CArchive& ar, UINT minBytesEach);
