// XML reading: the parser over zero-terminated UTF-16 text.
//
// The dialect is compact: a declaration must open the text, only processing
// instructions may stand between it and the root element, references are
// kept as they stand, and text is split into one node per line.
//
// The reader touches each character a bounded number of times: a run is
// scanned once for its stop characters and for a markup start together,
// attribute keys are checked for repeats through a hash table once a tag
// holds more than a few, and the children of an element are gathered on a
// stack shared by the whole read and stored in one block when the element
// closes.
//
// A document reads from a copy of its text that it keeps: the nodes it makes
// go into its store and refer to their names, values and pairs where they
// stand in that copy, so that a read makes no string of its own per node.
// Nodes of no store get strings of their own, and so does the document's own
// element but for its pairs.
#include "morv/xml.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "morv/xml_store.h"

namespace {

inline bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

inline bool AtEnd(const char16_t* text, size_t pos) { return text[pos] == 0; }

inline void SkipBlank(const char16_t* text, size_t& pos)
{
    while (IsBlank(text[pos]))
        ++pos;
}

// The length of a zero-terminated text. Aligned blocks of eight characters
// are compared at a time: such a block never crosses a page, so the part of
// the last one behind the terminator is safe to read.
#if defined(__SSE2__)
__attribute__((no_sanitize_address))
#endif
size_t TextLength(const char16_t* text)
{
    const char16_t* p = text;
#if defined(__SSE2__)
    if ((reinterpret_cast<uintptr_t>(p) & 1) == 0) {
        for (; (reinterpret_cast<uintptr_t>(p) & 15) != 0; ++p)
            if (!*p)
                return static_cast<size_t>(p - text);
        const __m128i zero = _mm_setzero_si128();
        for (;; p += 8) {
            const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, zero)));
            if (mask)
                return static_cast<size_t>(p - text) + __builtin_ctz(mask) / 2;
        }
    }
#endif
    while (*p)
        ++p;
    return static_cast<size_t>(p - text);
}

// A run of characters of the text being read.
struct Run {
    const char16_t* chars = nullptr;
    size_t length = 0;
};

// The run without blanks at either end.
inline Run Trimmed(const char16_t* p, size_t n)
{
    size_t b = 0, e = n;
    while (b < e && IsBlank(p[b]))
        ++b;
    while (e > b && IsBlank(p[e - 1]))
        --e;
    return {p + b, e - b};
}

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

// Scans up to the first character that Stop accepts (or the end), trimmed.
// A markup start before it fails the scan and leaves the position on the
// '<' when markup does not stop the scan; an empty run fails and leaves the
// position.
template <bool MarkupStops, class Stop> bool ScanRun(const char16_t* text, size_t& pos, Stop stop, Run& out)
{
    const char16_t* p = text + pos;
    size_t n = 0;
    for (;; ++n) {
        const char16_t c = p[n];
        if (c == 0 || stop(c))
            break;
        if (!MarkupStops && c == u'<') {
            pos += n;
            return false;
        }
    }
    if (n == 0)
        return false;
    out = Trimmed(p, n);
    pos += n;
    return true;
}

// key="value" or key='value'; the value as it stands.
bool ScanPair(const char16_t* text, size_t& pos, Run& key, Run& value)
{
    if (!ScanRun<false>(text, pos, [](char16_t c) { return c == u'='; }, key) || text[pos] != u'=')
        return false;
    ++pos;
    SkipBlank(text, pos);
    const char16_t quote = text[pos];
    if (quote != u'"' && quote != u'\'')
        return false;
    size_t end = pos + 1;
    while (text[end] && text[end] != quote)
        ++end;
    if (!text[end])
        return false;
    value = {text + pos + 1, end - pos - 1};
    pos = end + 1;
    return true;
}

CStringW Str(const Run& run) { return CStringW(run.chars, static_cast<int>(run.length)); }

// The keys of a tag's pairs by hash, once it has many: open addressing over
// pair numbers, the table at most three quarters full (small, so that it
// stays in the cache beside the text and the pairs).
class KeyTable
{
public:
    bool Empty() const { return m_slots.empty(); }

    static uint32_t Hash(std::u16string_view key)
    {
        const char* p = reinterpret_cast<const char*>(key.data());
        size_t n = key.size() * sizeof(char16_t);
        uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
        for (; n >= 8; p += 8, n -= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        if (n) {
            uint64_t word = 0;
            std::memcpy(&word, p, n);
            h = (h ^ word) * 0xff51afd7ed558ccdull;
        }
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return static_cast<uint32_t>(h);
    }

    // A pair whose key is known to be new.
    void Add(uint32_t hash, int pair)
    {
        Reserve();
        m_slots[FreeSlot(hash)] = {hash, pair};
        ++m_count;
    }

    // The pair of the key (keyOf gives a pair's key); -1 when there is none,
    // and then the key is taken as that of pair `next`.
    template <class KeyOf> int FindOrAdd(std::u16string_view key, int next, KeyOf keyOf)
    {
        Reserve();
        const uint32_t hash = Hash(key);
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        for (; m_slots[i].pair >= 0; i = (i + 1) & mask)
            if (m_slots[i].hash == hash && keyOf(m_slots[i].pair) == key)
                return m_slots[i].pair;
        m_slots[i] = {hash, next};
        ++m_count;
        return -1;
    }

private:
    struct Slot {
        uint32_t hash;
        int pair; // -1: free
    };

    size_t FreeSlot(uint32_t hash) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        while (m_slots[i].pair >= 0)
            i = (i + 1) & mask;
        return i;
    }
    // Room for one more; a full table doubles.
    void Reserve()
    {
        if ((m_count + 1) * 4 <= m_slots.size() * 3)
            return;
        std::vector<Slot> old(m_slots.size() < 64 ? 64 : m_slots.size() * 2, Slot{0, -1});
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.pair >= 0)
                m_slots[FreeSlot(slot.hash)] = slot;
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

} // namespace

struct SXmlObject::ReadContext {
    explicit ReadContext(SXmlData* doc) : document(doc), store(doc ? &doc->NodeStore() : nullptr) {}

    // A node of the document being read (in its store), or of no document.
    template <class T, class... Args> T* Make(Args... args)
    {
        if (!store)
            return new T(args...);
        T* node = ::new (store->Allocate(sizeof(T))) T(args...);
        node->m_inStore = true;
        return node;
    }

    // Whether the node keeps its strings in its document: a node of the
    // store while its document reads.
    bool Light(const SXmlObject* node) const { return store && node->m_inStore; }

    // Characters for a node of the store: the kept text where they stand in
    // it, else a copy in the store.
    const char16_t* Keep(const Run& run)
    {
        const auto at = reinterpret_cast<uintptr_t>(run.chars);
        if (at >= reinterpret_cast<uintptr_t>(kept) && at + run.length * sizeof(char16_t) <= reinterpret_cast<uintptr_t>(keptEnd))
            return run.chars;
        return store->Copy(run.chars, run.length);
    }

    void Assign(SXmlText& to, bool light, const Run& run)
    {
        if (light)
            to.Refer(Keep(run), run.length);
        else
            to.Set(Str(run));
    }

    SXmlData* document;
    SXmlNodeStore* store;
    // The text the document keeps while it reads from it.
    const char16_t* kept = nullptr;
    const char16_t* keptEnd = nullptr;
    // Children read so far of every element still open, innermost last.
    std::vector<SXmlObject*> children;
    // Pairs of the tag being read.
    std::vector<SXmlStringMap::Ref> pairs;
};

// Attribute or instruction pairs as a tag is read: a repeated key replaces
// the earlier value in its place. New pairs wait in a list and join the map
// in one step when the reader goes (also when the tag proves bad): as runs of
// the document's characters for a node of the store whose map was empty,
// else as keys of their own.
class SXmlPairReader
{
public:
    using Ref = SXmlStringMap::Ref;

    SXmlPairReader(SXmlStringMap& pairs, SXmlObject::ReadContext& context, bool light)
        : m_pairs(pairs), m_context(context), m_pending(context.pairs), m_base(pairs.GetSize()),
          m_light(light && m_base == 0)
    {
        m_pending.clear();
        if (m_base > 0)
            m_keys = &pairs.Keys();
    }
    ~SXmlPairReader()
    {
        const int n = static_cast<int>(m_pending.size());
        if (n > 0) {
            if (m_light) {
                auto* refs = static_cast<Ref*>(m_context.store->Allocate(sizeof(Ref) * static_cast<size_t>(n), alignof(Ref)));
                for (int i = 0; i < n; ++i) // mostly a few: no call
                    refs[i] = m_pending[static_cast<size_t>(i)];
                m_pairs.Refer(refs, n);
            } else {
                SArray<SXmlStringKey>& keys = m_pairs.Keys();
                keys.SetSize(m_base + n);
                for (int i = 0; i < n; ++i) {
                    SXmlStringKey& pair = keys.ElementAt(m_base + i);
                    const Ref& ref = m_pending[static_cast<size_t>(i)];
                    pair.m_key.SetString(ref.key, ref.keyLength);
                    pair.m_value.SetString(ref.value, ref.valueLength);
                }
            }
        }
        m_pending.clear();
    }

    void Set(const Run& key, const Run& value)
    {
        const std::u16string_view k(key.chars, key.length);
        const int slot = Find(k);
        if (slot >= 0) {
            if (slot < m_base)
                m_keys->ElementAt(slot).m_value.SetString(value.chars, static_cast<int>(value.length));
            else {
                Ref& ref = m_pending[static_cast<size_t>(slot - m_base)];
                ref.value = Chars(value);
                ref.valueLength = static_cast<int>(value.length);
            }
            return;
        }
        m_pending.push_back({Chars(key), Chars(value), static_cast<int>(key.length), static_cast<int>(value.length)});
    }

private:
    static constexpr int kIndexFrom = 16;

    // Where a pair waiting for a map of runs refers to its characters.
    const char16_t* Chars(const Run& run) { return m_light ? m_context.Keep(run) : run.chars; }

    int Count() const { return m_base + static_cast<int>(m_pending.size()); }
    std::u16string_view Key(int slot) const
    {
        if (slot < m_base)
            return (*m_keys)[slot].m_key.View();
        const Ref& ref = m_pending[static_cast<size_t>(slot - m_base)];
        return {ref.key, static_cast<size_t>(ref.keyLength)};
    }
    static bool Same(const char16_t* a, const char16_t* b, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    // The slot of the key, or -1 when it is new: then the table, once there
    // is one, takes it as the slot the next pair gets.
    int Find(std::u16string_view key)
    {
        const int n = Count();
        if (n < kIndexFrom) {
            for (int i = n - 1; i >= m_base; --i) {
                const Ref& ref = m_pending[static_cast<size_t>(i - m_base)];
                if (static_cast<size_t>(ref.keyLength) == key.size() && Same(ref.key, key.data(), key.size()))
                    return i;
            }
            for (int i = m_base - 1; i >= 0; --i)
                if (Key(i) == key)
                    return i;
            return -1;
        }
        if (m_table.Empty())
            for (int i = 0; i < n; ++i)
                m_table.Add(KeyTable::Hash(Key(i)), i);
        return m_table.FindOrAdd(key, n, [this](int slot) { return Key(slot); });
    }

    SXmlStringMap& m_pairs;
    SXmlObject::ReadContext& m_context;
    std::vector<Ref>& m_pending;
    SArray<SXmlStringKey>* m_keys = nullptr;
    const int m_base;
    const bool m_light;
    KeyTable m_table;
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
    SkipBlank(text, pos);
    return true;
}

// Reads up to the first stop character (or the end). A markup start before
// it fails the read and leaves the position on the '<'; an empty run fails
// and leaves the position.
bool SXmlObject::ReadString(const char16_t* text, size_t& pos, const char16_t* stops, CStringW& out)
{
    const StopSet set(stops);
    Run run;
    const bool ok = set.Has(u'<') ? ScanRun<true>(text, pos, [&](char16_t c) { return set.Has(c); }, run)
                                  : ScanRun<false>(text, pos, [&](char16_t c) { return set.Has(c); }, run);
    if (ok)
        out = Str(run);
    return ok;
}

bool SXmlObject::ReadKeyValue(const char16_t* text, size_t& pos, CStringW& key, CStringW& value)
{
    Run k, v;
    if (!ScanPair(text, pos, k, v))
        return false;
    key = Str(k);
    value = Str(v);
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
    kind = ReadKind::Other;
    SXmlObject* made = nullptr;
    if (text[pos] != u'<')
        made = context.Make<SXmlValue>(false);
    else if (text[pos + 1] == u'!') {
        size_t probe = pos + 2;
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

    bool ok = false;
    switch (made->m_kind) {
    case Kind::Element:
        ok = static_cast<SXmlElement*>(made)->ReadElement(text, pos, ancestors + 1, ancestors, context);
        break;
    case Kind::Value: ok = static_cast<SXmlValue*>(made)->Read(context, text, pos); break;
    case Kind::Term: ok = static_cast<SXmlElementTerm*>(made)->Read(context, text, pos); break;
    case Kind::Comment: ok = static_cast<SXmlComment*>(made)->Read(context, text, pos); break;
    case Kind::Processing: ok = static_cast<SXmlProcessing*>(made)->Read(context, text, pos); break;
    case Kind::Object: break;
    }
    if (!ok) {
        Discard(made, context.store && !context.store->Touched());
        return false;
    }
    made->m_endPos = static_cast<UINT>(pos);
    node = made;
    return true;
}

bool SXmlComment::Read(ReadContext& context, const char16_t* text, size_t& pos)
{
    if (text[pos] != u'<' || text[pos + 1] != u'!' || text[pos + 2] != u'-' || text[pos + 3] != u'-')
        return false;
    const size_t p = pos + 4;
    size_t end = p;
    while (text[end] && !(text[end] == u'-' && text[end + 1] == u'-'))
        ++end;
    if (!text[end] || text[end + 2] != u'>')
        return false;
    context.Assign(m_comment, context.Light(this), {text + p, end - p});
    pos = end + 3;
    return true;
}

bool SXmlElementTerm::Read(ReadContext& context, const char16_t* text, size_t& pos)
{
    if (text[pos] != u'<' || text[pos + 1] != u'/')
        return false;
    size_t p = pos + 2;
    Run name;
    if (!ScanRun<false>(text, p, [](char16_t c) { return c == u'>'; }, name) || name.length == 0 || text[p] != u'>')
        return false;
    context.Assign(m_name, context.Light(this), name);
    pos = p + 1;
    return true;
}

bool SXmlValue::Read(ReadContext& context, const char16_t* text, size_t& pos)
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
        context.Assign(m_value, context.Light(this), {text + p, end - p});
        pos = end + 3;
        return true;
    }
    // One line of text.
    Run run;
    if (!ScanRun<true>(text, pos, [](char16_t c) { return c == u'<' || c == u'\n'; }, run))
        return false;
    context.Assign(m_value, context.Light(this), run);
    return true;
}

bool SXmlProcessing::Read(ReadContext& context, const char16_t* text, size_t& pos)
{
    if (text[pos] != u'<' || text[pos + 1] != u'?')
        return false;
    size_t p = pos + 2;
    Run name;
    if (!ScanRun<false>(text, p, [](char16_t c) { return IsBlank(c) || c == u'?'; }, name) || AtEnd(text, p))
        return false;
    const bool light = context.Light(this);
    context.Assign(m_name, light, name);
    SXmlPairReader pairs(m_pairs, context, light);
    for (;;) {
        if (text[p] == u'?') {
            if (!ReadCompare(text, p, u"?>"))
                return false;
            pos = p;
            return true;
        }
        Run key, value;
        if (!ScanPair(text, p, key, value))
            return false;
        pairs.Set(key, value);
        SkipBlank(text, p);
        if (AtEnd(text, p))
            return false;
    }
}

template <class Node>
bool SXmlObject::ReadAlone(Node& node, const char16_t* text, size_t& pos)
{
    node.Touch();
    ReadContext context(nullptr);
    return node.Read(context, text, pos);
}

bool SXmlComment::ReadData(const char16_t* text, size_t& pos) { return ReadAlone(*this, text, pos); }
bool SXmlElementTerm::ReadData(const char16_t* text, size_t& pos) { return ReadAlone(*this, text, pos); }
bool SXmlValue::ReadData(const char16_t* text, size_t& pos) { return ReadAlone(*this, text, pos); }
bool SXmlProcessing::ReadData(const char16_t* text, size_t& pos) { return ReadAlone(*this, text, pos); }

bool SXmlElement::ReadData(const char16_t* text, size_t& pos)
{
    Touch();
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
    Run name;
    if (!ScanRun<false>(text, pos, [](char16_t c) { return IsBlank(c) || c == u'/' || c == u'>'; }, name) ||
        name.length == 0 || AtEnd(text, pos))
        return false;
    const bool light = context.Light(this);
    context.Assign(m_name, light, name);

    // The attributes, up to "/>" (an element without content) or ">".
    enum class Tag { Bad, Empty, Open };
    // The document's own pairs refer to its text as well: they become keys of
    // their own before it lets the text go (SXmlData::RemoveAll).
    const bool lightPairs = light || (context.store && this == static_cast<SXmlObject*>(context.document));
    const auto readAttributes = [&]() {
        SXmlPairReader pairs(m_pairs, context, lightPairs);
        for (;;) {
            SkipBlank(text, pos);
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
            Run key, value;
            if (!ScanPair(text, pos, key, value))
                return Tag::Bad;
            pairs.Set(key, value);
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
        SkipBlank(text, pos);
        SXmlObject* node = nullptr;
        ReadKind kind;
        if (!ReadNode(node, this, ancestors + 1, context, text, pos, kind))
            break;
        stack.push_back(node);
        if (kind == ReadKind::Term) {
            ok = static_cast<SXmlElementTerm*>(node)->m_name == m_name.View();
            break;
        }
        if (AtEnd(text, pos))
            break;
    }
    const int count = static_cast<int>(stack.size() - mark);
    if (count > 0) {
        if (!context.store)
            m_heapChildren = true;
        SXmlObject** first = stack.data() + mark;
        if (light && m_children.GetSize() == 0) {
            auto* block = static_cast<SXmlObject**>(
                context.store->Allocate(sizeof(SXmlObject*) * static_cast<size_t>(count), alignof(SXmlObject*)));
            for (int i = 0; i < count; ++i)
                block[i] = first[i];
            m_children.Refer(block, count);
        } else
            m_children.Append(first, count);
        stack.resize(mark);
    }
    return ok;
}

bool SXmlData::ReadData(const char16_t* text)
{
    if (!text) {
        m_pairs.RemoveAll();
        RemoveAll();
        return false;
    }
    // The copy is made first: the text may be one of this document's strings.
    const size_t length = TextLength(text);
    char16_t* kept = SXmlNodeStore::CopyText(text, length);
    m_pairs.RemoveAll();
    RemoveAll();
    NodeStore().AdoptText(kept);
    text = kept;

    size_t pos = 0;
    if (!m_declaration.ReadData(text, pos))
        return false;
    SkipBlank(text, pos);
    ReadContext context(this);
    context.kept = kept;
    context.keptEnd = kept + length;
    while (text[pos] == u'<' && text[pos + 1] == u'?') {
        SXmlObject* node = nullptr;
        ReadKind kind;
        if (!ReadNode(node, this, 1, context, text, pos, kind))
            return false;
        m_processings.Add(static_cast<SXmlProcessing*>(node));
        SkipBlank(text, pos);
    }
    if (!ReadElement(text, pos, 1, 0, context))
        return false;
    m_sourceLength = length;
    return true;
}

bool SXmlData::ReadData(const char* text) { return ReadData(text ? CStringW(text).GetString() : nullptr); }
