// XML writing: one line per node, indented by one tab per ancestor.
#include "morv/xml.h"

namespace {

// Text values: blanks, quotes and markup characters become references; an
// "&" that already starts a named reference (lowercase letters) stays.
CStringW EscapeText(const CStringW& value)
{
    CStringW out;
    const char16_t* p = value.GetString();
    const int n = value.GetLength();
    for (int i = 0; i < n; ++i) {
        switch (const char16_t c = p[i]) {
        case u' ': out += u"&#x20;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&apos;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'&': {
            int j = i + 1;
            while (j < n && p[j] >= u'a' && p[j] <= u'z')
                ++j;
            if (j > i + 1 && j < n && p[j] == u';') {
                out += CStringW(p + i, j - i + 1);
                i = j;
            } else
                out += u"&amp;";
            break;
        }
        default: out += c;
        }
    }
    return out;
}

// Attribute values are written as they are stored. A value holding a double
// quote is delimited by apostrophes instead, and one holding both kinds has
// its double quotes written as references, so that the text always reads back.
CStringW QuoteValue(const CStringW& value)
{
    const bool dq = value.Find(u'"') >= 0;
    if (!dq)
        return u"\"" + value + u"\"";
    if (value.Find(u'\'') < 0)
        return u"'" + value + u"'";
    CStringW escaped(value);
    escaped.Replace(u"\"", u"&quot;");
    return u"\"" + escaped + u"\"";
}

// A comment may not hold "--" nor end with "-": such runs are spaced apart.
CStringW SafeComment(const CStringW& comment)
{
    CStringW out;
    const int n = comment.GetLength();
    for (int i = 0; i < n; ++i) {
        out += comment[i];
        if (comment[i] == u'-' && (i + 1 == n || comment[i + 1] == u'-'))
            out += u' ';
    }
    return out;
}

} // namespace

CStringW SXmlProcessing::PairList() const
{
    CStringW list;
    for (int i = 0; i < m_pairs.GetSize(); ++i) {
        list += u' ';
        list += m_pairs[i].m_key;
        list += u'=';
        list += QuoteValue(m_pairs[i].m_value);
    }
    return list;
}

bool SXmlProcessing::WriteData(CStringW& out) const
{
    out = Indent() + u"<?" + m_name + PairList() + u" ?>\n";
    return true;
}

bool SXmlElementTerm::WriteData(CStringW& out) const
{
    out = Indent(1) + u"</" + m_name + u">\n";
    return true;
}

bool SXmlComment::WriteData(CStringW& out) const
{
    out = Indent() + u"<!--" + SafeComment(m_comment) + u"-->\n";
    return true;
}

bool SXmlValue::WriteData(CStringW& out) const
{
    if (IsCData()) {
        // "]]>" inside the value ends one section and opens the next.
        CStringW value(m_value);
        value.Replace(u"]]>", u"]]]]><![CDATA[>");
        out = Indent() + u"<![CDATA[" + value + u"]]>\n";
    } else
        out = Indent() + EscapeText(m_value) + u"\n";
    return true;
}

bool SXmlElement::WriteData(CStringW& out) const
{
    const int n = m_children.GetSize();
    if (n == 0) {
        out = Indent() + u"<" + m_name + PairList() + u" />\n";
        return true;
    }
    CStringW head = Indent() + u"<" + m_name + PairList() + u">\n";
    SArray<CStringW> texts;
    texts.SetSize(n);
    int total = head.GetLength();
    for (int i = 0; i < n; ++i) {
        if (!m_children[i]->WriteData(texts[i]))
            return false;
        total += texts[i].GetLength();
    }
    out = head;
    out.Preallocate(total);
    for (int i = 0; i < n; ++i)
        out += texts[i];
    return true;
}

bool SXmlData::WriteData(CStringW& out) const
{
    CStringW declaration, prolog, root;
    if (!m_declaration.WriteData(declaration))
        return false;
    for (int i = 0; i < m_processings.GetSize(); ++i) {
        CStringW line;
        if (!m_processings[i]->WriteData(line))
            return false;
        prolog += line;
    }
    if (!SXmlElement::WriteData(root))
        return false;
    out = declaration + prolog + root;
    return true;
}

bool SXmlData::WriteData(CStringA& out) const
{
    CStringW wide;
    if (!WriteData(wide))
        return false;
    out = CStringA(wide);
    return true;
}

SXmlData::operator CStringW() const
{
    CStringW text;
    return WriteData(text) ? text : CStringW();
}

SXmlData::operator CStringA() const
{
    CStringA text;
    return WriteData(text) ? text : CStringA();
}
