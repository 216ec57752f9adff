// Everyday shapes built as polylines: a straight line, an arc and a circle
// (the rectangle sits beside the polyline). They add no data and store as
// plain polylines, so a saved and reloaded shape is an SPlanPolyline.
#pragma once

#include "drawkit/plan/polyline.h"
#include "object/face.h"



class SPlanLine : public SPlanPolyline {
public:
    SPlanLine() : SPlanLine(kPlanNoID, SPlanColor::ByParent) {}
    SPlanLine(DWORD lineTypeID, SPlanColor color);
    SPlanLine(const GPoint2d& start, const GPoint2d& end, DWORD lineTypeID, SPlanColor color);
    SPlanLine(const SLine2d& line, DWORD lineTypeID, SPlanColor color);
    SPlanLine(double x1, double y1, double x2, double y2, DWORD lineTypeID, SPlanColor color);
    SPlanLine(const SPlanLine& other) = default;
    SPlanLine& operator=(const SPlanLine& other) {
        SPlanPolyline::operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    // From a LINE entity.
    bool MakeDrawkit(const SDxfObject* entity) override;

private:
    void SetEnds(const GPoint2d& start, const GPoint2d& end);
};

class SPlanArc : public SPlanPolyline {
public:
    SPlanArc() : SPlanPolyline(kPlanNoID, SPlanColor::ByParent) {}
    SPlanArc(DWORD lineTypeID, SPlanColor color) : SPlanPolyline(lineTypeID, color) {}
    // The counter-clockwise arc from start to end; a circle when the three
    // points of the arc cannot be set up.
    SPlanArc(const GPoint2d& centre, double radius, const SRadian& start, const SRadian& end, DWORD lineTypeID,
             SPlanColor color);
    // The elliptic arc: the y axis shortened by ratio, then turned by rotation.
    SPlanArc(const GPoint2d& centre, double radius, const SRadian& start, const SRadian& end,
             const SRadian& rotation, double ratio, DWORD lineTypeID, SPlanColor color);
    SPlanArc(const SPlanArc& other) = default;
    SPlanArc& operator=(const SPlanArc& other) {
        SPlanPolyline::operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    DWORD New(const GPoint2d& point, const SRadian& angle) override;
    // Arcs come from DXF through the circle.
    bool MakeDrawkit(const SDxfObject*) override { return false; }

private:
    void Build(const GPoint2d& centre, double radius, const SRadian& start, const SRadian& end, double ratio);
};

class SPlanCircle : public SPlanPolyline {
public:
    SPlanCircle() : SPlanPolyline(kPlanNoID, SPlanColor::ByParent) {}
    SPlanCircle(DWORD lineTypeID, SPlanColor color) : SPlanPolyline(lineTypeID, color) {}
    SPlanCircle(const GPoint2d& centre, double radius, DWORD lineTypeID, SPlanColor color);
    SPlanCircle(const GPoint2d& centre, double radius, const SRadian& rotation, double ratio, DWORD lineTypeID,
                SPlanColor color);
    SPlanCircle(const SPlanCircle& other) = default;
    SPlanCircle& operator=(const SPlanCircle& other) {
        SPlanPolyline::operator=(static_cast<const SPlanObject&>(other));
        return *this;
    }

    DWORD New(const GPoint2d& point, const SRadian& angle) override;
    // From an ARC, CIRCLE or ELLIPSE entity.
    bool MakeDrawkit(const SDxfObject* entity) override;
};
