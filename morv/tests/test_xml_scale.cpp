// The XML reader and writer on large shapes: deep nesting and tags with very
// many attributes. Writing is shown linear by the bytes it asks the heap for:
// a writer that copied each subtree into its parent would ask for hundreds of
// times the text it produced at this depth.
#include <gtest/gtest.h>


#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "morv/xml.h"

#if defined(__SANITIZE_ADDRESS__)
#define KIV_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define KIV_COUNT_HEAP 0
#endif
#endif
#ifndef KIV_COUNT_HEAP
#define KIV_COUNT_HEAP 1
#endif

#if KIV_COUNT_HEAP
// Bytes requested from malloc and realloc while counting is on. The C
// library's own entry points do the work.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_requested{0};
std::atomic<size_t> g_blocks{0};
} // namespace

extern "C" void* malloc(size_t n)
{
    if (g_counting.load(std::memory_order_relaxed)) {
        g_requested.fetch_add(n, std::memory_order_relaxed);
        g_blocks.fetch_add(1, std::memory_order_relaxed);
    }
    return __libc_malloc(n);
}

extern "C" void* realloc(void* p, size_t n)
{
    if (g_counting.load(std::memory_order_relaxed)) {
        g_requested.fetch_add(n, std::memory_order_relaxed);
        g_blocks.fetch_add(1, std::memory_order_relaxed);
    }
    return __libc_realloc(p, n);
}
#endif

namespace {

std::u16string S(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

std::u16string Number(int i)
{
    const std::string n = std::to_string(i);
    return std::u16string(n.begin(), n.end());
}

// A chain of elements `depth` deep, a text at the bottom.
std::u16string Nested(int depth)
{
    std::u16string text = u"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    for (int i = 0; i < depth; ++i)
        text += std::u16string(static_cast<size_t>(i), u'\t') + u"<e n=\"" + Number(i) + u"\">\n";
    text += std::u16string(static_cast<size_t>(depth), u'\t') + u"bottom\n";
    for (int i = depth - 1; i >= 0; --i)
        text += std::u16string(static_cast<size_t>(i), u'\t') + u"</e>\n";
    return text;
}

TEST(XmlScale, DeepDocumentReadsAndWritesBackExactly)
{
    const int depth = SXmlData::kMaxDepth - 1;
    const std::u16string text = Nested(depth);
    SXmlData doc;
    ASSERT_TRUE(doc.ReadData(text.c_str()));

    // The innermost element knows its depth; numbering is in document order.
    SXmlElement* e = &doc;
    for (int i = 1; i < depth; ++i) {
        e = dynamic_cast<SXmlElement*>((*e)[0]);
        ASSERT_NE(e, nullptr);
    }
    EXPECT_EQ(e->GetIndentSize(), depth - 1);
    EXPECT_EQ(e->GetObjectID(), static_cast<DWORD>(depth - 2));
    CStringW n;
    ASSERT_TRUE(e->Attribute(u"n", n));
    EXPECT_EQ(S(n), Number(depth - 1));

#if KIV_COUNT_HEAP
    g_requested = 0;
    g_counting = true;
#endif
    CStringW written;
    ASSERT_TRUE(doc.WriteData(written));
#if KIV_COUNT_HEAP
    g_counting = false;
    const size_t produced = static_cast<size_t>(written.GetLength()) * sizeof(char16_t);
    EXPECT_GE(g_requested.load(), produced);  // the count sees the text's own block
    EXPECT_LE(g_requested.load(), 2 * produced + 4096) << "bytes asked of the heap for " << produced << " written";
#endif
    EXPECT_EQ(S(written), text);

    // A subtree alone is written at its own indentation.
    CStringW inner;
    ASSERT_TRUE(e->WriteData(inner));
    const std::u16string tabs(static_cast<size_t>(depth - 1), u'\t');
    EXPECT_EQ(S(inner), tabs + u"<e n=\"" + Number(depth - 1) + u"\">\n" + tabs + u"\tbottom\n" + tabs + u"</e>\n");

    // One level more is refused.
    EXPECT_FALSE(doc.ReadData(Nested(SXmlData::kMaxDepth + 1).c_str()));
}

TEST(XmlScale, ManyAttributesKeepOrderAndRepeatsReplaceInPlace)
{
    // 20,000 distinct keys, then every hundredth key again with a new value.
    const int count = 20000;
    std::u16string text = u"<?xml version=\"1.0\"?>\n<r";
    for (int i = 0; i < count; ++i)
        text += u" a" + Number(i) + u"=\"" + Number(i) + u"\"";
    for (int i = 0; i < count; i += 100)
        text += u" a" + Number(i) + u"='again" + Number(i) + u"'";
    text += u"><c k='1' k='2' j='3'/></r>";

    SXmlData doc;
    ASSERT_TRUE(doc.ReadData(text.c_str()));
    const SXmlStringMap& pairs = doc.GetPairs();
    ASSERT_EQ(pairs.GetSize(), count);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(S(pairs[i].GetKey()), u"a" + Number(i));
        ASSERT_EQ(S(pairs[i].GetValue()), (i % 100 == 0 ? u"again" : u"") + Number(i)) << i;
    }
    CStringW value;
    EXPECT_TRUE(doc.Attribute(u"a19999", value));
    EXPECT_FALSE(doc.Attribute(u"a20000", value));

    // A small tag takes the other path to the same rule.
    auto* c = dynamic_cast<SXmlElement*>(doc[0]);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetPairs().GetSize(), 2);
    EXPECT_EQ(S(c->GetPairs()[0].GetKey()), u"k");
    EXPECT_EQ(S(c->GetPairs()[0].GetValue()), u"2");
    EXPECT_EQ(S(c->GetPairs()[1].GetKey()), u"j");

    // Processing instructions follow the same rule.
    SXmlData prolog;
    std::u16string pi = u"<?xml version=\"1.0\"?><?p";
    for (int i = 0; i < 40; ++i)
        pi += u" k" + Number(i % 20) + u"='" + Number(i) + u"'";
    pi += u"?><r/>";
    ASSERT_TRUE(prolog.ReadData(pi.c_str()));
    ASSERT_EQ(prolog.GetProcessingCount(), 1);
    const SXmlStringMap& instructions = prolog.GetProcessing(0)->GetPairs();
    ASSERT_EQ(instructions.GetSize(), 20);
    EXPECT_EQ(S(instructions[5].GetValue()), u"25");
}

#if KIV_COUNT_HEAP
// The repeats of an element's keys are looked for in one table, not in a
// block of the heap for every key: reading the element asks the heap for a
// few blocks, however many attributes it has.
TEST(XmlScale, ManyAttributesTakeFewHeapBlocks)
{
    for (int count : {1000, 20000}) {
        std::u16string text = u"<?xml version=\"1.0\"?>\n<r><c";
        for (int i = 0; i < count; ++i)
            text += u" a" + Number(i) + u"=\"" + Number(i) + u"\"";
        text += u"/></r>";
        SXmlData doc;
        g_blocks = 0;
        g_counting = true;
        const bool read = doc.ReadData(text.c_str());
        g_counting = false;
        ASSERT_TRUE(read);
        auto* c = dynamic_cast<SXmlElement*>(doc[0]);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->GetPairs().GetSize(), count);
        EXPECT_LT(g_blocks.load(), 200u) << count;
    }
}
#endif

// Keys of several lengths (one character, a few, more than eight).
std::u16string KeyName(int j)
{
    if (j < 26)
        return std::u16string(1, static_cast<char16_t>(u'a' + j));
    return (j % 2 ? u"k" : u"a_longer_key_name_") + Number(j);
}

using PairList = std::vector<std::pair<std::u16string, std::u16string>>;

PairList List(const SXmlStringMap& map)
{
    PairList list;
    for (int i = 0; i < map.GetSize(); ++i)
        list.emplace_back(S(map[i].GetKey()), S(map[i].GetValue()));
    return list;
}

// The rule for repeated keys, written plainly: the pairs a map held stay
// first; a key read again keeps its first place and takes the value it was
// given last.
PairList Expected(PairList pairs, const PairList& read)
{
    for (const auto& [key, value] : read) {
        auto it = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
        if (it == pairs.end())
            pairs.emplace_back(key, value);
        else
            it->second = value;
    }
    return pairs;
}

std::u16string Attributes(const PairList& read)
{
    std::u16string text;
    for (const auto& [key, value] : read)
        text += u" " + key + u"='" + value + u"'";
    return text;
}

// Tags of few and of many pairs, with repeats near and far, read by every
// reader of pairs: the document's own element, an element of the document, an
// instruction, and an element that held pairs already.
TEST(XmlScale, RepeatedKeysKeepTheirFirstPlaceAndLastValue)
{
    struct Shape {
        const char* name;
        int count;
        int (*key)(int i, int count);
    };
    const Shape shapes[] = {
        {"distinct", 17, [](int i, int) { return i; }},
        {"one key", 40, [](int, int) { return 3; }},
        {"two rounds of few", 14, [](int i, int n) { return i % (n / 2); }},
        {"two rounds across the table's threshold", 30, [](int i, int n) { return i % (n / 2); }},
        {"repeat at the threshold", 17, [](int i, int) { return i == 16 ? 0 : i; }},
        {"first key again at the end", 3001, [](int i, int n) { return i == n - 1 ? 0 : i; }},
        {"scattered", 3000, [](int i, int) { return (i * 7919) % 1000; }},
        {"late repeats of early keys", 2000, [](int i, int) { return i < 1500 ? i : (i - 1500) * 3; }},
    };
    const PairList bases[] = {
        {},
        {{u"b", u"x"}, {u"k27", u"y"}},
        [] {
            PairList many;
            for (int j = 20; j < 60; ++j)
                many.emplace_back(KeyName(j), u"base" + Number(j));
            return many;
        }(),
    };
    for (const Shape& shape : shapes) {
        PairList read;
        for (int i = 0; i < shape.count; ++i)
            read.emplace_back(KeyName(shape.key(i, shape.count)), u"v" + Number(i));
        const std::u16string attributes = Attributes(read);
        SCOPED_TRACE(shape.name);

        const std::u16string text = u"<?xml version=\"1.0\"?><?p" + attributes + u"?><r" + attributes + u"><c" +
                                    attributes + u"/></r>";
        SXmlData doc;
        ASSERT_TRUE(doc.ReadData(text.c_str()));
        const PairList expected = Expected({}, read);
        EXPECT_EQ(List(doc.GetPairs()), expected);
        ASSERT_EQ(doc.GetProcessingCount(), 1);
        EXPECT_EQ(List(doc.GetProcessing(0)->GetPairs()), expected);
        auto* c = dynamic_cast<SXmlElement*>(doc[0]);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(List(c->GetPairs()), expected);

        for (const PairList& base : bases) {
            SXmlElement e;
            for (const auto& [key, value] : base)
                e.Attribute(key.c_str()) = value.c_str();
            const std::u16string tag = u"<e" + attributes + u"/>";
            size_t pos = 0;
            ASSERT_TRUE(e.ReadData(tag.c_str(), pos));
            EXPECT_EQ(List(e.GetPairs()), Expected(base, read)) << base.size() << " pairs before";
        }
    }
}

TEST(XmlScale, AttributesOfABrokenTagStayReadUpToTheFault)
{
    // The root keeps the pairs read before the fault, as it keeps children.
    std::u16string text = u"<?xml version=\"1.0\"?><r";
    for (int i = 0; i < 30; ++i)
        text += u" a" + Number(i % 25) + u"='" + Number(i) + u"'";
    text += u" broken></r>";
    SXmlData doc;
    EXPECT_FALSE(doc.ReadData(text.c_str()));
    ASSERT_EQ(doc.GetPairs().GetSize(), 25);
    EXPECT_EQ(S(doc.GetPairs()[0].GetValue()), u"25");
    EXPECT_EQ(S(doc.GetPairs()[24].GetValue()), u"24");
}

} // namespace
