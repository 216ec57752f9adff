// The multiline text (MTEXT): one string with the MTEXT formatting codes, an
// attachment point, a height, a reference width for wrapping and a
// direction. Versions before AC1012 have no MTEXT and get one TEXT a line.
//
// Wrapping and the frame need the width of text in the font of the text
// style; that goes through SDxfTextMeasure, which tests replace by a
// deterministic one.
#pragma once

#include <memory>

#include "drawkit/dxf/dxfobject.h"
#include "drawkit/dxf/dxfocs.h"
#include "object/angle.h"
#include "object/point.h"
#include "object/vector.h"

// Widths of text in one face at a font height of 1000 units.
class SDxfTextMeasure {
public:
    virtual ~SDxfTextMeasure() = default;
    virtual double GetExtent(const char16_t* text, int length) const = 0;
};

// Makes the measure for a face name (the name of a STYLE entry; empty when
// the drawing has none).
using SDxfTextMeasureMaker = std::unique_ptr<SDxfTextMeasure> (*)(const CString& face);
std::unique_ptr<SDxfTextMeasure> MakeDxfTextMeasure(const CString& face);
// Replaces the maker (null restores the one measuring with the display's
// fonts); returns the previous one.
SDxfTextMeasureMaker SetDxfTextMeasureMaker(SDxfTextMeasureMaker maker);

class SDxfMultiText : public SDxfObject {
    DECLARE_SERIAL(SDxfMultiText)
public:
    SDxfMultiText() = default;
    // `text` is already coded (see SetConvertText).
    SDxfMultiText(const char16_t* text, const GPoint3d& position, int base, const char16_t* layer,
                  const char16_t* style, SDxfColor color);
    SDxfMultiText(const SDxfMultiText& o);
    SDxfMultiText& operator=(const SDxfMultiText& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    // Equal texts (exact); nothing else is compared.
    bool operator==(const SDxfMultiText& o) const { return m_text == o.m_text; }
    bool operator!=(const SDxfMultiText& o) const { return !(*this == o); }

    CString GetLayer() const override { return m_layer; }
    SDxfColor GetColor() const override { return m_color; }
    // The axis-parallel bounds of the text's frame.
    SRect2d GetRect() const override;
    unsigned GetHandleSize() const override { return 1; }
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetColor(SDxfColor color) override;
    virtual CString GetStyle() const { return m_style; }

    CString GetText() const { return m_text; }
    const GPoint3d& GetPosition() const { return m_position; }
    const GVector3d& GetVector() const { return m_vector; }
    int GetBase() const { return m_base; }
    int GetTextDirection() const { return m_direction; }
    double GetHeight() const { return m_height; }
    double GetWidth() const { return m_width; }
    bool SetText(const char16_t* text);
    bool SetText(const CString& text);
    bool SetStyle(const char16_t* style);
    bool SetPosition(const GPoint3d& p);
    // 1 top left ... 9 bottom right; others refused.
    bool SetBase(int base);
    // 1 to 4; others refused.
    bool SetTextDirection(int direction);
    // Refused below 0.0001.
    bool SetHeight(double height);
    // Refused below -0.0001; 0 means no wrapping.
    bool SetWidth(double width);
    bool SetVector(const GVector3d& v);
    // The plane the text is written in (groups 210, 220 and 230); the
    // position and the direction are world values whatever the plane.
    const DxfOcs& GetPlane() const { return m_plane; }
    void SetPlane(const DxfOcs& plane) { m_plane = plane; }
    // The direction and the attachment point of the text as it reads from
    // above: a text whose plane faces down reads mirrored there, and reads
    // right as the text running the other way from the same point with
    // the left and right of its attachment swapped.
    void GetReadable(GVector3d& vector, int& base) const;
    // (sin a, -cos a, 0): pass a text angle plus 90 degrees.
    bool SetVector(const SRadian& a);

    // Stores plain text coded: line feeds as \P (a carriage return before
    // one is part of the line end, another is written \U+000D), % as %%%,
    // and \ { } escaped.
    bool SetConvertText(const char16_t* text);
    bool SetConvertText(const CString& text);
    // The text decoded into lines separated by CR LF, wrapped at the width.
    CString ConvertText() const;
    // The width factor of the whole text: that of a \W code the coded text
    // starts with, 1 when it starts with none.
    double GetWidthFactor() const;
    // Starts the coded text with the \W code of a width factor, in place of
    // the one it started with (none for 1); refused unless positive.
    bool SetWidthFactor(double factor);

private:
    std::unique_ptr<SDxfTextMeasure> MakeMeasure() const;
    CString Convert(const SDxfTextMeasure& measure) const;

    CString m_text;
    GPoint3d m_position;
    signed char m_base = 1;
    signed char m_direction = 1;
    double m_width = 0.0;
    double m_height = 0.0;
    GVector3d m_vector = GVector3d(1.0, 0.0, 0.0);
    DxfOcs m_plane;
    CString m_layer;
    CString m_style;
    SDxfColor m_color = SDxfColor(256);
};
