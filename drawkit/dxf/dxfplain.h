// The plain entities: LINE, POINT, SOLID (a filled triangle or
// quadrilateral) and 3DFACE. Corners of SOLID and 3DFACE are kept in
// outline order; the file's third and fourth corners are exchanged.
#pragma once

#include "drawkit/dxf/dxfobject.h"
#include "object/face.h"
#include "object/point.h"

class SDxfLine : public SDxfObject {
    DECLARE_SERIAL(SDxfLine)
public:
    SDxfLine() = default;
    SDxfLine(const GPoint2d& start, const GPoint2d& end, const char16_t* layer, const char16_t* lineType,
             SDxfColor color);
    SDxfLine(const GPoint3d& start, const GPoint3d& end, const char16_t* layer, const char16_t* lineType,
             SDxfColor color);
    SDxfLine(const SLine2d& line, const char16_t* layer, const char16_t* lineType, SDxfColor color);
    SDxfLine(const SLine3d& line, const char16_t* layer, const char16_t* lineType, SDxfColor color);
    SDxfLine(double x1, double y1, double x2, double y2, const char16_t* layer, const char16_t* lineType,
             SDxfColor color);
    SDxfLine(const SDxfLine& o);
    SDxfLine& operator=(const SDxfLine& o);
    SDxfObject& operator=(const SDxfObject& o) override;
    SDxfLine& operator=(const SLine2d& line);
    SDxfLine& operator=(const SLine3d& line);

    // The ends within 0.0001; layer, line type and colour are not compared.
    bool operator==(const SDxfLine& o) const;
    bool operator!=(const SDxfLine& o) const { return !(*this == o); }

    CString GetLayer() const override { return m_layer; }
    CString GetLineType() const override { return m_lineType; }
    SDxfColor GetColor() const override { return m_color; }
    SRect2d GetRect() const override;
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetLineType(const char16_t* lineType) override;
    bool SetColor(SDxfColor color) override;

    const GPoint3d& GetStart() const { return m_start; }
    const GPoint3d& GetEnd() const { return m_end; }
    bool SetStart(const GPoint3d& p);
    bool SetEnd(const GPoint3d& p);

private:
    GPoint3d m_start;
    GPoint3d m_end;
    SDxfColor m_color = SDxfColor(256);
    CString m_lineType;
    CString m_layer;
};

class SDxfPoint : public SDxfObject {
    DECLARE_SERIAL(SDxfPoint)
public:
    SDxfPoint() = default;
    SDxfPoint(const GPoint2d& p, const char16_t* layer, SDxfColor color);
    SDxfPoint(const GPoint3d& p, const char16_t* layer, SDxfColor color);
    SDxfPoint(double x, double y, double z, const char16_t* layer, SDxfColor color);
    SDxfPoint(const SDxfPoint& o);
    SDxfPoint& operator=(const SDxfPoint& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfPoint& o) const;
    bool operator!=(const SDxfPoint& o) const { return !(*this == o); }

    CString GetLayer() const override { return m_layer; }
    SDxfColor GetColor() const override { return m_color; }
    SRect2d GetRect() const override { return SRect2d(); }
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetColor(SDxfColor color) override;

    GPoint3d GetPosition() const { return m_position; }
    bool SetPosition(const GPoint3d& p);

private:
    GPoint3d m_position;
    SDxfColor m_color = SDxfColor(256);
    CString m_layer;
};

// The four corners shared by SOLID and 3DFACE.
class SDxfFace : public SDxfObject {
public:
    CString GetLayer() const override { return m_layer; }
    SDxfColor GetColor() const override { return m_color; }
    SRect2d GetRect() const override;
    bool SetLayer(const char16_t* layer) override;
    bool SetColor(SDxfColor color) override;

    // Identity, not contents.
    bool operator==(const SDxfFace& o) const { return this == &o; }
    bool operator!=(const SDxfFace& o) const { return this != &o; }

    // index 0 to 3, unchecked.
    const GPoint3d& GetPoint(int index) const { return m_points[index]; }
    bool SetPoint(int index, const GPoint3d& p);

protected:
    SDxfFace() = default;
    SDxfFace(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d, const char16_t* layer,
             SDxfColor color);
    SDxfFace(const SDxfFace& o) = default;
    // Corners, layer, colour and the base part.
    void CopyFace(const SDxfFace& o);
    // Reads the groups of both kinds; `flags` receives group 70 when given.
    void ReadFace(SDxfFile& file, int* flags);
    void WriteCorners(SDxfFile& file) const;

    GPoint3d m_points[4];
    CString m_layer;
    SDxfColor m_color = SDxfColor(7);
};

class SDxfSolid : public SDxfFace {
    DECLARE_SERIAL(SDxfSolid)
public:
    SDxfSolid() = default;
    SDxfSolid(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d, const char16_t* layer,
              SDxfColor color);
    // A triangle: the third corner twice.
    SDxfSolid(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const char16_t* layer, SDxfColor color);
    SDxfSolid(const SDxfSolid& o);
    SDxfSolid& operator=(const SDxfSolid& o);
    // The source may be a SOLID or a 3DFACE.
    SDxfObject& operator=(const SDxfObject& o) override;

    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
};

class SDxf3DFace : public SDxfFace {
    DECLARE_SERIAL(SDxf3DFace)
public:
    SDxf3DFace() = default;
    SDxf3DFace(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d, const char16_t* layer,
               SDxfColor color);
    SDxf3DFace(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const char16_t* layer, SDxfColor color);
    explicit SDxf3DFace(const SDxfSolid& solid);
    SDxf3DFace(const SDxf3DFace& o);
    SDxf3DFace& operator=(const SDxf3DFace& o);
    // Corners, layer, colour and the base part of a SOLID or 3DFACE; the edge
    // flags stay.
    SDxfObject& operator=(const SDxfObject& o) override;

    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;

    int GetEdgeFlags() const { return m_edges; }
    void SetEdgeFlags(int flags) { m_edges = flags; }

private:
    int m_edges = 0;
};

// The opening groups every entity shares: 0 and the name, the handle, from
// version 257 "AcDbEntity", 8 the layer when not empty, 6 the line type when
// given and not empty, the colour (none for by layer), 67 the paper-space
// flag when asked for, and from version 257 the subclass marker.
void WriteDxfEntityHead(SDxfFile& file, const SDxfObject& entity, const char16_t* name, const CString& layer,
                        const CString* lineType, SDxfColor color, bool paperSpace, const char16_t* subclass);
// Raises the read error of an entity without a layer.
void CheckDxfEntityLayer(SDxfFile& file, const CString& layer);

// Writes an entity made for the moment: it joins `owner` (when there is one)
// for the time of its writing, so that it has handles and finds the drawing,
// and is deleted afterwards. With `handle` its first handle is replaced from
// version 257 on. Returns the entity's WriteDxf result.
bool WriteDxfTemporary(SDxfFile& file, SDxfObject* owner, SDxfObject* piece, const DWORD* handle = nullptr);
// Writes each piece with WriteDxfTemporary in order and deletes them all,
// also those after a piece whose writer returned false. Returns false then.
bool WriteDxfPieces(SDxfFile& file, SDxfObject* owner, SPArray<SDxfObject>& pieces);
