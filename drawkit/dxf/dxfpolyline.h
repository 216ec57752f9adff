// A 2-D polyline whose edges may be circular or elliptic arcs, held as one
// frame: POLYLINE with its VERTEX and SEQEND records (SDxfPolyline), and the
// lightweight LWPOLYLINE (SDxfLWPolyline).
#pragma once

#include "drawkit/dxf/dxfobject.h"
#include <vector>

#include "object/gframe2d.h"

struct DxfMeshFace;

class SDxfPolyline : public SDxfObject {
    DECLARE_SERIAL(SDxfPolyline)
public:
    SDxfPolyline();
    SDxfPolyline(const GFrame2d& frame, const char16_t* layer, const char16_t* lineType, SDxfColor color);
    SDxfPolyline(const SDxfPolyline& o);
    SDxfPolyline& operator=(const SDxfPolyline& o);
    SDxfPolyline& operator=(const GFrame2d& frame);
    SDxfObject& operator=(const SDxfObject& o) override;

    // Identity, not contents.
    bool operator==(const SDxfPolyline& o) const { return this == &o; }
    bool operator!=(const SDxfPolyline& o) const { return this != &o; }

    CString GetLayer() const override { return m_layer; }
    CString GetLineType() const override { return m_lineType; }
    SDxfColor GetColor() const override { return m_color; }
    SRect2d GetRect() const override;
    // The POLYLINE, one per vertex and the SEQEND.
    unsigned GetHandleSize() const override { return static_cast<unsigned>(m_frame.GetSize()) + 2; }
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetLineType(const char16_t* lineType) override;
    bool SetColor(SDxfColor color) override;

    const GFrame2d& GetFrame() const { return m_frame; }
    double GetWidth() const { return m_width; }
    void SetWidth(double width) { m_width = width; }

    // The bulge of edge i (its vertex must carry a circular arc).
    double GetBulge(int i) const;

protected:
    // Bulges of the stored vertices become arcs.
    void ApplyBulges(const std::vector<double>& bulges);
    // Adds the outlines of a polyface mesh's faces beside this record, as
    // polylines of its layer, line type, width and colour (or the face's).
    void ReadFaces(SDxfFile& file, const std::vector<GPoint2d>& vertices, const std::vector<DxfMeshFace>& faces);
    bool HasEllipticEdge() const;
    bool WritePolylineForm(SDxfFile& file);
    bool WriteEdges(SDxfFile& file);

    GFrame2d m_frame;
    SDxfColor m_color = SDxfColor(256);
    CString m_lineType;
    CString m_layer;
    double m_width = 0.0;
    // The bulges read for the edges (0 where none), written back as read
    // while the arcs stay the ones they made.
    std::vector<double> m_bulges;
};

class SDxfLWPolyline : public SDxfPolyline {
    DECLARE_SERIAL(SDxfLWPolyline)
public:
    SDxfLWPolyline() = default;
    SDxfLWPolyline(const GFrame2d& frame, const char16_t* layer, const char16_t* lineType, SDxfColor color);
    SDxfLWPolyline(const SDxfLWPolyline& o) = default;
    SDxfLWPolyline& operator=(const SDxfLWPolyline& o) {
        SDxfPolyline::operator=(o);
        return *this;
    }
    using SDxfPolyline::operator=;

    unsigned GetHandleSize() const override { return SDxfPolyline::GetHandleSize(); }
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
};

// The pass point of the arc from p to q with the given bulge (the tangent
// of a quarter of its sweep, negative clockwise); p and q must differ.
GPoint2d DxfBulgePass(const GPoint2d& p, const GPoint2d& q, double bulge);
// The bulge of the frame's edge i, whose vertex carries a circular arc.
double DxfFrameBulge(const GFrame2d& frame, int i);
