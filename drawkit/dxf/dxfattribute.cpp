#include "drawkit/dxf/dxfattribute.h"

#include <cmath>

#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxfplain.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(kivDxfBlock, SDxfText, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(kivDxfInsert, SDxfText, VERSIONABLE_SCHEMA | 10)

namespace {
CString Text(const char16_t* s) { return CString(s ? s : u""); }
}  // namespace

void WriteDxfAttribute(SDxfFile& file, SDxfText& text, const char16_t* name, const char16_t* marker,
                       const CString& tag, const CString* prompt) {
    const int version = file.GetVersion();
    const double h = text.GetHeight();
    // The Jw_cad flavour writes mirrored text as text not mirrored over the same place.
    const bool jw = version == DXF_VERSION_JWCAD;
    int base = text.GetBase();
    SRadian angle = text.GetAngle();
    if (jw) text.GetReadable(base, angle);
    const GPoint3d first = text.FirstAlignmentPoint(jw ? 1.5 * h : h, base, angle);
    file.WriteString(0, name);
    file.WriteHandle(&text, 0);
    if (version >= DXF_VERSION_R13) file.WriteString(100, u"AcDbEntity");
    if (!text.GetLayer().IsEmpty()) file.WriteString(8, text.GetLayer());
    file << text.GetColor();
    if (version >= DXF_VERSION_R13) file.WriteString(100, u"AcDbText");
    file.WriteFloat(10, first.x);
    file.WriteFloat(20, first.y);
    file.WriteFloat(30, first.z);
    file.WriteFloat(40, h);
    // The value is free text: written as it stands.
    file.WriteString(1, text.GetText(), false);
    if (!text.GetStyle().IsEmpty()) file.WriteString(7, text.GetStyle());
    if (std::fabs(text.GetRatio() - 1.0) > 0.0001) file.WriteFloat(41, text.GetRatio());
    if (angle.GetAngle() > 0.0001) file.WriteFloat(50, angle.GetAngle());
    const double gradient = text.GetGradient().GetAngle();
    if (gradient > 0.0001) file.WriteFloat(51, gradient > 180.0 ? gradient - 360.0 : gradient);
    if (!jw && text.GetGeneration() != 0) file.WriteInt(71, text.GetGeneration());
    if (base != 0) {
        file.WriteInt(72, base & 0xFF);
        file.WriteFloat(11, text.GetPosition().x);
        file.WriteFloat(21, text.GetPosition().y);
        file.WriteFloat(31, text.GetPosition().z);
        file.WriteInt(73, (base >> 8) & 0xFF);
        // The vertical alignment of an attribute is group 74; 73 stays for
        // the readers of this suite's older files. With a subclass marker 74
        // belongs to the attribute's own subclass.
        if (version != DXF_VERSION_R14) file.WriteInt(74, (base >> 8) & 0xFF);
    }
    if (version == DXF_VERSION_R14) file.WriteString(100, marker);
    if (prompt) file.WriteString(3, *prompt);
    file.WriteString(2, tag);
    file.WriteInt(70, 0);
    if (base != 0 && version == DXF_VERSION_R14) file.WriteInt(74, (base >> 8) & 0xFF);
}

// ---- kivDxfBlock ----------------------------------------------------------------------

kivDxfBlock::kivDxfBlock(const char16_t* text, const char16_t* tag, const char16_t* prompt, const GPoint3d& position,
                         int base, const char16_t* layer, const char16_t* style, SDxfColor color)
    : SDxfText(text, position, base, layer, style, color), m_tag(Text(tag)), m_prompt(Text(prompt)) {}

kivDxfBlock::kivDxfBlock(const kivDxfBlock& o) : SDxfText(o), m_tag(o.m_tag), m_prompt(o.m_prompt) {}

kivDxfBlock& kivDxfBlock::operator=(const kivDxfBlock& o) {
    if (this == &o) return *this;
    SDxfText::operator=(static_cast<const SDxfText&>(o));
    m_tag = o.m_tag;
    m_prompt = o.m_prompt;
    return *this;
}

SDxfObject& kivDxfBlock::operator=(const SDxfObject& o) {
    if (const auto* a = dynamic_cast<const kivDxfBlock*>(&o)) return *this = *a;
    return SDxfText::operator=(o);
}

bool kivDxfBlock::SetKeyText(const char16_t* tag) {
    m_tag = Text(tag);
    return true;
}

bool kivDxfBlock::SetComment(const char16_t* prompt) {
    m_prompt = Text(prompt);
    return true;
}

bool kivDxfBlock::ReadDxf(SDxfFile& file) {
    ReadState state;
    int vertical = -1;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        if (ReadAttributeGroup(file, code, state, vertical)) continue;
        if (code == 2)
            m_tag = file.ReadString();
        else if (code == 3)
            m_prompt = file.ReadString();
        else
            file.ReadString();
    }
    if (vertical >= 0) m_base = (m_base & 0xFF) | (vertical << 8);
    FinishRead(file, state, true);  // attributes keep the angle they name
    return true;
}

bool kivDxfBlock::WriteDxf(SDxfFile& file) {
    WriteDxfAttribute(file, *this, u"ATTDEF", u"AcDbAttributeDefinition", m_tag, &m_prompt);
    return true;
}

// ---- kivDxfInsert ---------------------------------------------------------------------

kivDxfInsert::kivDxfInsert(const char16_t* text, const char16_t* tag, const GPoint3d& position, int base,
                           const char16_t* layer, const char16_t* style)
    : SDxfText(text, position, base, layer, style, SDxfColor(256)), m_tag(Text(tag)) {}

kivDxfInsert::kivDxfInsert(const kivDxfInsert& o) : SDxfText(o), m_tag(o.m_tag) {}

kivDxfInsert& kivDxfInsert::operator=(const kivDxfInsert& o) {
    if (this == &o) return *this;
    SDxfText::operator=(static_cast<const SDxfText&>(o));
    m_tag = o.m_tag;
    return *this;
}

SDxfObject& kivDxfInsert::operator=(const SDxfObject& o) {
    if (const auto* a = dynamic_cast<const kivDxfInsert*>(&o)) return *this = *a;
    return SDxfText::operator=(o);
}

bool kivDxfInsert::SetKeyText(const char16_t* tag) {
    m_tag = Text(tag);
    return true;
}

bool kivDxfInsert::ReadDxf(SDxfFile& file) {
    ReadState state;
    int vertical = -1;
    for (unsigned code; (code = file.ReadCode()) != 0;) {
        if (ReadAttributeGroup(file, code, state, vertical)) continue;
        if (code == 2)
            m_tag = file.ReadString();
        else if (code == 67)
            m_nPaperSpace = file.ReadInt();
        else
            file.ReadString();
    }
    if (vertical >= 0) m_base = (m_base & 0xFF) | (vertical << 8);
    FinishRead(file, state, true);  // attributes keep the angle they name
    return true;
}

bool kivDxfInsert::WriteDxf(SDxfFile& file) {
    WriteDxfAttribute(file, *this, u"ATTRIB", u"AcDbAttribute", m_tag, nullptr);
    return true;
}
