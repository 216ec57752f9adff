// Entries of the LAYER, LTYPE and STYLE tables.
#pragma once

#include "drawkit/dxf/dxfobject.h"
#include "object/angle.h"

class SDxfLayer : public SDxfObject {
    DECLARE_SERIAL(SDxfLayer)
public:
    enum : int { kFreeze = 0x1, kDefault = 0x2, kLock = 0x4, kHide = 0x100 };

    SDxfLayer() = default;
    SDxfLayer(const char16_t* name, const char16_t* lineType, SDxfColor color);
    SDxfLayer(const SDxfLayer& o);
    SDxfLayer& operator=(const SDxfLayer& o);
    // Every field and the base part.
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfLayer& o) const { return m_name == o.m_name; }
    bool operator!=(const SDxfLayer& o) const { return !(*this == o); }

    CString GetLineType() const override { return m_lineType; }
    SDxfColor GetColor() const override { return m_color; }
    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;
    bool SetLineType(const char16_t* lineType) override;
    bool SetColor(SDxfColor color) override;

    const CString& GetName() const { return m_name; }
    bool SetName(const char16_t* name);
    bool IsFreeze() const { return (m_flags & kFreeze) != 0; }
    bool IsDefault() const { return (m_flags & kDefault) != 0; }
    bool IsLock() const { return (m_flags & kLock) != 0; }
    bool IsHide() const { return (m_flags & kHide) != 0; }
    bool IsPrintable() const { return m_printable != 0; }
    void SetFreeze(bool on) { SetFlag(kFreeze, on); }
    void SetDefault(bool on) { SetFlag(kDefault, on); }
    void SetLock(bool on) { SetFlag(kLock, on); }
    void SetHide(bool on) { SetFlag(kHide, on); }
    void SetPrintable(bool on) { m_printable = on ? 1 : 0; }
    int GetFlags() const { return m_flags; }

private:
    void SetFlag(int flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    CString m_name;
    CString m_lineType = u"CONTINUOUS";
    SDxfColor m_color = SDxfColor(7);
    int m_flags = 0;
    int m_printable = 1;
};

// One element of a dash pattern: a dash (positive), a gap (negative) or a dot (0).
class kivDxfLineType {
public:
    kivDxfLineType() = default;
    kivDxfLineType(double length) : m_length(length) {}
    kivDxfLineType(const kivDxfLineType&) = default;
    kivDxfLineType& operator=(const kivDxfLineType&) = default;
    double operator=(double length) {
        m_length = length;
        return length;
    }
    // Equal within 0.0001.
    bool operator==(const kivDxfLineType& o) const;
    bool operator!=(const kivDxfLineType& o) const { return !(*this == o); }
    operator double() const { return m_length; }
    double GetLength() const { return m_length; }
    // Group 49 and, from version 257 on, group 74 with 0.
    void WriteDxf(SDxfFile& file) const;

private:
    double m_length = 0.0;
};

class SDxfLineType : public SDxfObject {
    DECLARE_SERIAL(SDxfLineType)
public:
    // The longest pattern the setters accept.
    static constexpr int kMaxDashes = 254;

    SDxfLineType() = default;
    SDxfLineType(const char16_t* name, const char16_t* comment);
    SDxfLineType(const SDxfLineType& o);
    SDxfLineType& operator=(const SDxfLineType& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfLineType& o) const { return m_name == o.m_name; }
    bool operator!=(const SDxfLineType& o) const { return !(*this == o); }

    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;

    const CString& GetName() const { return m_name; }
    bool SetName(const char16_t* name);
    const CString& GetComment() const { return m_comment; }
    bool SetComment(const char16_t* comment);

    int GetDashSize() const { return static_cast<int>(m_dashes.GetSize()); }
    double GetDashLength(int index) const;
    int GetDashType(int index) const;
    double GetDash(int index) const { return m_dashes.GetAt(index).GetLength(); }
    bool AddDash(double length);
    bool SetDash(SArray<double> dashes);

    // Whether a line-type name is "BYLAYER" or "BYBLOCK", in any case as
    // table names compare: the markers for the line type of the entity's
    // layer and of the insert of its block, which are no line types.
    static bool IsByLayerName(const CString& name) { return name.CompareNoCase(u"BYLAYER") == 0; }
    static bool IsByBlockName(const CString& name) { return name.CompareNoCase(u"BYBLOCK") == 0; }

private:
    CString m_name = u"CONTINUOUS";
    CString m_comment = u"実線";
    SArray<kivDxfLineType> m_dashes;
};

class SDxfStyle : public SDxfObject {
    DECLARE_SERIAL(SDxfStyle)
public:
    enum : int { kShape = 0x1, kVertical = 0x4 };
    enum : int { kTurnHorizon = 0x2, kTurnVertical = 0x4 };

    SDxfStyle() = default;
    SDxfStyle(const char16_t* name, double height, const char16_t* font, const char16_t* bigFont, double ratio,
              const SRadian& gradient);
    SDxfStyle(const SDxfStyle& o);
    SDxfStyle& operator=(const SDxfStyle& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const SDxfStyle& o) const { return m_name == o.m_name; }
    bool operator!=(const SDxfStyle& o) const { return !(*this == o); }

    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;

    const CString& GetName() const { return m_name; }
    bool SetName(const char16_t* name);
    const CString& GetSingleByteFont() const { return m_font; }
    bool SetSingleByteFont(const char16_t* font);
    const CString& GetDoubleByteFont() const { return m_bigFont; }
    bool SetDoubleByteFont(const char16_t* font);

    bool IsShape() const { return (m_flags & kShape) != 0; }
    bool IsVertical() const { return (m_flags & kVertical) != 0; }
    bool SetVertical(bool on);
    bool IsTurnHorizon() const { return (m_generation & kTurnHorizon) != 0; }
    bool SetTurnHorizon(bool on);
    bool IsTurnVertical() const { return (m_generation & kTurnVertical) != 0; }
    bool SetTurnVertical(bool on);

    double GetHeight() const { return m_height; }
    bool SetHeight(double height);
    double GetRatio() const { return m_ratio; }
    bool SetRatio(double ratio);
    const SRadian& GetGradient() const { return m_gradient; }
    bool GetGradient(const SRadian& gradient);

private:
    CString m_name;
    CString m_font = u"txt";
    CString m_bigFont = u"bigfont";
    int m_flags = 0;
    int m_generation = 0;
    double m_height = 0.0;
    double m_ratio = 1.0;
    SRadian m_gradient;
};

// The opening groups of a table entry: 0 and the entry's name, the handle
// (from version 257, with the given group code), and from version 257 the
// subclass markers "AcDbSymbolTableRecord" and `recordClass`.
void WriteDxfTableRecordHead(SDxfFile& file, const SDxfObject& entry, const char16_t* entryName,
                             const char16_t* recordClass, int handleCode = 5);
