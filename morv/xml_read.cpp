// XML reading: the parser over zero-terminated UTF-16 text.
//
// The dialect is compact: a declaration must open the text, only processing
// instructions may stand between it and the root element, references are
// kept as they stand, and text is split into one node per line.
//
// The reader touches each character a bounded number of times: a run is
// scanned once for its stop characters and for a markup start together, the
// keys of a tag are checked for repeats once the tag is read (through a hash
// table sized for them all when they are more than a few), and the children
// of an element are gathered on a stack shared by the whole read and stored
// in one block when the element closes.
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

// The offset of the first character from p on that is a or b or the
// terminator. Blocks of eight characters are compared at a time, and none is
// read across a page boundary: that reads nothing past the terminator's page
// (as in TextLength).
#if defined(__SSE2__)
__attribute__((no_sanitize_address))
#endif
inline size_t FindStop(const char16_t* p, char16_t a, char16_t b)
{
#if defined(__SSE2__)
    const auto at = reinterpret_cast<uintptr_t>(p);
    if ((at & 1) == 0) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i wa = _mm_set1_epi16(static_cast<short>(a));
        const __m128i wb = _mm_set1_epi16(static_cast<short>(b));
        const auto hits = [&](__m128i chars) {
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                _mm_cmpeq_epi16(chars, zero), _mm_or_si128(_mm_cmpeq_epi16(chars, wa), _mm_cmpeq_epi16(chars, wb)))));
        };
        // Mostly the stop is among the first eight characters: they are
        // compared at once where that reads nothing of the next page.
        const __m128i* block;
        unsigned skip;
        if ((at & 4095) <= 4096 - 16) {
            const unsigned mask = hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
            if (mask)
                return __builtin_ctz(mask) / sizeof(char16_t);
            block = reinterpret_cast<const __m128i*>((at + 16) & ~uintptr_t(15));
            skip = 0;
        } else {
            // Bits of the characters before p are masked off in the first block.
            block = reinterpret_cast<const __m128i*>(at & ~uintptr_t(15));
            skip = static_cast<unsigned>(at & 15);
        }
        for (;; ++block, skip = 0) {
            const unsigned mask = (hits(_mm_load_si128(block)) >> skip) << skip;
            if (mask)
                return static_cast<size_t>(reinterpret_cast<const char*>(block) + __builtin_ctz(mask) -
                                           reinterpret_cast<const char*>(p)) /
                       sizeof(char16_t);
        }
    }
#endif
    size_t n = 0;
    while (p[n] && p[n] != a && p[n] != b)
        ++n;
    return n;
}

// key="value" or key='value'; the value as it stands. The key runs up to the
// '=' (trimmed); a markup start in it fails the scan.
bool ScanPair(const char16_t* text, size_t& pos, Run& key, Run& value)
{
    const char16_t* p = text + pos;
    const size_t n = FindStop(p, u'=', u'<');
    pos += n;
    if (n == 0 || p[n] != u'=')
        return false;
    key = Trimmed(p, n);
    ++pos;
    SkipBlank(text, pos);
    const char16_t quote = text[pos];
    if (quote != u'"' && quote != u'\'')
        return false;
    const char16_t* v = text + pos + 1;
    const size_t length = FindStop(v, quote, quote);
    if (!v[length])
        return false;
    value = {v, length};
    pos += length + 2;
    return true;
}

CStringW Str(const Run& run) { return CStringW(run.chars, static_cast<int>(run.length)); }

// A hash of a key. Its characters are read eight bytes at a time, the last
// eight (or for a short key its first and last four) as one word so that no
// byte is read alone; the first and the last word are multiplied apart, so
// that a short key's hash is not one long chain of products.
inline uint32_t KeyHash(const char16_t* key, size_t length)
{
    const char* p = reinterpret_cast<const char*>(key);
    const size_t n = length * sizeof(char16_t);
    uint64_t first = 0, last = 0;
    uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    if (n >= 8) {
        std::memcpy(&first, p, 8);
        std::memcpy(&last, p + n - 8, 8);
        for (size_t at = 8; at + 8 < n; at += 8) {
            uint64_t word;
            std::memcpy(&word, p + at, 8);
            h = (h ^ word) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        first = a;
        last = b;
    } else if (n) {
        uint16_t only;
        std::memcpy(&only, p, 2);
        first = only;
    }
    h ^= (first ^ 0x2545f4914f6cdd1dull) * 0xc4ceb9fe1a85ec53ull;
    h ^= (last ^ 0x6a09e667f3bcc909ull) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
    h *= 0x9fb21c651e98df25ull;
    return static_cast<uint32_t>(h >> 32);
}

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
    // Pairs of the tag being read, and the hashes of their keys and the
    // table that finds repeats among them when they are many.
    std::vector<SXmlStringMap::Ref> pairs;
    std::vector<uint32_t> hashes;
    std::vector<uint64_t> slots;
};

// Attribute or instruction pairs as a tag is read: a repeated key replaces
// the earlier value in its place. The pairs wait in a list as they are read
// and join the map in one step when the reader goes (also when the tag proves
// bad): as runs of the document's characters for a node of the store whose
// map was empty, else as keys of their own. Repeats are settled in that step
// too, by comparing keys while the tag has few pairs and through a table by
// hash sized once for all of them when it has many.
class __attribute__((visibility("hidden"))) SXmlPairReader
{
public:
    using Ref = SXmlStringMap::Ref;

    SXmlPairReader(SXmlStringMap& pairs, SXmlObject::ReadContext& context, bool light)
        : m_pairs(pairs), m_context(context), m_pending(context.pairs), m_base(pairs.GetSize()),
          m_light(light && m_base == 0)
    {
        m_pending.clear();
        context.hashes.clear();
        if (m_base > 0)
            m_keys = &pairs.Keys();
    }
    ~SXmlPairReader()
    {
        MergeRepeats();
        const int n = static_cast<int>(m_pending.size());
        if (n > 0) {
            if (m_light) {
                auto* refs = static_cast<Ref*>(m_context.store->Allocate(sizeof(Ref) * static_cast<size_t>(n), alignof(Ref)));
                if (n <= 8) { // mostly a few: no call
                    for (int i = 0; i < n; ++i)
                        refs[i] = m_pending[static_cast<size_t>(i)];
                } else
                    std::memcpy(static_cast<void*>(refs), m_pending.data(), sizeof(Ref) * static_cast<size_t>(n));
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
        m_pending.push_back({Chars(key), Chars(value), static_cast<int>(key.length), static_cast<int>(value.length)});
        // A tag of many pairs hashes its keys while they are at hand.
        if (m_pending.size() + static_cast<size_t>(m_base) >= kTableFrom) {
            std::vector<uint32_t>& hashes = m_context.hashes;
            if (hashes.size() + 1 == m_pending.size())
                hashes.push_back(KeyHash(key.chars, key.length));
            else
                HashPending();
        }
    }

private:
    static constexpr size_t kTableFrom = 16;

    // Where a pair waiting for a map of runs refers to its characters.
    const char16_t* Chars(const Run& run) { return m_light ? m_context.Keep(run) : run.chars; }

    // Pair `slot` of the map: one it had before the read, or one read since.
    std::u16string_view Key(int slot) const
    {
        if (slot < m_base)
            return (*m_keys)[slot].m_key.View();
        const Ref& ref = m_pending[static_cast<size_t>(slot - m_base)];
        return {ref.key, static_cast<size_t>(ref.keyLength)};
    }
    void SetValue(int slot, const Ref& from)
    {
        if (slot < m_base)
            m_keys->ElementAt(slot).m_value.SetString(from.value, from.valueLength);
        else {
            Ref& ref = m_pending[static_cast<size_t>(slot - m_base)];
            ref.value = from.value;
            ref.valueLength = from.valueLength;
        }
    }
    // The hashes of the pending keys, in the context's list.
    void HashPending()
    {
        std::vector<uint32_t>& hashes = m_context.hashes;
        for (size_t i = hashes.size(); i < m_pending.size(); ++i)
            hashes.push_back(KeyHash(m_pending[i].key, static_cast<size_t>(m_pending[i].keyLength)));
    }
    static bool Same(const Ref& ref, std::u16string_view key)
    {
        if (static_cast<size_t>(ref.keyLength) != key.size())
            return false;
        for (size_t i = 0; i < key.size(); ++i)
            if (ref.key[i] != key[i])
                return false;
        return true;
    }

    // Pairs whose key came before (in the map or earlier in the tag) give
    // their value to that pair and leave the list; the others keep their
    // order.
    void MergeRepeats()
    {
        const size_t n = m_pending.size();
        if (n < 2 && m_base == 0)
            return;
        if (m_base + n < kTableFrom) {
            size_t kept = 0;
            for (size_t i = 0; i < n; ++i) {
                const Ref ref = m_pending[i];
                const std::u16string_view key(ref.key, static_cast<size_t>(ref.keyLength));
                int found = -1;
                for (size_t j = kept; j-- > 0;)
                    if (Same(m_pending[j], key)) {
                        found = m_base + static_cast<int>(j);
                        break;
                    }
                for (int j = m_base - 1; found < 0 && j >= 0; --j)
                    if (Key(j) == key)
                        found = j;
                if (found >= 0)
                    SetValue(found, ref);
                else if (kept++ != i)
                    m_pending[kept - 1] = ref;
            }
            m_pending.resize(kept);
            return;
        }
        MergeByTable();
    }

    // Open addressing over pair numbers, the table at most two thirds full;
    // a slot holds the key's hash and the pair's number + 1 (0: free). The
    // hashes are known beforehand, so that the slots of the pairs a little
    // ahead can be fetched while the current one is looked for.
    void MergeByTable()
    {
        const size_t n = m_pending.size();
        const size_t total = static_cast<size_t>(m_base) + n;
        HashPending();
        const std::vector<uint32_t>& hashes = m_context.hashes;
        size_t size = 32;
        while (size * 2 < total * 3)
            size *= 2;
        std::vector<uint64_t>& slots = m_context.slots;
        slots.assign(size, 0);
        const size_t mask = size - 1;
        const auto slotOf = [](uint32_t hash, size_t pair) { return uint64_t(hash) << 32 | (pair + 1); };
        for (int j = 0; j < m_base; ++j) {
            const std::u16string_view key = Key(j);
            const uint32_t hash = KeyHash(key.data(), key.size());
            size_t at = hash & mask;
            while (slots[at])
                at = (at + 1) & mask;
            slots[at] = slotOf(hash, static_cast<size_t>(j));
        }
        constexpr size_t kAhead = 8;
        size_t kept = 0;
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                __builtin_prefetch(&slots[hashes[i + kAhead] & mask]);
            const uint32_t hash = hashes[i];
            const Ref ref = m_pending[i];
            const std::u16string_view key(ref.key, static_cast<size_t>(ref.keyLength));
            size_t at = hash & mask;
            int found = -1;
            for (; slots[at]; at = (at + 1) & mask) {
                if (static_cast<uint32_t>(slots[at] >> 32) != hash)
                    continue;
                const int pair = static_cast<int>(static_cast<uint32_t>(slots[at]) - 1);
                if (Key(pair) == key) {
                    found = pair;
                    break;
                }
            }
            if (found >= 0)
                SetValue(found, ref);
            else {
                slots[at] = slotOf(hash, static_cast<size_t>(m_base) + kept);
                m_pending[kept++] = ref;
            }
        }
        m_pending.resize(kept);
    }

    SXmlStringMap& m_pairs;
    SXmlObject::ReadContext& m_context;
    std::vector<Ref>& m_pending;
    SArray<SXmlStringKey>* m_keys = nullptr;
    const int m_base;
    const bool m_light;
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
