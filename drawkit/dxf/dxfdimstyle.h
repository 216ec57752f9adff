// An entry of the DIMSTYLE table: the dimensioning settings that DIMENSION
// entities refer to by name, also written as the $DIM... header variables of
// the drawing's current dimension style.
#pragma once

#include <cstdint>

#include "drawkit/dxf/dxfobject.h"

class SDxfDimStyle : public SDxfObject {
    DECLARE_SERIAL(SDxfDimStyle)
public:
    enum : int {
        kHorizonInsideText = 0x01,   // DIMTIH
        kHorizonOutsideText = 0x02,  // DIMTOH
        kDrawUnderLine = 0x04,       // DIMSOXD
        kOnTheLine = 0x08,           // DIMTAD
        kOmitLine1 = 0x10,           // DIMSE1
        kOmitLine2 = 0x20,           // DIMSE2
    };

    SDxfDimStyle() = default;
    // Stored unchecked; the other fields keep their defaults.
    SDxfDimStyle(const char16_t* name, double textHeight, double dimScale, double arrowSize, double gap);
    SDxfDimStyle(const SDxfDimStyle& o);
    SDxfDimStyle& operator=(const SDxfDimStyle& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfDimStyle& o) const { return m_name == o.m_name; }
    bool operator!=(const SDxfDimStyle& o) const { return !(*this == o); }

    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    // The $DIM... variables of the HEADER section for this style.
    void WriteHeader(SDxfFile& file) const;

    const CString& GetName() const { return m_name; }
    bool SetName(const char16_t* name);
    const CString& GetArrowName0() const { return m_arrow0; }
    bool SetArrowName0(const char16_t* name);
    const CString& GetArrowName1() const { return m_arrow1; }
    bool SetArrowName1(const char16_t* name);
    // The common arrow name, or empty when the two differ.
    CString GetArrowName() const;
    bool SetArrowName(const char16_t* name);
    const CString& GetTextStyle() const { return m_textStyle; }
    bool SetTextStyle(const char16_t* name);

    double GetArrowSize() const { return m_arrowSize; }
    bool SetArrowSize(double v);
    double GetDimScale() const { return m_dimScale; }
    bool SetDimScale(double v);
    double GetDimRatio() const { return m_dimRatio; }
    bool SetDimRatio(double v);
    double GetGap() const { return m_gap; }
    bool SetGap(double v);
    double GetWidth() const { return m_width; }
    bool SetWidth(double v);
    double GetOffset() const { return m_offset; }
    bool SetOffset(double v);
    double GetDimExtLength() const { return m_dimExt; }
    bool SetDimExtLength(double v);
    double GetAssistExtLength() const { return m_assistExt; }
    bool SetAssistExtLength(double v);
    double GetTextHeight() const { return m_textHeight; }
    bool SetTextHeight(double v);
    int GetDecimal() const { return m_decimal; }
    bool SetDecimal(int v);
    int GetJustPos() const { return m_just; }
    bool SetJustPos(int v);
    int GetFitPos() const { return m_fit; }
    bool SetFitPos(int v);

    bool IsHorizonInsideText() const { return (m_flags & kHorizonInsideText) != 0; }
    void SetHorizonInsideText(bool on) { SetFlag(kHorizonInsideText, on); }
    bool IsHorizonOutsideText() const { return (m_flags & kHorizonOutsideText) != 0; }
    void SetHorizonOutsideText(bool on) { SetFlag(kHorizonOutsideText, on); }
    bool IsDrawUnderLine() const { return (m_flags & kDrawUnderLine) != 0; }
    void SetDrawUnderLine(bool on) { SetFlag(kDrawUnderLine, on); }
    bool IsOnTheLine() const { return (m_flags & kOnTheLine) != 0; }
    void SetOnTheLine(bool on) { SetFlag(kOnTheLine, on); }
    bool IsOmitLine1() const { return (m_flags & kOmitLine1) != 0; }
    void SetOmitLine1(bool on) { SetFlag(kOmitLine1, on); }
    bool IsOmitLine2() const { return (m_flags & kOmitLine2) != 0; }
    void SetOmitLine2(bool on) { SetFlag(kOmitLine2, on); }

private:
    void SetFlag(int flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    int Flag(int flag) const { return (m_flags & flag) ? 1 : 0; }
    bool ArrowsDiffer() const { return m_arrow0 != m_arrow1; }

    CString m_name;
    CString m_arrow0 = u"_DOT";
    CString m_arrow1 = u"_DOT";
    double m_arrowSize = 0.18;
    double m_dimScale = 1.0;
    double m_dimRatio = 1.0;
    double m_gap = 0.4;
    double m_width = 0.38;
    double m_offset = 0.0625;
    double m_dimExt = 0.0;
    double m_assistExt = 0.18;
    CString m_textStyle = u"STANDARD";
    double m_textHeight = 0.18;
    int m_decimal = 2;
    uint8_t m_just = 0;
    uint8_t m_fit = 5;
    int m_flags = 0;
};
