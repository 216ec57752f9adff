#include "drawkit/dxf/dxfdimstyle.h"

#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxftables.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfDimStyle, SDxfObject, VERSIONABLE_SCHEMA | 10)

SDxfDimStyle::SDxfDimStyle(const char16_t* name, double textHeight, double dimScale, double arrowSize, double gap)
    : m_name(name ? name : u""), m_arrowSize(arrowSize), m_dimScale(dimScale), m_gap(gap), m_textHeight(textHeight) {}

SDxfDimStyle::SDxfDimStyle(const SDxfDimStyle& o) : SDxfObject(o) { *this = o; }

SDxfDimStyle& SDxfDimStyle::operator=(const SDxfDimStyle& o) {
    if (this == &o) return *this;
    SDxfObject::operator=(o);
    m_name = o.m_name;
    m_arrow0 = o.m_arrow0;
    m_arrow1 = o.m_arrow1;
    m_arrowSize = o.m_arrowSize;
    m_dimScale = o.m_dimScale;
    m_dimRatio = o.m_dimRatio;
    m_gap = o.m_gap;
    m_width = o.m_width;
    m_offset = o.m_offset;
    m_dimExt = o.m_dimExt;
    m_assistExt = o.m_assistExt;
    m_textStyle = o.m_textStyle;
    m_textHeight = o.m_textHeight;
    m_decimal = o.m_decimal;
    m_just = o.m_just;
    m_fit = o.m_fit;
    m_flags = o.m_flags;
    return *this;
}

SDxfObject& SDxfDimStyle::operator=(const SDxfObject& o) {
    if (const auto* style = dynamic_cast<const SDxfDimStyle*>(&o)) return *this = *style;
    return SDxfObject::operator=(o);
}

bool SDxfDimStyle::SetName(const char16_t* name) {
    m_name = name ? name : u"";
    return true;
}
bool SDxfDimStyle::SetArrowName0(const char16_t* name) {
    m_arrow0 = name ? name : u"";
    return true;
}
bool SDxfDimStyle::SetArrowName1(const char16_t* name) {
    m_arrow1 = name ? name : u"";
    return true;
}
bool SDxfDimStyle::SetArrowName(const char16_t* name) {
    m_arrow0 = m_arrow1 = CString(name ? name : u"");
    return true;
}
CString SDxfDimStyle::GetArrowName() const { return ArrowsDiffer() ? CString() : m_arrow0; }
bool SDxfDimStyle::SetTextStyle(const char16_t* name) {
    m_textStyle = name ? name : u"";
    return true;
}

namespace {
bool SetAtLeast(double& field, double value, double bound) {
    if (value < bound) return false;
    field = value;
    return true;
}
}  // namespace

bool SDxfDimStyle::SetArrowSize(double v) { return SetAtLeast(m_arrowSize, v, 0.0001); }
bool SDxfDimStyle::SetDimScale(double v) { return SetAtLeast(m_dimScale, v, 0.0001); }
bool SDxfDimStyle::SetDimRatio(double v) { return SetAtLeast(m_dimRatio, v, 0.0001); }
bool SDxfDimStyle::SetGap(double v) { return SetAtLeast(m_gap, v, 0.0001); }
bool SDxfDimStyle::SetWidth(double v) { return SetAtLeast(m_width, v, -0.0001); }
bool SDxfDimStyle::SetOffset(double v) { return SetAtLeast(m_offset, v, -0.0001); }
bool SDxfDimStyle::SetDimExtLength(double v) { return SetAtLeast(m_dimExt, v, -0.0001); }
bool SDxfDimStyle::SetAssistExtLength(double v) { return SetAtLeast(m_assistExt, v, -0.0001); }
bool SDxfDimStyle::SetTextHeight(double v) { return SetAtLeast(m_textHeight, v, 0.0001); }

bool SDxfDimStyle::SetDecimal(int v) {
    if (static_cast<unsigned>(v) > 10u) return false;
    m_decimal = v;
    return true;
}
bool SDxfDimStyle::SetJustPos(int v) {
    if (static_cast<unsigned>(v) > 4u) return false;
    m_just = static_cast<uint8_t>(v);
    return true;
}
bool SDxfDimStyle::SetFitPos(int v) {
    if (static_cast<unsigned>(v) > 5u) return false;
    m_fit = static_cast<uint8_t>(v);
    return true;
}

bool SDxfDimStyle::ReadDxf(SDxfFile& file) {
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        switch (code) {
        case 2: m_name = file.ReadString(); break;
        case 5: m_arrow0 = m_arrow1 = file.ReadString(); break;
        // The writer leaves 6 and 7 empty when both arrows are the same
        // (group 5 carries them): an empty value keeps what group 5 set.
        case 6:
            if (CString name = file.ReadString(); !name.IsEmpty()) m_arrow0 = name;
            break;
        case 7:
            if (CString name = file.ReadString(); !name.IsEmpty()) m_arrow1 = name;
            break;
        case 40: m_dimScale = file.ReadFloat(); break;
        case 41: m_arrowSize = file.ReadFloat(); break;
        case 42: m_offset = file.ReadFloat(); break;
        case 43: m_width = file.ReadFloat(); break;
        case 44: m_assistExt = file.ReadFloat(); break;
        case 46: m_dimExt = file.ReadFloat(); break;
        case 73: SetFlag(kHorizonInsideText, file.ReadInt() != 0); break;
        case 74: SetFlag(kHorizonOutsideText, file.ReadInt() != 0); break;
        case 75: SetFlag(kOmitLine1, file.ReadInt() != 0); break;
        case 76: SetFlag(kOmitLine2, file.ReadInt() != 0); break;
        case 77: SetFlag(kOnTheLine, file.ReadInt() != 0); break;
        case 175: SetFlag(kDrawUnderLine, file.ReadInt() != 0); break;
        case 105: SetHandle(file.ReadHex()); break;
        case 140: m_textHeight = file.ReadFloat(); break;
        case 144: m_dimRatio = file.ReadFloat(); break;
        case 147: m_gap = file.ReadFloat(); break;
        case 271: m_decimal = file.ReadInt(); break;
        case 280: m_just = static_cast<uint8_t>(file.ReadInt()); break;
        case 287: m_fit = static_cast<uint8_t>(file.ReadInt()); break;
        case 340: m_textStyle = file.ReadString(); break;
        default: file.ReadString(); break;
        }
    }
    return true;
}

bool SDxfDimStyle::WriteDxf(SDxfFile& file) {
    const bool differ = ArrowsDiffer();
    WriteDxfTableRecordHead(file, *this, u"DIMSTYLE", u"AcDbDimStyleTableRecord", 105);
    file.WriteString(2, m_name);
    file.WriteInt(70, 64);
    file.WriteString(3, u"");
    file.WriteString(4, u"");
    file.WriteString(5, differ ? u"" : m_arrow0.GetString());
    file.WriteString(6, differ ? m_arrow0.GetString() : u"");
    file.WriteString(7, differ ? m_arrow1.GetString() : u"");
    file.WriteFloat(40, m_dimScale);
    file.WriteFloat(41, m_arrowSize);
    file.WriteFloat(42, m_offset);
    file.WriteFloat(43, m_width);
    file.WriteFloat(44, m_assistExt);
    file.WriteFloat(45, 0.0);
    file.WriteFloat(46, m_dimExt);
    file.WriteFloat(47, 0.0);
    file.WriteFloat(48, 0.0);
    file.WriteFloat(140, m_textHeight);
    file.WriteFloat(141, 0.09);
    file.WriteFloat(142, 0.0);
    file.WriteFloat(143, 25.4);
    file.WriteFloat(144, m_dimRatio);
    file.WriteFloat(145, 0.0);
    file.WriteFloat(146, 1.0);
    file.WriteFloat(147, m_gap);
    file.WriteInt(71, 0);
    file.WriteInt(72, 0);
    file.WriteInt(73, Flag(kHorizonInsideText));
    file.WriteInt(74, Flag(kHorizonOutsideText));
    file.WriteInt(75, Flag(kOmitLine1));
    file.WriteInt(76, Flag(kOmitLine2));
    file.WriteInt(77, Flag(kOnTheLine));
    file.WriteInt(78, 12);
    file.WriteInt(170, 0);
    file.WriteInt(171, 2);
    file.WriteInt(172, 0);
    file.WriteInt(173, differ ? 1 : 0);
    file.WriteInt(174, 0);
    file.WriteInt(175, Flag(kDrawUnderLine));
    file.WriteInt(176, 0);
    file.WriteInt(177, 0);
    file.WriteInt(178, 0);
    if (file.GetVersion() >= DXF_VERSION_R13) {
        file.WriteInt(271, m_decimal);
        file.WriteInt(280, m_just);
        file.WriteInt(287, m_fit);
    }
    return true;
}

void SDxfDimStyle::WriteHeader(SDxfFile& file) const {
    auto var = [&file](const char16_t* name) { file.WriteString(9, name); };
    var(u"$DIMSTYLE");
    file.WriteString(2, u"STANDARD");
    var(u"$DIMBLK");
    file.WriteString(1, GetArrowName());
    var(u"$DIMBLK1");
    file.WriteString(1, m_arrow0);
    var(u"$DIMBLK2");
    file.WriteString(1, m_arrow1);
    var(u"$DIMSCALE");
    file.WriteFloat(40, 1.0 / m_dimScale);
    var(u"$DIMASZ");
    file.WriteFloat(40, m_arrowSize);
    var(u"$DIMEXO");
    file.WriteFloat(40, m_offset);
    var(u"$DIMDLI");
    file.WriteFloat(40, m_width);
    var(u"$DIMEXE");
    file.WriteFloat(40, m_assistExt);
    var(u"$DIMDLE");
    file.WriteFloat(40, m_dimExt);
    var(u"$DIMTIH");
    file.WriteInt(70, Flag(kHorizonInsideText));
    var(u"$DIMTOH");
    file.WriteInt(70, Flag(kHorizonOutsideText));
    var(u"$DIMSD1");
    file.WriteInt(70, Flag(kOmitLine1));
    var(u"$DIMSD2");
    file.WriteInt(70, Flag(kOmitLine2));
    var(u"$DIMTAD");
    file.WriteInt(70, Flag(kOnTheLine));
    var(u"$DIMZIN");
    file.WriteInt(70, 12);
    var(u"$DIMTXT");
    file.WriteFloat(40, m_textHeight);
    var(u"$DIMGAP");
    file.WriteFloat(40, m_gap);
    var(u"$DIMSAH");
    file.WriteInt(70, ArrowsDiffer() ? 1 : 0);
    var(u"$DIMSOXD");
    file.WriteInt(70, Flag(kDrawUnderLine));
    if (file.GetVersion() >= DXF_VERSION_R13) {
        var(u"$DIMDEC");
        file.WriteInt(70, m_decimal);
        var(u"$DIMJUST");
        file.WriteInt(70, m_just);
        var(u"$DIMFIT");
        file.WriteInt(70, m_fit);
    }
}
