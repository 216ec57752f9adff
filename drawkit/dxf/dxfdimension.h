// The DIMENSION entity: a measured distance or angle whose lines, arrows and
// text live in an anonymous block ("*D" and a number) named by the entity.
// The entity keeps the definition points, the type, the style name, the
// text and the few style overrides carried as "ACAD" extended data.
#pragma once

#include <functional>

#include "drawkit/dxf/dxfobject.h"
#include "morv/containers.h"
#include "object/angle.h"
#include "object/point.h"

class SDxfDimension : public SDxfObject {
    DECLARE_SERIAL(SDxfDimension)
public:
    // The kinds of dimension (group 70 differs for the radius and diameter).
    enum Type {
        kRotated = 0,
        kAligned = 1,
        kAngular2Line = 2,
        kRadius = 3,
        kDiameter = 4,
        kAngular3Point = 5,
        kOrdinate = 6,
    };

    SDxfDimension() = default;
    // A rotated linear dimension in style "STANDARD".
    SDxfDimension(const GPoint3d& start, const GPoint3d& end, const GPoint3d& pass, const SRadian& angle,
                  const GPoint3d& textPos, const char16_t* layer, const char16_t* lineType, SDxfColor color);
    // A three-point angular dimension in style "STANDARD"; its arc passes
    // at `radius` from the centre on the bisector of the sweep from the
    // first to the second point.
    SDxfDimension(const GPoint3d& start, const GPoint3d& end, const GPoint3d& center, double radius,
                  const GPoint3d& textPos, const char16_t* layer, const char16_t* lineType, SDxfColor color);
    SDxfDimension(const SDxfDimension& o);
    SDxfDimension& operator=(const SDxfDimension& o);
    // Every field but the edge points of a two-line angle, which stay.
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfDimension& o) const { return this == &o; }
    bool operator!=(const SDxfDimension& o) const { return this != &o; }

    CString GetLayer() const override { return m_layer; }
    CString GetLineType() const override { return m_lineType; }
    SDxfColor GetColor() const override { return m_color; }
    SRect2d GetRect() const override;
    unsigned GetHandleSize() const override { return 1; }
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetLineType(const char16_t* lineType) override;
    bool SetColor(SDxfColor color) override;

    int GetType() const { return m_type; }
    const SRadian& GetAngle() const { return m_angle; }
    const GPoint3d& GetCenter() const { return m_center; }
    const GPoint3d& GetStart() const { return m_start; }
    const GPoint3d& GetEnd() const { return m_end; }
    const GPoint3d& GetPass() const { return m_pass; }
    const GPoint3d& GetStartEdge() const { return m_startEdge; }
    const GPoint3d& GetEndEdge() const { return m_endEdge; }
    const GPoint3d& GetTextPos() const { return m_textPos; }
    const GPoint3d& GetBlockPosition() const { return m_blockPos; }
    CString GetBlock() const { return m_block; }
    CString GetDimStyle() const { return m_dimStyle; }
    CString GetText() const { return m_text; }
    double GetTextHeight() const { return m_textHeight; }
    double GetDimScale() const { return m_dimScale; }
    double GetDimRatio() const { return m_dimRatio; }
    double GetLeaderLength() const { return m_leader; }
    bool IsXOrdinate() const { return m_xOrdinate; }

    bool SetAngle(const SRadian& angle);
    bool SetBlock(const char16_t* block);
    bool SetDimStyle(const char16_t* style);
    bool SetText(const char16_t* text);
    // The text whole, past a NUL.
    bool SetText(const CString& text);
    // Refused (false) below -0.0001.
    bool SetTextHeight(double height);
    bool SetDimScale(double scale);
    bool SetDimRatio(double ratio);

    // Moves every point of the dimension (x and y; z stays) through `place`,
    // an affine map of the plane, and turns the direction of a rotated one
    // with it (placing a copy as an insert places it).
    void Place(const std::function<GPoint2d(const GPoint2d&)>& place);

    // Copies of the entities of the dimension's block placed at the block
    // position, appended to `out` (which the caller owns). The dimension
    // must belong to a container of a drawing; false otherwise or when the
    // block does not exist.
    bool TakeApartBlock(SPArray<SDxfObject>& out) const;

private:
    friend class SDxfInsert;
    bool TakeApart(SPArray<SDxfObject>& out, int depth) const;
    void CopyFields(const SDxfDimension& o);
    void ReadDxfOption(SDxfFile& file);
    // The groups every DIMENSION starts with, up to the block position:
    // `first` is the point of group 10, `number` the type of group 70.
    void WriteDxfCommon(SDxfFile& file, const GPoint3d& first, int number, const char16_t* subclass,
                        bool paperSpace);
    void WriteDxfStraight(SDxfFile& file);
    void WriteDxfCurve(SDxfFile& file);
    void WriteDxfPoints(SDxfFile& file);
    void WriteDxfOption(SDxfFile& file) const;

    int m_type = kRotated;
    SRadian m_angle;
    GPoint3d m_center;
    GPoint3d m_start;
    GPoint3d m_end;
    GPoint3d m_pass;
    GPoint3d m_startEdge;
    GPoint3d m_endEdge;
    GPoint3d m_textPos;
    CString m_block;
    GPoint3d m_blockPos;
    CString m_lineType;
    CString m_layer;
    CString m_dimStyle;
    SDxfColor m_color = SDxfColor(256);
    CString m_text;
    double m_textHeight = 0.0;
    double m_dimScale = 0.0;
    double m_dimRatio = 0.0;
    double m_leader = 0.0;     // radius and diameter: the leader length (group 40)
    bool m_xOrdinate = false;  // ordinate: measures x (bit 64 of group 70)
};
