// Object coordinate systems: entities drawn in a plane given by its normal
// (groups 210/220/230) carry their coordinates relative to axes derived from
// that normal by the arbitrary-axis rule. The readers map them to world
// coordinates; the plan view of the drawing is the world x-y plane.
#pragma once

#include "object/angle.h"
#include "object/point.h"

class DxfOcs {
public:
    DxfOcs() = default;

    // Collects a normal's component (group 210, 220 or 230); false for other codes.
    bool Read(unsigned code, double value);
    // True when the normal is the world z axis (or unusable: zero or not finite).
    bool IsWorld() const;
    // True when the plane is the world x-y plane seen from below: x becomes -x.
    bool IsMirror() const;

    // x and y in the world of the point (x, y, z) given in the object's system.
    GPoint2d ToWorld(double x, double y, double z) const;
    // The world x-y parts of the object's x and y axes.
    GPoint2d AxisX() const;
    GPoint2d AxisY() const;
    // The normal, unit length.
    void Normal(double& x, double& y, double& z) const;
    // The object's x axis in the world, unit length.
    void XAxis(double& x, double& y, double& z) const;
    // The direction in the world of the object's x axis turned by a within
    // its plane, unit length.
    void Direction(const SRadian& a, double& x, double& y, double& z) const;

private:
    void Axes(double ax[3], double ay[3], double n[3]) const;
    double m_n[3] = {0.0, 0.0, 1.0};
};
