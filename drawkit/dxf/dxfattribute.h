// Attribute definitions of a block (ATTDEF, kivDxfBlock) and the attributes
// of an insert (ATTRIB, kivDxfInsert): texts with a tag.
#pragma once

#include "drawkit/dxf/dxftext.h"

class kivDxfBlock : public SDxfText {
    DECLARE_SERIAL(kivDxfBlock)
public:
    kivDxfBlock() = default;
    kivDxfBlock(const char16_t* text, const char16_t* tag, const char16_t* prompt, const GPoint3d& position, int base,
                const char16_t* layer, const char16_t* style, SDxfColor color);
    kivDxfBlock(const kivDxfBlock& o);
    kivDxfBlock& operator=(const kivDxfBlock& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const kivDxfBlock& o) const { return m_tag == o.m_tag; }
    bool operator!=(const kivDxfBlock& o) const { return !(*this == o); }

    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;

    CString GetKeyText() const { return m_tag; }
    bool SetKeyText(const char16_t* tag);
    CString GetComment() const { return m_prompt; }
    bool SetComment(const char16_t* prompt);

private:
    CString m_tag;
    CString m_prompt;
};

class kivDxfInsert : public SDxfText {
    DECLARE_SERIAL(kivDxfInsert)
public:
    kivDxfInsert() = default;
    kivDxfInsert(const char16_t* text, const char16_t* tag, const GPoint3d& position, int base, const char16_t* layer,
                 const char16_t* style);
    kivDxfInsert(const kivDxfInsert& o);
    kivDxfInsert& operator=(const kivDxfInsert& o);
    SDxfObject& operator=(const SDxfObject& o) override;

    bool operator==(const kivDxfInsert& o) const { return m_tag == o.m_tag; }
    bool operator!=(const kivDxfInsert& o) const { return !(*this == o); }

    bool WriteDxf(SDxfFile& file) override;
    bool ReadDxf(SDxfFile& file) override;

    CString GetKeyText() const { return m_tag; }
    bool SetKeyText(const char16_t* tag);

private:
    CString m_tag;
};

// The groups of an ATTDEF or ATTRIB: `marker` is the subclass marker that
// version 258 writes; the prompt is written only for a definition.
void WriteDxfAttribute(SDxfFile& file, SDxfText& text, const char16_t* name, const char16_t* marker,
                       const CString& tag, const CString* prompt);
