#include "drawkit/dxf/dxftables.h"

#include <cmath>
#include <cstdlib>

#include "drawkit/dxf/dxffile.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfLayer, SDxfObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfLineType, SDxfObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfStyle, SDxfObject, VERSIONABLE_SCHEMA | 10)

void WriteDxfTableRecordHead(SDxfFile& file, const SDxfObject& entry, const char16_t* entryName,
                             const char16_t* recordClass, int handleCode) {
    file.WriteString(0, entryName);
    file.WriteHandle(handleCode, entry.GetHandle());
    if (file.GetVersion() >= DXF_VERSION_R13) {
        file.WriteString(100, u"AcDbSymbolTableRecord");
        file.WriteString(100, recordClass);
    }
}

// ---- SDxfLayer ----------------------------------------------------------------------

SDxfLayer::SDxfLayer(const char16_t* name, const char16_t* lineType, SDxfColor color)
    : m_name(name ? name : u""), m_lineType(lineType ? lineType : u""), m_color(color) {}

SDxfLayer::SDxfLayer(const SDxfLayer& o)
    : SDxfObject(o), m_name(o.m_name), m_lineType(o.m_lineType), m_color(o.m_color), m_flags(o.m_flags),
      m_printable(o.m_printable) {}

SDxfLayer& SDxfLayer::operator=(const SDxfLayer& o) {
    if (this != &o) {
        SDxfObject::operator=(o);
        m_name = o.m_name;
        m_lineType = o.m_lineType;
        m_color = o.m_color;
        m_flags = o.m_flags;
        m_printable = o.m_printable;
    }
    return *this;
}

SDxfObject& SDxfLayer::operator=(const SDxfObject& o) {
    // A copied drawing keeps its layers hidden, locked and unplotted as they were.
    if (const auto* layer = dynamic_cast<const SDxfLayer*>(&o)) return *this = *layer;
    return SDxfObject::operator=(o);
}

bool SDxfLayer::SetName(const char16_t* name) {
    m_name = name ? name : u"";
    return true;
}

bool SDxfLayer::SetLineType(const char16_t* lineType) {
    m_lineType = lineType ? lineType : u"";
    return true;
}

bool SDxfLayer::SetColor(SDxfColor color) {
    m_color = color;
    return true;
}

bool SDxfLayer::ReadDxf(SDxfFile& file) {
    int color = static_cast<int>(m_color);
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 2: m_name = file.ReadString(); break;
        case 5: SetHandle(file.ReadHex()); break;
        case 6: m_lineType = file.ReadString(); break;
        case 62: color = file.ReadInt(); break;
        case 70: m_flags = file.ReadInt() & 0xFF; break;
        case 290: m_printable = file.ReadInt(); break;
        default: file.ReadString(); break;
        }
    }
    // The sign of the colour carries the layer's off state. (The magnitude is
    // taken in unsigned arithmetic, so INT_MIN does not overflow.)
    m_color = static_cast<int>(color < 0 ? 0u - static_cast<unsigned>(color) : static_cast<unsigned>(color));
    if (color < 0) m_flags |= kHide;
    if (m_lineType.IsEmpty()) file.ThrowError(u"無効な線種名です");
    return true;
}

bool SDxfLayer::WriteDxf(SDxfFile& file) {
    WriteDxfTableRecordHead(file, *this, u"LAYER", u"AcDbLayerTableRecord");
    file.WriteString(2, m_name);
    file.WriteInt(70, (m_flags & 0xBF) | 0x40);
    const int index = static_cast<int>(m_color);
    file.WriteInt(62, IsHide() ? -index : index);
    file.WriteString(6, m_lineType);
    if (file.GetVersion() >= DXF_VERSION_2000 && !IsPrintable()) file.WriteInt(290, 0);
    return true;
}

// ---- kivDxfLineType / SDxfLineType ---------------------------------------------------

bool kivDxfLineType::operator==(const kivDxfLineType& o) const { return std::fabs(m_length - o.m_length) <= 0.0001; }

void kivDxfLineType::WriteDxf(SDxfFile& file) const {
    file.WriteFloat(49, m_length);
    if (file.GetVersion() >= DXF_VERSION_R13) file.WriteInt(74, 0);
}

SDxfLineType::SDxfLineType(const char16_t* name, const char16_t* comment)
    : m_name(name ? name : u""), m_comment(comment ? comment : u"") {}

SDxfLineType::SDxfLineType(const SDxfLineType& o)
    : SDxfObject(o), m_name(o.m_name), m_comment(o.m_comment), m_dashes(o.m_dashes) {}

SDxfLineType& SDxfLineType::operator=(const SDxfLineType& o) {
    if (this != &o) {
        SDxfObject::operator=(o);
        m_name = o.m_name;
        m_comment = o.m_comment;
        m_dashes = o.m_dashes;
    }
    return *this;
}

SDxfObject& SDxfLineType::operator=(const SDxfObject& o) {
    if (const auto* type = dynamic_cast<const SDxfLineType*>(&o)) {
        m_name = type->m_name;
        m_comment = type->m_comment;
        m_dashes = type->m_dashes;
    }
    return SDxfObject::operator=(o);
}

bool SDxfLineType::SetName(const char16_t* name) {
    m_name = name ? name : u"";
    return true;
}

bool SDxfLineType::SetComment(const char16_t* comment) {
    m_comment = comment ? comment : u"";
    return true;
}

double SDxfLineType::GetDashLength(int index) const { return std::fabs(m_dashes.GetAt(index).GetLength()); }

int SDxfLineType::GetDashType(int index) const { return m_dashes.GetAt(index).GetLength() >= 0.0 ? 1 : 0; }

bool SDxfLineType::AddDash(double length) {
    if (m_dashes.GetSize() >= kMaxDashes + 1) return false;
    m_dashes.Add(kivDxfLineType(length));
    return true;
}

bool SDxfLineType::SetDash(SArray<double> dashes) {
    if (dashes.GetSize() > kMaxDashes) return false;
    m_dashes.SetSize(dashes.GetSize());
    for (INT_PTR i = 0; i < dashes.GetSize(); ++i) m_dashes[i] = kivDxfLineType(dashes[i]);
    return true;
}

bool SDxfLineType::ReadDxf(SDxfFile& file) {
    int declared = 0;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 2: m_name = file.ReadString(); break;
        case 3: m_comment = file.ReadString(); break;
        case 5: SetHandle(file.ReadHex()); break;
        case 49: m_dashes.Add(kivDxfLineType(file.ReadFloat())); break;
        case 67: m_nPaperSpace = file.ReadInt(); break;
        case 73: declared = file.ReadInt(); break;
        default: file.ReadString(); break;
        }
    }
    if (declared != GetDashSize()) file.AddMessage(u"線種のパターン数が一致しません");
    return true;
}

bool SDxfLineType::WriteDxf(SDxfFile& file) {
    WriteDxfTableRecordHead(file, *this, u"LTYPE", u"AcDbLinetypeTableRecord");
    file.WriteString(2, m_name);
    file.WriteInt(70, 64);
    file.WriteString(3, m_comment);
    file.WriteInt(72, 65);
    file.WriteInt(73, GetDashSize());
    double total = 0.0;
    for (int i = 0; i < GetDashSize(); ++i) total += GetDashLength(i);
    file.WriteFloat(40, total);
    for (int i = 0; i < GetDashSize(); ++i) m_dashes[i].WriteDxf(file);
    return true;
}

// ---- SDxfStyle ------------------------------------------------------------------------

SDxfStyle::SDxfStyle(const char16_t* name, double height, const char16_t* font, const char16_t* bigFont, double ratio,
                     const SRadian& gradient)
    : m_name(name ? name : u""), m_font(font ? font : u""), m_bigFont(bigFont ? bigFont : u""), m_height(height),
      m_ratio(ratio), m_gradient(gradient) {}

SDxfStyle::SDxfStyle(const SDxfStyle& o)
    : SDxfObject(o), m_name(o.m_name), m_font(o.m_font), m_bigFont(o.m_bigFont), m_flags(o.m_flags),
      m_generation(o.m_generation), m_height(o.m_height), m_ratio(o.m_ratio), m_gradient(o.m_gradient) {}

SDxfStyle& SDxfStyle::operator=(const SDxfStyle& o) {
    if (this != &o) {
        SDxfObject::operator=(o);
        m_name = o.m_name;
        m_font = o.m_font;
        m_bigFont = o.m_bigFont;
        m_flags = o.m_flags;
        m_generation = o.m_generation;
        m_height = o.m_height;
        m_ratio = o.m_ratio;
        m_gradient = o.m_gradient;
    }
    return *this;
}

SDxfObject& SDxfStyle::operator=(const SDxfObject& o) {
    if (const auto* style = dynamic_cast<const SDxfStyle*>(&o)) return *this = *style;
    return SDxfObject::operator=(o);
}

bool SDxfStyle::SetName(const char16_t* name) {
    m_name = name ? name : u"";
    return true;
}

bool SDxfStyle::SetSingleByteFont(const char16_t* font) {
    m_font = font ? font : u"";
    return true;
}

bool SDxfStyle::SetDoubleByteFont(const char16_t* font) {
    m_bigFont = font ? font : u"";
    return true;
}

bool SDxfStyle::SetVertical(bool on) {
    m_flags = on ? (m_flags | kVertical) : (m_flags & ~kVertical);
    return true;
}

bool SDxfStyle::SetTurnHorizon(bool on) {
    m_generation = on ? (m_generation | kTurnHorizon) : (m_generation & ~kTurnHorizon);
    return true;
}

bool SDxfStyle::SetTurnVertical(bool on) {
    m_generation = on ? (m_generation | kTurnVertical) : (m_generation & ~kTurnVertical);
    return true;
}

bool SDxfStyle::SetHeight(double height) {
    if (height < 0.0) return false;
    m_height = height;
    return true;
}

bool SDxfStyle::SetRatio(double ratio) {
    if (ratio < 0.0) return false;
    m_ratio = ratio;
    return true;
}

bool SDxfStyle::GetGradient(const SRadian& gradient) {
    m_gradient = gradient;
    return true;
}

bool SDxfStyle::ReadDxf(SDxfFile& file) {
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 2: m_name = file.ReadString(); break;
        case 3: m_font = file.ReadString(); break;
        case 4: m_bigFont = file.ReadString(); break;
        case 5: SetHandle(file.ReadHex()); break;
        case 40: m_height = file.ReadFloat(); break;
        case 41: m_ratio = file.ReadFloat(); break;
        case 50: m_gradient = SRadian(file.ReadFloat()); break;
        case 70: m_flags = file.ReadInt(); break;
        case 71: m_generation = file.ReadInt(); break;
        default: file.ReadString(); break;
        }
    }
    return true;
}

bool SDxfStyle::WriteDxf(SDxfFile& file) {
    WriteDxfTableRecordHead(file, *this, u"STYLE", u"AcDbTextStyleTableRecord");
    file.WriteString(2, m_name);
    file.WriteInt(70, m_flags);
    file.WriteFloat(40, m_height);
    file.WriteFloat(41, m_ratio, 10);
    double degrees = m_gradient.GetAngle();
    if (degrees > 180.0) degrees -= 180.0;
    file.WriteFloat(50, degrees, 10);
    file.WriteInt(71, m_generation);
    file.WriteFloat(42, m_height);
    file.WriteString(3, m_font);
    file.WriteString(4, m_bigFont);
    return true;
}
