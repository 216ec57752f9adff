// XML reading: the parser over zero-terminated UTF-16 text.
//
// The dialect is compact: a declaration must open the text, only processing
// instructions may stand between it and the root element, references are
// kept as they stand, and text is split into one node per line.
#include "morv/xml.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool IsStop(char16_t c, const char16_t* stops)
{
    for (const char16_t* s = stops; *s; ++s)
        if (*s == c)
            return true;
    return false;
}

bool AtEnd(const char16_t* text, size_t pos) { return text[pos] == 0; }

} // namespace

bool SXmlObject::ReadCompare(const char16_t* text, size_t& pos, const char16_t* expected)
{
    size_t i = 0;
    for (; expected[i]; ++i)
        if (text[pos + i] != expected[i])
            return false;
    pos += i;
    return true;
}

bool SXmlObject::ReadSkipBlank(const char16_t* text, size_t& pos)
{
    while (IsBlank(text[pos]))
        ++pos;
    return true;
}

bool SXmlObject::ReadString(const char16_t* text, size_t& pos, const char16_t* stops, CStringW& out)
{
    size_t n = 0;
    while (text[pos + n] && !IsStop(text[pos + n], stops))
        ++n;
    size_t m = 0;
    while (text[pos + m] && text[pos + m] != u'<')
        ++m;
    if (n == 0)
        return false;
    if (m < n) {
        pos += m;
        return false;
    }
    size_t b = pos, e = pos + n;
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    out = CStringW(text + b, static_cast<int>(e - b));
    pos += n;
    return true;
}

bool SXmlObject::ReadKeyValue(const char16_t* text, size_t& pos, CStringW& key, CStringW& value)
{
    if (!ReadString(text, pos, u"=", key) || text[pos] != u'=')
        return false;
    ++pos;
    ReadSkipBlank(text, pos);
    const char16_t quote = text[pos];
    if (quote != u'"' && quote != u'\'')
        return false;
    size_t end = pos + 1;
    while (text[end] && text[end] != quote)
        ++end;
    if (!text[end])
        return false;
    value = CStringW(text + pos + 1, static_cast<int>(end - pos - 1));
    pos = end + 1;
    return true;
}

bool SXmlObject::ReadData(SXmlObject*& node, SXmlObject* parent, const char16_t* text, size_t& pos)
{
    node = nullptr;
    size_t probe = pos;
    SXmlObject* made = nullptr;
    if (text[pos] != u'<')
        made = new SXmlValue(false);
    else if (ReadCompare(text, probe, u"<!")) {
        if (ReadCompare(text, probe, u"[CDATA["))
            made = new SXmlValue(true);
        else if (ReadCompare(text, probe, u"--"))
            made = new SXmlComment();
        else
            return false;
    } else if (text[pos + 1] == u'/')
        made = new SXmlElementTerm();
    else if (text[pos + 1] == u'?')
        made = new SXmlProcessing();
    else
        made = new SXmlElement();

    made->m_parent = parent;
    SXmlData* document = parent ? parent->GetXmlData() : nullptr;
    made->m_objectID = document ? document->IncNextID() : 0xFFFFFFFF;
    made->m_beginPos = static_cast<UINT>(pos);

    bool ok;
    if (auto* element = dynamic_cast<SXmlElement*>(made)) {
        int depth = 1;
        for (SXmlObject* p = parent; p; p = p->m_parent)
            ++depth;
        ok = element->ReadElement(text, pos, depth);
    } else
        ok = made->ReadData(text, pos);
    if (!ok) {
        delete made;
        return false;
    }
    made->m_endPos = static_cast<UINT>(pos);
    node = made;
    return true;
}

bool SXmlComment::ReadData(const char16_t* text, size_t& pos)
{
    size_t p = pos;
    if (!ReadCompare(text, p, u"<!--"))
        return false;
    size_t end = p;
    while (text[end] && !(text[end] == u'-' && text[end + 1] == u'-'))
        ++end;
    if (!text[end] || text[end + 2] != u'>')
        return false;
    m_comment = CStringW(text + p, static_cast<int>(end - p));
    pos = end + 3;
    return true;
}

bool SXmlElementTerm::ReadData(const char16_t* text, size_t& pos)
{
    size_t p = pos;
    if (!ReadCompare(text, p, u"</"))
        return false;
    CStringW name;
    if (!ReadString(text, p, u">", name) || name.IsEmpty() || text[p] != u'>')
        return false;
    m_name = name;
    pos = p + 1;
    return true;
}

bool SXmlValue::ReadData(const char16_t* text, size_t& pos)
{
    if (IsCData()) {
        size_t p = pos;
        if (!ReadCompare(text, p, u"<![CDATA["))
            return false;
        size_t end = p;
        while (text[end] && !(text[end] == u']' && text[end + 1] == u']' && text[end + 2] == u'>'))
            ++end;
        if (!text[end])
            return false;
        m_value = CStringW(text + p, static_cast<int>(end - p));
        pos = end + 3;
        return true;
    }
    return ReadString(text, pos, u"<\n", m_value);
}

bool SXmlProcessing::ReadData(const char16_t* text, size_t& pos)
{
    size_t p = pos;
    if (!ReadCompare(text, p, u"<?"))
        return false;
    CStringW name;
    if (!ReadString(text, p, u" \t\r\n?", name) || AtEnd(text, p))
        return false;
    m_name = name;
    for (;;) {
        if (text[p] == u'?') {
            if (!ReadCompare(text, p, u"?>"))
                return false;
            pos = p;
            return true;
        }
        CStringW key, value;
        if (!ReadKeyValue(text, p, key, value))
            return false;
        m_pairs.SetAt(key.GetString(), value.GetString());
        ReadSkipBlank(text, p);
        if (AtEnd(text, p))
            return false;
    }
}

bool SXmlElement::ReadData(const char16_t* text, size_t& pos) { return ReadElement(text, pos, 1); }

bool SXmlElement::ReadElement(const char16_t* text, size_t& pos, int depth)
{
    if (depth > SXmlData::kMaxDepth)
        return false;
    if (text[pos] != u'<') {
        ++pos;
        return false;
    }
    ++pos;
    CStringW name;
    if (!ReadString(text, pos, u" \t\r\n/>", name) || name.IsEmpty() || AtEnd(text, pos))
        return false;
    m_name = name;
    for (;;) {
        ReadSkipBlank(text, pos);
        if (text[pos] == u'/') {
            ++pos;
            if (text[pos] != u'>')
                return false;
            ++pos;
            return true;
        }
        if (text[pos] == u'>') {
            ++pos;
            for (;;) {
                ReadSkipBlank(text, pos);
                SXmlObject* node = nullptr;
                if (!SXmlObject::ReadData(node, this, text, pos))
                    return false;
                m_children.Add(node);
                if (auto* term = dynamic_cast<SXmlElementTerm*>(node))
                    return term->GetName() == m_name;
                if (AtEnd(text, pos))
                    return false;
            }
        }
        CStringW key, value;
        if (!ReadKeyValue(text, pos, key, value))
            return false;
        m_pairs.SetAt(key.GetString(), value.GetString());
        if (AtEnd(text, pos))
            return false;
    }
}

bool SXmlData::ReadData(const char16_t* text)
{
    m_pairs.RemoveAll();
    RemoveAll();
    if (!text)
        return false;
    size_t pos = 0;
    if (!m_declaration.ReadData(text, pos))
        return false;
    ReadSkipBlank(text, pos);
    while (text[pos] == u'<' && text[pos + 1] == u'?') {
        SXmlObject* node = nullptr;
        if (!SXmlObject::ReadData(node, this, text, pos))
            return false;
        m_processings.Add(static_cast<SXmlProcessing*>(node));
        ReadSkipBlank(text, pos);
    }
    if (!ReadElement(text, pos, 1))
        return false;
    m_source = text;
    return true;
}

bool SXmlData::ReadData(const char* text) { return ReadData(text ? CStringW(text).GetString() : nullptr); }
