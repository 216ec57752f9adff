// The INSERT entity: a block placed at a point with scales, a rotation and
// an optional array, owning the attributes (ATTRIB) that fill the block's
// attribute definitions. TakeApartBlock breaks it up into copies of the
// block's entities, placed where the insert shows them.
#pragma once

#include "drawkit/dxf/dxfobject.h"
#include "object/angle.h"
#include "object/point.h"

class SDxfInsert : public SDxfObjects {
    DECLARE_SERIAL(SDxfInsert)
public:
    SDxfInsert() = default;
    SDxfInsert(const char16_t* block, const GPoint3d& position, const char16_t* layer, const char16_t* lineType,
               SDxfColor color);
    SDxfInsert(const char16_t* block, const GPoint3d& position, const SRadian& angle, double scale,
               const char16_t* layer, const char16_t* lineType, SDxfColor color);
    SDxfInsert(const SDxfInsert& o);
    SDxfInsert& operator=(const SDxfInsert& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfInsert& o) const { return this == &o; }
    bool operator!=(const SDxfInsert& o) const { return this != &o; }

    CString GetLayer() const override { return m_layer; }
    CString GetLineType() const override { return m_lineType; }
    SDxfColor GetColor() const override { return m_color; }
    SRect2d GetRect() const override;
    // The INSERT and its SEQEND.
    unsigned GetHandleSize() const override { return 2; }
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetLineType(const char16_t* lineType) override;
    bool SetColor(SDxfColor color) override;

    CString GetBlock() const { return m_block; }
    const GPoint3d& GetPosition() const { return m_position; }
    const GPoint3d& GetRatio() const { return m_ratio; }
    const SRadian& GetAngle() const { return m_angle; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    double GetColumnWidth() const { return m_columnWidth; }
    double GetRowHeight() const { return m_rowHeight; }
    bool SetBlock(const char16_t* block);
    bool SetPosition(const GPoint3d& p);
    bool SetAngle(const SRadian& a);
    bool SetColumnWidth(double w);
    bool SetRowHeight(double h);
    bool SetColumns(int n);
    bool SetRows(int n);
    bool SetRatioX(double k);
    bool SetRatioY(double k);
    bool SetRatioZ(double k);
    bool SetRatio(const GPoint3d& k);
    // Scales as given, unchecked: negative ones mirror (placing a copy under
    // another insert).
    void SetScales(const GPoint3d& k) { m_ratio = k; }

    // Copies of the block's entities placed as this insert shows them, into
    // `out` (which the caller owns). False when the block does not exist.
    bool TakeApartBlock(SPArray<SDxfObject>& out) const;

private:
    friend class SDxfDimension;
    // depth counts the blocks entered on the way, to stop blocks that
    // insert themselves.
    bool TakeApart(SPArray<SDxfObject>& out, int depth) const;

    CString m_block;
    GPoint3d m_position;
    GPoint3d m_ratio = GPoint3d(1.0, 1.0, 1.0);
    SRadian m_angle;
    int m_columns = 1;
    int m_rows = 1;
    double m_columnWidth = 0.0;
    double m_rowHeight = 0.0;
    CString m_layer;
    CString m_lineType;
    SDxfColor m_color = SDxfColor(256);
};

// Places a piece of a block as an insert places it: points moved from `base`
// by the scales sx and sy (negative ones mirror), turned by alpha (radians)
// and moved to `at`. Returns the piece placed, which may be a new object in
// place of `piece` (deleted then), as when an ellipse under uneven scales
// becomes a polyline.
SDxfObject* DxfPlacePiece(SDxfObject* piece, const GPoint3d& base, const GPoint3d& at, double sx, double sy,
                          double alpha);
