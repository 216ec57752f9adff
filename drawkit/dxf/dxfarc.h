// Every circular or elliptic curve: a full circle, a circular arc, a full
// ellipse and an elliptic arc, read from CIRCLE, ARC and ELLIPSE. The curve
// runs counter-clockwise from start to end; start equal to end is the closed
// curve. A point at angle t lies at centre + rx cos t u + ry sin t v, with u
// the direction of the rotation and v at 90 degrees to it.
#pragma once

#include "drawkit/dxf/dxfobject.h"
#include "object/angle.h"
#include "object/point.h"

class SDxfArc : public SDxfObject {
    DECLARE_SERIAL(SDxfArc)
public:
    SDxfArc() = default;
    SDxfArc(const GPoint3d& center, double radius, const SRadian& start, const SRadian& end, const char16_t* layer,
            const char16_t* lineType, SDxfColor color);
    SDxfArc(const GPoint3d& center, double radiusX, double radiusY, const SRadian& rotation, const SRadian& start,
            const SRadian& end, const char16_t* layer, const char16_t* lineType, SDxfColor color);
    SDxfArc(const SDxfArc& o);
    SDxfArc& operator=(const SDxfArc& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    // Identity, not contents.
    bool operator==(const SDxfArc& o) const { return this == &o; }
    bool operator!=(const SDxfArc& o) const { return this != &o; }

    CString GetLayer() const override { return m_layer; }
    CString GetLineType() const override { return m_lineType; }
    SDxfColor GetColor() const override { return m_color; }
    // Always the null rectangle.
    SRect2d GetRect() const override { return SRect2d(); }
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetLineType(const char16_t* lineType) override;
    bool SetColor(SDxfColor color) override;

    const GPoint2d& GetCenter() const { return m_center2d; }
    double GetCenterZ() const { return m_center.z; }
    const SRadian& GetAngle() const { return m_rotation; }
    const SRadian& GetStart() const { return m_start; }
    const SRadian& GetEnd() const { return m_end; }
    double GetRadiusX() const { return m_rx; }
    double GetRadiusY() const { return m_ry; }
    bool IsCircular() const;
    bool IsClosed() const { return m_start == m_end; }
    // The curve point at angle t.
    GPoint2d GetPoint(const SRadian& t) const;

    bool SetCenter(const GPoint2d& p);
    bool SetAngle(const SRadian& a);
    bool SetStart(const SRadian& a);
    bool SetEnd(const SRadian& a);
    bool SetRadius(double r);
    bool SetRadiusX(double r);
    bool SetRadiusY(double r);
    // Both radii as given, unchecked (placing a copy under an insert's scales).
    void SetRadii(double rx, double ry) {
        m_rx = rx;
        m_ry = ry;
    }
    // Makes this the curve centre + a·cos t + b·sin t for t from `start` to
    // `end` (radians; the closed curve when `closed`), given by two conjugate
    // semi-diameters: centre, radii, rotation and counter-clockwise angles. A
    // circular result has rotation 0. False, and no change, for a curve seen
    // edge-on.
    bool SetConjugate(const GPoint2d& centre, const GPoint2d& a, const GPoint2d& b, double start, double end,
                      bool closed);

private:
    void WriteCircle(SDxfFile& file);
    void WriteEllipse(SDxfFile& file);
    void WritePolyline(SDxfFile& file);

    GPoint3d m_center;
    GPoint2d m_center2d;  // x and y of the centre, handed out by reference
    SRadian m_rotation;
    SRadian m_start;
    SRadian m_end;
    double m_rx = 0.0;
    double m_ry = 0.0;
    SDxfColor m_color = SDxfColor(256);
    CString m_lineType;
    CString m_layer;
};
