// XML writing: one line per node, indented by one tab per ancestor.
//
// A text is written in one walk over the tree into a single block that grows
// geometrically; a document read from text starts with a block the size of
// that text, which is what it writes back unless it was changed.
#include "morv/xml.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/exceptions.h"

// Puts characters at the end of one growing block.
class SXmlWriter
{
public:
    explicit SXmlWriter(size_t expected)
    {
        m_block = m_text.GetBuffer(static_cast<int>(Clamp(expected < 64 ? 64 : expected)));
        m_capacity = static_cast<size_t>(m_text.GetAllocLength());
    }

    // Hands the text over; the writer is done then.
    CStringW Take()
    {
        m_text.ReleaseBuffer(static_cast<int>(m_length));
        return std::move(m_text);
    }

    void Put(const char16_t* text, size_t n)
    {
        if (n > m_capacity - m_length)
            Grow(n);
        // Most runs are names and short values: a plain loop beats a call.
        char16_t* to = m_block + m_length;
        if (n <= 16)
            for (size_t i = 0; i < n; ++i)
                to[i] = text[i];
        else
            std::memcpy(to, text, n * sizeof(char16_t));
        m_length += n;
    }
    void Put(std::u16string_view text) { Put(text.data(), text.size()); }
    // A reference or other short fixed run.
    void PutShort(std::u16string_view text)
    {
        const size_t n = text.size();
        if (n > m_capacity - m_length)
            Grow(n);
        for (size_t i = 0; i < n; ++i)
            m_block[m_length + i] = text[i];
        m_length += n;
    }
    void Put(const CStringW& text) { Put(text.View()); }
    void Put(const SXmlText& text) { Put(text.View()); }
    template <size_t N> void Put(const char16_t (&text)[N])
    {
        static_assert(N - 1 <= 16, "literals are short");
        if (N - 1 > m_capacity - m_length)
            Grow(N - 1);
        for (size_t i = 0; i + 1 < N; ++i)
            m_block[m_length + i] = text[i];
        m_length += N - 1;
    }
    void Put(char16_t c)
    {
        if (m_length == m_capacity)
            Grow(1);
        m_block[m_length++] = c;
    }
    void Tabs(int n)
    {
        if (n <= 0)
            return;
        const size_t count = static_cast<size_t>(n);
        if (count > m_capacity - m_length)
            Grow(count);
        for (size_t i = 0; i < count; ++i)
            m_block[m_length + i] = u'\t';
        m_length += count;
    }

private:
    static size_t Clamp(size_t n)
    {
        if (n > static_cast<size_t>(INT32_MAX / 4))
            AfxThrowMemoryException();
        return n;
    }

    // Room for n more characters, the block at least doubled.
    void Grow(size_t n)
    {
        const size_t need = Clamp(m_length + n);
        size_t want = m_capacity * 2;
        if (want < need || want > static_cast<size_t>(INT32_MAX / 4))
            want = need;
        m_text.ReleaseBuffer(static_cast<int>(m_length));
        m_block = m_text.GetBuffer(static_cast<int>(want));
        m_capacity = static_cast<size_t>(m_text.GetAllocLength());
    }

    CStringW m_text;
    char16_t* m_block = nullptr;
    size_t m_capacity = 0;
    size_t m_length = 0;
};

namespace {

// Text values: blanks, quotes and markup characters become references; an
// "&" that already starts a named reference (lowercase letters) stays.
void PutEscapedText(SXmlWriter& out, std::u16string_view value)
{
    const char16_t* p = value.data();
    const int n = static_cast<int>(value.size());
    int run = 0;  // start of the characters not yet put
    for (int i = 0; i < n; ++i) {
        std::u16string_view reference;
        switch (p[i]) {
        case u' ': reference = u"&#x20;"; break;
        case u'"': reference = u"&quot;"; break;
        case u'\'': reference = u"&apos;"; break;
        case u'<': reference = u"&lt;"; break;
        case u'>': reference = u"&gt;"; break;
        case u'&': {
            int j = i + 1;
            while (j < n && p[j] >= u'a' && p[j] <= u'z')
                ++j;
            if (j > i + 1 && j < n && p[j] == u';') {
                i = j;
                continue;
            }
            reference = u"&amp;";
            break;
        }
        default: continue;
        }
        out.Put(p + run, static_cast<size_t>(i - run));
        out.PutShort(reference);
        run = i + 1;
    }
    out.Put(p + run, static_cast<size_t>(n - run));
}

// Puts text with every occurrence of `what` written as `with`.
void PutReplaced(SXmlWriter& out, std::u16string_view all, std::u16string_view what, std::u16string_view with)
{
    size_t run = 0;
    for (size_t hit = all.find(what); hit != std::u16string_view::npos; hit = all.find(what, run)) {
        out.Put(all.substr(run, hit - run));
        out.PutShort(with);
        run = hit + what.size();
    }
    out.Put(all.substr(run));
}

// Attribute values are written as they are stored. A value holding a double
// quote is delimited by apostrophes instead, and one holding both kinds has
// its double quotes written as references, so that the text always reads back.
void PutQuotedValue(SXmlWriter& out, std::u16string_view value)
{
    if (value.find(u'"') == std::u16string_view::npos) {
        out.Put(u'"');
        out.Put(value);
        out.Put(u'"');
    } else if (value.find(u'\'') == std::u16string_view::npos) {
        out.Put(u'\'');
        out.Put(value);
        out.Put(u'\'');
    } else {
        out.Put(u'"');
        PutReplaced(out, value, u"\"", u"&quot;");
        out.Put(u'"');
    }
}

// A comment may not hold "--" nor end with "-": such runs are spaced apart.
void PutSafeComment(SXmlWriter& out, std::u16string_view comment)
{
    const char16_t* p = comment.data();
    const int n = static_cast<int>(comment.size());
    int run = 0;
    for (int i = 0; i < n; ++i)
        if (p[i] == u'-' && (i + 1 == n || p[i + 1] == u'-')) {
            out.Put(p + run, static_cast<size_t>(i + 1 - run));
            out.Put(u' ');
            run = i + 1;
        }
    out.Put(p + run, static_cast<size_t>(n - run));
}

// Replaces text with what write puts. The text is made apart and moved in
// at the end, so that out may even be one of the strings being written.
template <class Write> void Fill(CStringW& text, size_t expected, Write write)
{
    SXmlWriter writer(expected);
    write(writer);
    text = writer.Take();
}

// Room for a text read from `read` characters when written back: the writer
// puts references for blanks and quotes in text and a blank before "/>" and
// "?>", so it gets half as much again. Pages of a large block that are never
// written cost nothing.
size_t Expected(size_t read) { return read + read / 2 + 256; }

// The size a node's text is likely to have: what it spanned when read.
size_t Expected(const SXmlObject& node)
{
    const UINT b = node.GetBeginPos(), e = node.GetEndPos();
    return b != 0xFFFFFFFF && e != 0xFFFFFFFF && e > b ? Expected(e - b) : 256;
}

} // namespace

void SXmlObject::WriteTo(SXmlWriter&, int) const {}

void SXmlProcessing::AppendPairList(SXmlWriter& out) const
{
    for (int i = 0; i < m_pairs.GetSize(); ++i) {
        out.Put(u' ');
        out.Put(m_pairs.KeyAt(i));
        out.Put(u'=');
        PutQuotedValue(out, m_pairs.ValueAt(i));
    }
}

void SXmlProcessing::WriteTo(SXmlWriter& out, int indent) const
{
    out.Tabs(indent);
    out.Put(u"<?");
    out.Put(m_name);
    AppendPairList(out);
    out.Put(u" ?>\n");
}

void SXmlElementTerm::WriteTo(SXmlWriter& out, int indent) const
{
    out.Tabs(indent - 1);
    out.Put(u"</");
    out.Put(m_name);
    out.Put(u">\n");
}

void SXmlComment::WriteTo(SXmlWriter& out, int indent) const
{
    out.Tabs(indent);
    out.Put(u"<!--");
    PutSafeComment(out, m_comment.View());
    out.Put(u"-->\n");
}

void SXmlValue::WriteTo(SXmlWriter& out, int indent) const
{
    out.Tabs(indent);
    if (IsCData()) {
        // "]]>" inside the value ends one section and opens the next.
        out.Put(u"<![CDATA[");
        PutReplaced(out, m_value.View(), u"]]>", u"]]]]><![CDATA[>");
        out.Put(u"]]>\n");
    } else {
        PutEscapedText(out, m_value.View());
        out.Put(u'\n');
    }
}

void SXmlElement::WriteTo(SXmlWriter& out, int indent) const
{
    out.Tabs(indent);
    out.Put(u'<');
    out.Put(m_name);
    AppendPairList(out);
    const int n = m_children.GetSize();
    if (n == 0) {
        out.Put(u" />\n");
        return;
    }
    out.Put(u">\n");
    for (int i = 0; i < n; ++i)
        m_children[i]->WriteTo(out, indent + 1);
}

bool SXmlObject::WriteData(CStringW& out) const
{
    const int indent = GetIndentSize();
    Fill(out, Expected(*this), [&](SXmlWriter& writer) { WriteTo(writer, indent); });
    return true;
}

bool SXmlData::WriteData(CStringW& out) const
{
    Fill(out, Expected(m_sourceLength), [&](SXmlWriter& writer) {
        m_declaration.WriteTo(writer, m_declaration.GetIndentSize());
        for (int i = 0; i < m_processings.GetSize(); ++i)
            m_processings[i]->WriteTo(writer, m_processings[i]->GetIndentSize());
        SXmlElement::WriteTo(writer, GetIndentSize());
    });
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
