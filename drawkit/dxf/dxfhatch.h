// The HATCH entity: one boundary outline filled solid or with a pattern of
// definition lines. AC1014 writes HATCH; older versions get a SOLID for a
// solid triangle or quadrilateral, and the drawing turns each pattern into
// lines in an anonymous block ("*H" and a number) inserted where the hatch
// stands (SetupBlock).
#pragma once

#include "drawkit/dxf/dxfobject.h"
#include "morv/containers.h"
#include "object/angle.h"
#include "object/gframe2d.h"
#include "object/point.h"

class SDxfData;

// One definition line of a pattern.
class kivDxfHatching {
public:
    kivDxfHatching() = default;
    kivDxfHatching(const GPoint2d& offset, const GPoint2d& base, const SRadian& angle)
        : m_angle(angle), m_base(base), m_offset(offset) {}
    kivDxfHatching(const kivDxfHatching& o) = default;
    kivDxfHatching& operator=(const kivDxfHatching& o) = default;

    bool operator==(const kivDxfHatching& o) const { return this == &o; }
    bool operator!=(const kivDxfHatching& o) const { return this != &o; }

    // The sum of the absolute dash lengths (0 without dashes).
    double GetLength() const;

    SRadian m_angle;
    GPoint2d m_base;
    GPoint2d m_offset;
    // Positive a dash, negative a gap, about 0 a dot; empty continuous.
    SArray<double> m_dashes;
};

class SDxfHatching : public SDxfObject {
    DECLARE_SERIAL(SDxfHatching)
public:
    enum : DWORD { kSolid = 0x1, kAutoAdjustment = 0x2 };

    SDxfHatching();
    SDxfHatching(const char16_t* name, const GFrame2d& boundary, const char16_t* layer, const char16_t* lineType,
                 SDxfColor color);
    SDxfHatching(const SDxfHatching& o);
    SDxfHatching& operator=(const SDxfHatching& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfHatching& o) const { return this == &o; }
    bool operator!=(const SDxfHatching& o) const { return this != &o; }

    CString GetLayer() const override { return m_layer; }
    CString GetLineType() const override { return m_lineType; }
    SDxfColor GetColor() const override { return m_color; }
    SRect2d GetRect() const override;
    unsigned GetHandleSize() const override { return 1; }
    bool WriteDxf(SDxfFile& file) override;
    // A boundary path made of edges is read as the outline they describe.
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetLineType(const char16_t* lineType) override;
    bool SetColor(SDxfColor color) override;

    CString GetName() const { return m_name; }
    bool SetName(const char16_t* name);
    double GetScale() const { return m_scale; }
    // Refused below 0.0001.
    bool SetScale(double scale);
    bool IsSolid() const { return (m_flags & kSolid) != 0; }
    void SetSolid(bool on) { m_flags = on ? m_flags | kSolid : m_flags & ~kSolid; }
    bool IsAutoAdjustment() const { return (m_flags & kAutoAdjustment) != 0; }
    void SetAutoAdjustment(bool on) { m_flags = on ? m_flags | kAutoAdjustment : m_flags & ~kAutoAdjustment; }

    // The outline; several paths are joined by bridges to the first vertex.
    // Its angle is the pattern angle.
    GFrame2d m_frame;
    SArray<kivDxfHatching> m_hatchings;

protected:
    friend class SDxfData;
    // Draws a pattern hatch as lines in a new anonymous block of the drawing
    // and inserts that block into the hatch's owner. Nothing for a solid
    // hatch, one outside a drawing, or one whose block is already made (a
    // drawing written twice gets one block per hatch).
    void SetupBlock();

private:
    void WritePath(SDxfFile& file) const;
    void WritePattern(SDxfFile& file) const;

    CString m_name;
    double m_scale = 1.0;
    DWORD m_flags = 0;
    CString m_layer;
    CString m_lineType;
    SDxfColor m_color = SDxfColor(256);
    bool m_blockMade = false;  // SetupBlock has made the block; never copied
};

// The pieces of a line that a definition line's dashes draw, for a piece
// from a to b along the line (a < b), as (from, to) positions along it.
void DxfHatchDashes(const kivDxfHatching& line, double a, double b, SArray<GPoint2d>& out);
