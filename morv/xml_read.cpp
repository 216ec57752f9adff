// XML reading: the parser over zero-terminated UTF-16 text.
//
// The dialect is compact: a declaration must open the text, only processing
// instructions may stand between it and the root element, references are
// kept as they stand, and text is split into one node per line.
//
// The reader touches each character a bounded number of times: a run is
// scanned once for its stop characters and for a markup start together,
// attribute keys are checked for repeats through a hash index once a tag
// holds more than a few, and the children of an element are gathered on a
// stack shared by the whole read and stored in one block when the element
// closes.
#include "morv/xml.h"

#include <unordered_map>
#include <vector>

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool AtEnd(const char16_t* text, size_t pos) { return text[pos] == 0; }

// The stop characters of a scan as a bit set (they are all ASCII).
struct StopSet {
    uint64_t bits[2] = {0, 0};
    explicit StopSet(const char16_t* stops)
    {
        for (const char16_t* s = stops; *s; ++s)
            if (*s < 128)
                bits[*s >> 6] |= uint64_t(1) << (*s & 63);
    }
    bool Has(char16_t c) const { return c < 128 && ((bits[c >> 6] >> (c & 63)) & 1); }
};

} // namespace


// Attribute or instruction pairs as a tag is read: a repeated key replaces
// the earlier value in its place. New pairs wait in a list and join the map
// in one step when the reader goes (also when the tag proves bad).
class SXmlPairReader
{
public:
    using Pending = std::vector<std::pair<CStringW, CStringW>>;

    SXmlPairReader(SXmlStringMap& pairs, Pending& pending) : m_pairs(pairs), m_pending(pending), m_base(pairs.GetSize())
    {
        m_pending.clear();
    }
    ~SXmlPairReader()
    {
        const int n = static_cast<int>(m_pending.size());
        if (n > 0) {
            m_pairs.SetSize(m_base + n);
            for (int i = 0; i < n; ++i) {
                SXmlStringKey& pair = m_pairs.ElementAt(m_base + i);
                pair.m_key = std::move(m_pending[static_cast<size_t>(i)].first);
                pair.m_value = std::move(m_pending[static_cast<size_t>(i)].second);
            }
        }
        m_pending.clear();
    }

    void Set(CStringW&& key, CStringW&& value)
    {
        const int slot = Find(key.View());
        if (slot >= 0) {
            Value(slot) = std::move(value);
            return;
        }
        m_pending.emplace_back(std::move(key), std::move(value));
        // The key's characters stay where they are while the list grows.
        if (!m_index.empty())
            m_index.emplace(m_pending.back().first.View(), Count() - 1);
    }

private:
    static constexpr int kIndexFrom = 16;

    int Count() const { return m_base + static_cast<int>(m_pending.size()); }
    const CStringW& Key(int slot) const
    {
        return slot < m_base ? m_pairs[slot].m_key : m_pending[static_cast<size_t>(slot - m_base)].first;
    }
    CStringW& Value(int slot)
    {
        return slot < m_base ? m_pairs.ElementAt(slot).m_value : m_pending[static_cast<size_t>(slot - m_base)].second;
    }
    int Find(std::u16string_view key)
    {
        const int n = Count();
        if (n < kIndexFrom) {
            for (int i = n - 1; i >= 0; --i)
                if (Key(i).View() == key)
                    return i;
            return -1;
        }
        if (m_index.empty())
            for (int i = 0; i < n; ++i)
                m_index.emplace(Key(i).View(), i);
        const auto it = m_index.find(key);
        return it == m_index.end() ? -1 : it->second;
    }

    SXmlStringMap& m_pairs;
    Pending& m_pending;
    const int m_base;
    std::unordered_map<std::u16string_view, int> m_index;
};

struct SXmlObject::ReadContext {
    explicit ReadContext(SXmlData* doc) : document(doc), store(doc ? &doc->NodeStore() : nullptr) {}

    // A node of the document being read (in its store), or of no document.
    template <class T, class... Args> T* Make(Args... args)
    {
        return store ? new (*store) T(args...) : new T(args...);
    }

    SXmlData* document;
    SXmlNodeStore* store;
    // Children read so far of every element still open, innermost last.
    std::vector<SXmlObject*> children;
    // Pairs of the tag being read.
    SXmlPairReader::Pending pairs;
};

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

// Reads up to the first stop character (or the end). A markup start before
// it fails the read and leaves the position on the '<'; an empty run fails
// and leaves the position.
bool SXmlObject::ReadString(const char16_t* text, size_t& pos, const char16_t* stops, CStringW& out)
{
    const StopSet set(stops);
    const bool markupStops = set.Has(u'<');
    const char16_t* p = text + pos;
    size_t n = 0;
    for (;; ++n) {
        const char16_t c = p[n];
        if (c == 0 || set.Has(c))
            break;
        if (c == u'<' && !markupStops) {
            pos += n;
            return false;
        }
    }
    if (n == 0)
        return false;
    size_t b = 0, e = n;
    while (b < e && IsBlank(p[b]))
        ++b;
    while (e > b && IsBlank(p[e - 1]))
        --e;
    out.SetString(p + b, static_cast<int>(e - b));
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
    value.SetString(text + pos + 1, static_cast<int>(end - pos - 1));
    pos = end + 1;
    return true;
}

bool SXmlObject::ReadData(SXmlObject*& node, SXmlObject* parent, const char16_t* text, size_t& pos)
{
    ReadContext context(parent ? parent->GetXmlData() : nullptr);
    const int ancestors = parent ? parent->GetIndentSize() + 1 : 0;
    ReadKind kind;
    return ReadNode(node, parent, ancestors, context, text, pos, kind);
}

bool SXmlObject::ReadNode(SXmlObject*& node, SXmlObject* parent, int ancestors, ReadContext& context,
                          const char16_t* text, size_t& pos, ReadKind& kind)
{
    node = nullptr;
    size_t probe = pos;
    SXmlObject* made = nullptr;
    kind = ReadKind::Other;
    if (text[pos] != u'<')
        made = context.Make<SXmlValue>(false);
    else if (ReadCompare(text, probe, u"<!")) {
        if (ReadCompare(text, probe, u"[CDATA["))
            made = context.Make<SXmlValue>(true);
        else if (ReadCompare(text, probe, u"--"))
            made = context.Make<SXmlComment>();
        else
            return false;
    } else if (text[pos + 1] == u'/') {
        made = context.Make<SXmlElementTerm>();
        kind = ReadKind::Term;
    } else if (text[pos + 1] == u'?')
        made = context.Make<SXmlProcessing>();
    else {
        made = context.Make<SXmlElement>();
        kind = ReadKind::Element;
    }

    made->m_parent = parent;
    made->m_objectID = context.document ? context.document->IncNextID() : 0xFFFFFFFF;
    made->m_beginPos = static_cast<UINT>(pos);

    const bool ok = kind == ReadKind::Element
                        ? static_cast<SXmlElement*>(made)->ReadElement(text, pos, ancestors + 1, ancestors, context)
                        : made->ReadData(text, pos);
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
    m_comment.SetString(text + p, static_cast<int>(end - p));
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
    m_name = std::move(name);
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
        m_value.SetString(text + p, static_cast<int>(end - p));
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
    m_name = std::move(name);
    SXmlPairReader::Pending pending;
    SXmlPairReader pairs(m_pairs, pending);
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
        pairs.Set(std::move(key), std::move(value));
        ReadSkipBlank(text, p);
        if (AtEnd(text, p))
            return false;
    }
}

bool SXmlElement::ReadData(const char16_t* text, size_t& pos)
{
    ReadContext context(GetXmlData());
    return ReadElement(text, pos, 1, GetIndentSize(), context);
}

bool SXmlElement::ReadElement(const char16_t* text, size_t& pos, int depth, int ancestors, ReadContext& context)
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
    m_name = std::move(name);

    // The attributes, up to "/>" (an element without content) or ">".
    enum class Tag { Bad, Empty, Open };
    const auto readAttributes = [&]() {
        SXmlPairReader pairs(m_pairs, context.pairs);
        for (;;) {
            ReadSkipBlank(text, pos);
            if (text[pos] == u'/') {
                ++pos;
                if (text[pos] != u'>')
                    return Tag::Bad;
                ++pos;
                return Tag::Empty;
            }
            if (text[pos] == u'>') {
                ++pos;
                return Tag::Open;
            }
            CStringW key, value;
            if (!ReadKeyValue(text, pos, key, value))
                return Tag::Bad;
            pairs.Set(std::move(key), std::move(value));
            if (AtEnd(text, pos))
                return Tag::Bad;
        }
    };
    const Tag tag = readAttributes();
    if (tag != Tag::Open)
        return tag == Tag::Empty;

    // The children, gathered above the mark and then stored together (also
    // when the read fails, so that whoever owns this element frees them).
    std::vector<SXmlObject*>& stack = context.children;
    const size_t mark = stack.size();
    bool ok = false;
    for (;;) {
        ReadSkipBlank(text, pos);
        SXmlObject* node = nullptr;
        ReadKind kind;
        if (!ReadNode(node, this, ancestors + 1, context, text, pos, kind))
            break;
        stack.push_back(node);
        if (kind == ReadKind::Term) {
            ok = static_cast<SXmlElementTerm*>(node)->m_name == m_name;
            break;
        }
        if (AtEnd(text, pos))
            break;
    }
    const int count = static_cast<int>(stack.size() - mark);
    if (count > 0) {
        const int base = m_children.GetSize();
        m_children.SetSize(base + count);
        for (int i = 0; i < count; ++i)
            m_children[base + i] = stack[mark + static_cast<size_t>(i)];
        stack.resize(mark);
    }
    return ok;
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
    ReadContext context(this);
    while (text[pos] == u'<' && text[pos + 1] == u'?') {
        SXmlObject* node = nullptr;
        ReadKind kind;
        if (!ReadNode(node, this, 1, context, text, pos, kind))
            return false;
        m_processings.Add(static_cast<SXmlProcessing*>(node));
        ReadSkipBlank(text, pos);
    }
    if (!ReadElement(text, pos, 1, 0, context))
        return false;
    // The characters up to here are known to hold no terminator.
    m_source.SetString(text, static_cast<int>(pos + wcslen16(text + pos)));
    return true;
}

bool SXmlData::ReadData(const char* text) { return ReadData(text ? CStringW(text).GetString() : nullptr); }
