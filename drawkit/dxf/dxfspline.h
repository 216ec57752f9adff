// The SPLINE entity: fit points, control points, optional end tangents and
// the spline flags. AC1012 and later write SPLINE with knots from the fit
// points; older versions get a polyline through the interpolating cubic.
#pragma once

#include "drawkit/dxf/dxfobject.h"
#include "object/gframe2d.h"
#include "object/points.h"
#include "object/vector.h"

#include <functional>
#include <vector>

class SDxfPolyline;

class SDxfSpline : public SDxfObject {
    DECLARE_SERIAL(SDxfSpline)
public:
    enum : DWORD { kClosed = 0x1, kValidStart = 0x10000, kValidEnd = 0x20000 };

    SDxfSpline();
    SDxfSpline(const GPoints3d& fit, bool closed, const char16_t* layer, const char16_t* lineType, SDxfColor color);
    SDxfSpline(const SDxfSpline& o);
    SDxfSpline& operator=(const SDxfSpline& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfSpline& o) const { return this == &o; }
    bool operator!=(const SDxfSpline& o) const { return this != &o; }

    CString GetLayer() const override { return m_layer; }
    CString GetLineType() const override { return m_lineType; }
    SDxfColor GetColor() const override { return m_color; }
    // The bounds of the fit points.
    SRect2d GetRect() const override;
    unsigned GetHandleSize() const override { return 1; }
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetLineType(const char16_t* lineType) override;
    bool SetColor(SDxfColor color) override;

    int GetSize() const { return static_cast<int>(m_fit.GetSize()); }
    // x and y of fit point i.
    const GPoint2d& GetPoint(int i) const { return reinterpret_cast<const GPoint2d&>(m_fit[i]); }
    const GPoints3d& GetFitPoints() const { return m_fit; }
    const GPoints3d& GetControlPoints() const { return m_control; }
    // n fit points (n below 2 changes nothing).
    void SetSize(int n);
    void AddPoint(const GPoint2d& p);
    bool IsLoop() const { return (m_flags & kClosed) != 0; }
    void SetLoop(bool closed);
    DWORD GetFlags() const { return m_flags; }

    const GVector3d& GetStart() const { return m_start; }
    const GVector3d& GetEnd() const { return m_end; }
    void SetStart(const GVector3d& v);
    void SetEnd(const GVector3d& v);
    bool IsValidStart() const { return (m_flags & kValidStart) != 0; }
    bool IsValidEnd() const { return (m_flags & kValidEnd) != 0; }
    void SetValidStart(bool on) { m_flags = on ? m_flags | kValidStart : m_flags & ~kValidStart; }
    void SetValidEnd(bool on) { m_flags = on ? m_flags | kValidEnd : m_flags & ~kValidEnd; }

    // The knot values written with the SPLINE: the knots read for a curve
    // given by its control points, otherwise fit count + 6 of them from the
    // fit points.
    SArray<double> GetKnots() const;
    // The curve as read from control points, knots and weights (no fit
    // points): its degree, knots and weights (empty when all are 1).
    bool IsControlCurve() const;
    int GetDegree() const { return m_degree; }
    const std::vector<double>& GetKnotValues() const { return m_knots; }
    const std::vector<double>& GetWeights() const { return m_weights; }
    // Makes the spline the curve of the control points with the degree,
    // knots and weights given (no fit points); false and no change unless
    // there are control count + degree + 1 non-decreasing knots and no
    // weight or one positive weight per control point.
    bool SetControlCurve(const GPoints3d& control, int degree, const std::vector<double>& knots,
                         const std::vector<double>& weights);
    // The point of the control curve at parameter t (x and y).
    GPoint2d EvaluateControlCurve(double t) const;
    // Moves every fit and control point (x and y) through `place`, an affine
    // map of the plane, and turns the end tangents with it; z stays. Knots
    // and weights stay: the curve is the image of what it was (through fit
    // points, where the map keeps the ratios of distances: NewFittedOutline).
    void Place(const std::function<GPoint2d(const GPoint2d&)>& place);
    // The polyline outline of the curve (older versions and plan drawings):
    // the interpolating cubic through the fit points, or the control curve
    // within a ten-millionth of its control points' extent; false when there
    // is no curve (fewer than 2 distinct fit points and no control curve).
    bool Approximate(GFrame2d& frame) const;
    // A curve through fit points is fitted by the distances between them,
    // so moving the fit points makes its image only under a map that keeps
    // their ratios (turns, moves, mirrors and one scale). Under any other,
    // the image of the curve is that of this outline: a new polyline of the
    // outline Approximate gives, with the spline's layer, line type, colour
    // and space. Null for a curve of control points (whose image is that of
    // its control points, Place) and where there is no curve.
    SDxfPolyline* NewFittedOutline() const;

private:
    bool ApproximateControlCurve(GFrame2d& frame) const;
    bool WriteControlCurve(SDxfFile& file);

    GPoints3d m_fit;
    GPoints3d m_control;
    GVector3d m_start;
    GVector3d m_end;
    SDxfColor m_color = SDxfColor(256);
    CString m_lineType;
    CString m_layer;
    DWORD m_flags = 0;
    int m_degree = 3;
    std::vector<double> m_knots;    // as read (group 40)
    std::vector<double> m_weights;  // as read (group 41)
};

// The polyline outline of the curve `at` over the parameters from the first
// break to the last: every span between two breaks is cut into pieces, each
// straight or an arc through its middle, that keep within `tol` of the curve
// at their middle and quarter points. `closed` closes the outline when the
// curve ends where it starts. False when it has fewer than two points.
bool DxfApproximateCurve(const std::function<GPoint2d(double)>& at, const std::vector<double>& breaks, double tol,
                         bool closed, GFrame2d& frame);
// The tolerance of curves outlined within a box: a ten-millionth of its diagonal.
double DxfCurveTolerance(const SRect2d& box);
