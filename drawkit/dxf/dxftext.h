// The single-line text (TEXT). The text is kept exactly as in the file,
// control codes included; GetConvertText decodes them.
#pragma once

#include "drawkit/dxf/dxfobject.h"
#include "drawkit/dxf/dxfocs.h"
#include "object/angle.h"
#include "object/point.h"

class SDxfText : public SDxfObject {
    DECLARE_SERIAL(SDxfText)
public:
    // Text generation flags (group 71): backward text is mirrored along its
    // baseline's direction about its alignment point, text upside down
    // across it.
    enum : int { kBackward = 2, kUpsideDown = 4 };

    SDxfText() = default;
    SDxfText(const char16_t* text, const GPoint3d& position, int base, const char16_t* layer, const char16_t* style,
             SDxfColor color);
    SDxfText(const SDxfText& o);
    SDxfText& operator=(const SDxfText& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    // Equal texts and positions within 0.0001.
    bool operator==(const SDxfText& o) const;
    bool operator!=(const SDxfText& o) const { return !(*this == o); }

    CString GetLayer() const override { return m_layer; }
    SDxfColor GetColor() const override { return m_color; }
    // The position as a rectangle of no size.
    SRect2d GetRect() const override;
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLayer(const char16_t* layer) override;
    bool SetColor(SDxfColor color) override;

    CString GetText() const { return m_text; }
    CString GetStyle() const { return m_style; }
    const GPoint3d& GetPosition() const { return m_position; }
    int GetBase() const { return m_base; }
    double GetHeight() const { return m_height; }
    double GetRatio() const { return m_ratio; }
    const SRadian& GetAngle() const { return m_angle; }
    const SRadian& GetGradient() const { return m_gradient; }
    int GetGeneration() const { return m_generation; }
    bool IsBackward() const { return (m_generation & kBackward) != 0; }
    bool IsUpsideDown() const { return (m_generation & kUpsideDown) != 0; }
    bool SetText(const char16_t* text);
    bool SetText(const CString& text);
    bool SetStyle(const char16_t* style);
    bool SetPosition(const GPoint3d& p);
    bool SetBase(int base);
    bool SetHeight(double h);
    bool SetRatio(double r);
    bool SetAngle(const SRadian& a);
    bool SetGradient(const SRadian& a);
    // Keeps the two mirror flags of `flags`.
    bool SetGeneration(int flags);
    // The alignment and angle under which text that is not mirrored covers
    // the place this text covers, from the same point: text upside down is
    // backward text turned half round, and backward text runs to the other
    // side of its alignment point (left and right alignment change places).
    void GetReadable(int& base, SRadian& angle) const;

    // The text with %%d, %%p, %%c, %%nnn, \U+XXXX and the like decoded.
    CString GetConvertText() const { return ConvertText(m_text); }
    // The first alignment point estimated from the position, for a height h
    // and the alignment `base` at `angle` (the text's own by default).
    GPoint3d FirstAlignmentPoint(double h) const { return FirstAlignmentPoint(h, m_base, m_angle); }
    GPoint3d FirstAlignmentPoint(double h, int base, const SRadian& angle) const;
    static CString ConvertText(const CString& text);

protected:
    // What reading gathers besides the text's own values: the first
    // alignment point (group 10) and the plane the text is drawn in.
    struct ReadState {
        GPoint3d first;
        DxfOcs plane;
    };
    // Groups shared with attribute definitions and attributes: true when
    // the code was one of them (its value has been read).
    bool ReadTextGroup(SDxfFile& file, unsigned code, ReadState& state);
    // The same for an attribute or its definition, whose vertical alignment
    // is group 74 (kept in `vertical`, -1 while none came); group 73, its
    // field length, stands for it in files without 74.
    bool ReadAttributeGroup(SDxfFile& file, unsigned code, ReadState& state, int& vertical);
    // Alignment handling after the last group, and the layer check. Text
    // aligned between two points (3 and 5) is centred between them and takes
    // their direction as its angle, unless `keepAngle` keeps the angle read.
    // Text drawn in a plane of its own is placed where that plane puts it
    // in the world, its direction with it; a plane seen from below mirrors
    // it (the backward flag changes).
    void FinishRead(SDxfFile& file, const ReadState& state, bool keepAngle = false);
    CString m_text;
    CString m_layer;
    CString m_style;
    SDxfColor m_color = SDxfColor(256);
    GPoint3d m_position;
    int m_base = 0;
    double m_height = 0.0;
    double m_ratio = 1.0;
    SRadian m_angle;
    SRadian m_gradient;
    int m_generation = 0;
};
