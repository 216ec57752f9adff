// The XML document model, its reader and its writer.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "morv/xml.h"
#include "platform/core/exceptions.h"

namespace {

std::u16string S(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

SXmlElement* Child(SXmlElement& e, int i) { return dynamic_cast<SXmlElement*>(e[i]); }

const char16_t kDecl[] = u"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";

// ---------------------------------------------------------------------------
// Model

TEST(XmlModel, NewDocumentAndNumbering)
{
    SXmlData doc;
    EXPECT_EQ(S(doc.GetVersion()), u"1.0");
    EXPECT_EQ(S(doc.GetEncoding()), u"utf-8");
    EXPECT_TRUE(doc.GetName().IsEmpty());
    EXPECT_EQ(doc.GetSize(), 0);
    EXPECT_TRUE(doc.IsKindOf(RUNTIME_CLASS(SXmlElement)));
    EXPECT_EQ(doc.GetObjectID(), 0xFFFFFFFFu);

    SXmlElement* a = doc.AddElement(u"a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(doc.GetChildCount(), 2);
    EXPECT_EQ(doc[0], a);
    EXPECT_EQ(a->GetObjectID(), 0u);
    EXPECT_TRUE(doc[1]->IsKindOf(RUNTIME_CLASS(SXmlElementTerm)));
    EXPECT_EQ(doc[1]->GetObjectID(), 1u);

    SXmlElement* b = doc.AddElement(u"b");
    EXPECT_EQ(doc[1], b);
    EXPECT_EQ(b->GetObjectID(), 2u);
    EXPECT_EQ(doc.GetSize(), 2);
    EXPECT_EQ(a->GetIndentSize(), 1);
    EXPECT_EQ(a->GetXmlData(), &doc);

    // Finding by number, the end tag included.
    EXPECT_EQ(doc[static_cast<DWORD>(1)], doc[2]);
    SXmlElement* c = b->AddElement(u"c");
    EXPECT_EQ(doc[c->GetObjectID()], c);
    EXPECT_EQ(doc[static_cast<DWORD>(999)], nullptr);

    // RemoveAll keeps the declaration and the root, restarts the numbering.
    doc.Attribute(u"id") = u"7";
    doc.RemoveAll();
    EXPECT_EQ(doc.GetChildCount(), 0);
    EXPECT_EQ(S(doc.GetVersion()), u"1.0");
    CStringW id;
    EXPECT_TRUE(doc.Attribute(u"id", id));
    EXPECT_EQ(doc.AddElement(u"x")->GetObjectID(), 0u);
}

TEST(XmlModel, RefusedInputChangesNothing)
{
    SXmlComment comment(u"a--b");
    EXPECT_EQ(S(CStringW(comment)), u"a--b");
    EXPECT_TRUE(comment.SetComment(u"ok"));
    EXPECT_FALSE(comment.SetComment(u"a--b"));
    EXPECT_EQ(S(CStringW(comment)), u"ok");

    SXmlValue value;
    EXPECT_FALSE(value.SetValue(u"a<b"));
    EXPECT_FALSE(value.SetValue(u"x]]>y", true));
    EXPECT_TRUE(value.IsCData());
    EXPECT_TRUE(value.SetValue(u"x", true));
    EXPECT_TRUE(value.SetValue(static_cast<const char16_t*>(nullptr), true));
    EXPECT_TRUE(value.GetValue().IsEmpty());

    struct NameCase { const char16_t* name; const char16_t* separators; bool valid; };
    for (const NameCase& c : {NameCase{u"a:b", nullptr, false}, NameCase{u"a:b", u":", true}, NameCase{u"a b", u":", false},
                              NameCase{u"", nullptr, true}, NameCase{nullptr, nullptr, true}, NameCase{u"a=b", u":", false},
                              NameCase{u"日本", nullptr, true}})
        EXPECT_EQ(SXmlObject::IsValidName(c.name, c.separators), c.valid) << (c.name ? S(CStringW(c.name)).size() : 0);

    SXmlElement bad(u"a<b");
    EXPECT_TRUE(bad.GetName().IsEmpty());
    EXPECT_FALSE(bad.SetName(u"x y"));

    SXmlData doc(u"r", u"1.0", u"utf-8");
    doc.AddElement(u"a");
    EXPECT_THROW(doc.RemoveAt(2), CInvalidArgException);
    EXPECT_EQ(doc.GetChildCount(), 2);
    EXPECT_FALSE(doc.AddObject(nullptr, true));
}

TEST(XmlModel, LookUps)
{
    SXmlData doc(u"r", u"1.0", u"utf-8");
    SXmlElement* i1 = doc.AddElement(u"item");
    i1->Attribute(u"id") = u"1";
    doc.AddElement(u"item"); // no id
    SXmlElement* i2 = doc.AddElement(u"item");
    i2->Attribute(u"id") = u"2";
    EXPECT_EQ(doc.Element(u"item", u"id", u"2"), i2);
    EXPECT_EQ(doc.Element(u"item", u"id"), i1);
    EXPECT_EQ(doc.Element(u"item", u"name"), nullptr);

    // Pre-order walk: x, the x inside it, then the x under y.
    SXmlData tree(u"t", u"1.0", u"utf-8");
    SXmlElement* x = tree.AddElement(u"x");
    SXmlElement* xx = x->AddElement(u"x");
    SXmlElement* y = tree.AddElement(u"y");
    SXmlElement* yx = y->AddElement(u"x");
    SPArray<SXmlElement> list;
    EXPECT_EQ(tree.ElementList(list, u"x", true), 3);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[0], x);
    EXPECT_EQ(list[1], xx);
    EXPECT_EQ(list[2], yx);
    EXPECT_EQ(tree.ElementList(list, u"x", false), 1);
    EXPECT_EQ(list.GetSize(), 4);

    // Instructions are looked up in the element, then up the parent chain.
    SXmlProcessing* pi = tree.AddProcessing(u"style");
    pi->Instruction(u"href") = u"a.css";
    EXPECT_EQ(yx->Processing(u"style", u"href", u"a.css"), pi);
    EXPECT_EQ(yx->Processing(u"style", u"href", u"b.css"), nullptr);

    // Text children join with line feeds.
    SXmlElement* v = tree.AddElement(u"v");
    CStringW text = u"old";
    EXPECT_FALSE(v->GetValue(text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(v->AddValue(u"one\r\n\r\n  two  ", false));
    ASSERT_EQ(v->GetSize(), 2);
    EXPECT_TRUE(v->GetValue(text));
    EXPECT_EQ(S(text), u"one\ntwo");

    // Numeric attributes: leading digits, refused when empty.
    SXmlElement* n = tree.AddElement(u"n");
    n->Attribute(u"a") = u"12ab";
    n->Attribute(u"e") = u"";
    n->Attribute(u"d") = u"2.5e1x";
    int i = -1;
    double d = -1;
    EXPECT_TRUE(n->Attribute(u"a", i));
    EXPECT_EQ(i, 12);
    i = -1;
    EXPECT_FALSE(n->Attribute(u"e", i));
    EXPECT_EQ(i, -1);
    EXPECT_TRUE(n->Attribute(u"d", d));
    EXPECT_EQ(d, 25.0);
}

// ---------------------------------------------------------------------------
// Reading

TEST(XmlRead, AcceptsAndRefuses)
{
    struct Case { const char16_t* text; bool ok; };
    const Case cases[] = {
        {u"<a/>", false},
        {u" <?xml version=\"1.0\"?><a/>", false},
        {u"\uFEFF<?xml version=\"1.0\"?><a/>", false},
        {u"<?xml version=\"1.0\"?><a/>", true},
        {u"<?xml version=\"1.0\"?>\n<?style a='1'?>\n<a/>", true},
        {u"<?xml version=\"1.0\"?><!-- c --><a/>", false},
        {u"<?xml version=\"1.0\"?><!DOCTYPE a><a/>", false},
        {u"<?xml version=\"1.0\"?><a><!FOO></a>", false},
        {u"<?xml version=\"1.0\"?><a b='1' c=\"2\"/>", true},
        {u"<?xml version=\"1.0\"?><a b=1/>", false},
        {u"<?xml version=\"1.0\"?><a b>", false},
        {u"<?xml version=\"1.0\"?><a b='1>", false},
        {u"<?xml version=\"1.0\"?><a><b></a>", false},
        {u"<?xml version=\"1.0\"?><a><!-- a -- b --></a>", false},
        {u"<?xml version=\"1.0\"?><a><![CDATA[x</a>", false},
        {u"<?xml version=\"1.0\"?><a>text", false},
        {u"<?xml version=\"1.0\"?><a></a> trailing <junk", true},
        {u"<?xml version=\"1.0\"?><>", false},
        {u"<?xml version=\"1.0\"?><a></ >", false},
        {u"<?xml", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        SXmlData doc;
        EXPECT_EQ(doc.ReadData(c.text), c.ok) << std::string(CStringA(c.text).GetString());
        if (!c.ok) {
            EXPECT_TRUE(doc.GetSource().IsEmpty());
        }
    }
    SXmlData doc;
    EXPECT_FALSE(doc.ReadData(static_cast<const char16_t*>(nullptr)));
}

// The reader of one key="value" pair, as node classes use it.
struct PairReader : SXmlObject {
    using SXmlObject::ReadKeyValue;
};

// A key="value" pair: the key up to '=' without blanks at its ends, the value
// as it stands between its quotes; where the scan stops when it fails.
TEST(XmlRead, KeyValuePairs)
{
    struct Case {
        const char16_t* text;
        bool ok;
        const char16_t* key;
        const char16_t* value;
        size_t pos; // after the read
    };
    const Case cases[] = {
        {u"a=\"1\" b", true, u"a", u"1", 5},
        {u"key='it''s'", true, u"key", u"it", 8},
        {u"a b = 'x y' ", true, u"a b", u"x y", 11},
        {u"a=''", true, u"a", u"", 4},
        {u"a='say \"hi\"'", true, u"a", u"say \"hi\"", 12},
        {u"a='x>y/z<w'", true, u"a", u"x>y/z<w", 11},
        {u"a_rather_long_key_of_many_blocks = \"and a value of more than eight characters\"", true,
         u"a_rather_long_key_of_many_blocks", u"and a value of more than eight characters", 78},
        {u"=\"1\"", false, nullptr, nullptr, 0},
        {u"", false, nullptr, nullptr, 0},
        {u"abc", false, nullptr, nullptr, 3},          // no '='
        {u"ab<c='1'", false, nullptr, nullptr, 2},     // markup in the key
        {u"<a='1'", false, nullptr, nullptr, 0},
        {u"a=1", false, nullptr, nullptr, 2},          // no quote
        {u"a='1", false, nullptr, nullptr, 2},         // no closing quote
        {u"a=\"1'", false, nullptr, nullptr, 2},
    };
    for (const Case& c : cases) {
        // Each case also at an odd character offset in its buffer, so that
        // its blocks of characters fall differently.
        for (const std::u16string& lead : {std::u16string(), std::u16string(u"#"), std::u16string(u"###")}) {
            const std::u16string text = lead + c.text;
            size_t pos = lead.size();
            CStringW key, value;
            const bool ok = PairReader::ReadKeyValue(text.c_str(), pos, key, value);
            ASSERT_EQ(ok, c.ok) << S(CStringW(c.text)).size() << ' ' << CStringW(c.text).ToUtf8();
            EXPECT_EQ(pos - lead.size(), c.pos) << CStringW(c.text).ToUtf8();
            if (c.ok) {
                EXPECT_EQ(S(key), c.key);
                EXPECT_EQ(S(value), c.value);
            }
        }
    }
}

// A text that ends right before an unreadable page: the reader reads
// nothing past its terminator, wherever the text stands against the page.
TEST(XmlRead, ReadsNothingPastTheEndOfTheText)
{
    const long page = sysconf(_SC_PAGESIZE);
    ASSERT_GT(page, 0);
    void* mapped = mmap(nullptr, static_cast<size_t>(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(mapped) + page, static_cast<size_t>(page), PROT_NONE), 0);
    auto* pageEnd = reinterpret_cast<char16_t*>(static_cast<char*>(mapped) + page);

    const std::u16string texts[] = {u"<e a='1' bb=\"22\" ccc='333'/>", u"<e a='1' bb=\"22\" ccc='333'",
                                    u"<e a='1' bb=\"22\" ccc", u"<e a='1' bb=\"22\" ccc='33", u"<e k='v'/>"};
    for (const std::u16string& t : texts)
        for (size_t gap = 0; gap < 8; ++gap) {
            // The terminator `gap` characters before the page's end.
            char16_t* at = pageEnd - 1 - gap - t.size();
            std::copy(t.begin(), t.end(), at);
            std::fill(at + t.size(), pageEnd, u'\0');
            SXmlElement e;
            size_t pos = 0;
            EXPECT_EQ(e.ReadData(at, pos), t.back() == u'>') << gap;
            size_t kv = 3;
            CStringW key, value;
            EXPECT_TRUE(PairReader::ReadKeyValue(at, kv, key, value));
        }
    munmap(mapped, static_cast<size_t>(2 * page));
}

TEST(XmlRead, NodesPositionsAndNumbers)
{
    const char16_t text[] = u"<?xml version=\"1.0\" encoding=\"utf-8\"?><r><a/>t</r>";
    SXmlData doc;
    ASSERT_TRUE(doc.ReadData(text));
    EXPECT_EQ(S(doc.GetName()), u"r");
    ASSERT_EQ(doc.GetChildCount(), 3);
    SXmlElement* a = Child(doc, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetObjectID(), 0u);
    const std::u16string whole(text);
    EXPECT_EQ(a->GetBeginPos(), whole.find(u"<a/>"));
    EXPECT_EQ(a->GetEndPos(), whole.find(u"<a/>") + 4);
    auto* t = dynamic_cast<SXmlValue*>(doc[1]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(S(t->GetValue()), u"t");
    EXPECT_EQ(t->GetObjectID(), 1u);
    EXPECT_EQ(doc[2]->GetObjectID(), 2u);
    EXPECT_EQ(S(doc.GetSource()), whole);
    EXPECT_EQ(a->GetParent(), &doc);

    // A new document keeps its default encoding, a reused one its previous.
    SXmlData plain;
    ASSERT_TRUE(plain.ReadData(u"<?xml version=\"1.0\"?><a/>"));
    EXPECT_EQ(S(plain.GetEncoding()), u"utf-8");
    EXPECT_EQ(plain.GetChildCount(), 0);
    ASSERT_TRUE(plain.ReadData(u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>"));
    ASSERT_TRUE(plain.ReadData(u"<?xml version=\"1.1\"?><a/>"));
    EXPECT_EQ(S(plain.GetEncoding()), u"Shift_JIS");

    SXmlData empty;
    ASSERT_TRUE(empty.ReadData(u"<?xml version=\"1.0\"?><a></a>"));
    EXPECT_EQ(empty.GetChildCount(), 1);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(XmlRead, TextIsKeptAsItStood)
{
    SXmlData doc;
    ASSERT_TRUE(doc.ReadData(u"<?xml version=\"1.0\"?>\r\n<r a='x\"<>'>\r\n  first line\r\n    second &amp; y\r\n"
                             u"<![CDATA[ <raw> ]]><!--c--></r>"));
    ASSERT_EQ(doc.GetChildCount(), 5);
    EXPECT_EQ(S(dynamic_cast<SXmlValue*>(doc[0])->GetValue()), u"first line");
    EXPECT_EQ(S(dynamic_cast<SXmlValue*>(doc[1])->GetValue()), u"second &amp; y");
    auto* cdata = dynamic_cast<SXmlValue*>(doc[2]);
    EXPECT_TRUE(cdata->IsCData());
    EXPECT_EQ(S(cdata->GetValue()), u" <raw> ");
    EXPECT_EQ(S(CStringW(*dynamic_cast<SXmlComment*>(doc[3]))), u"c");
    CStringW a;
    EXPECT_TRUE(doc.Attribute(u"a", a));
    EXPECT_EQ(S(a), u"x\"<>");

    // CR LF reads exactly like LF.
    SXmlData lf;
    ASSERT_TRUE(lf.ReadData(u"<?xml version=\"1.0\"?>\n<r a='x\"<>'>\n  first line\n    second &amp; y\n"
                            u"<![CDATA[ <raw> ]]><!--c--></r>"));
    EXPECT_EQ(S(CStringW(lf)), S(CStringW(doc)));
}

TEST(XmlRead, FailedReadKeepsWhatWasComplete)
{
    SXmlData doc;
    ASSERT_FALSE(doc.ReadData(u"<?xml version=\"1.0\"?><r><a/><b><c/></x></r>"));
    EXPECT_EQ(S(doc.GetName()), u"r");
    ASSERT_EQ(doc.GetChildCount(), 1);
    EXPECT_EQ(S(Child(doc, 0)->GetName()), u"a");
}

TEST(XmlRead, DeepNestingIsRefusedNotOverflowed)
{
    std::u16string text = u"<?xml version=\"1.0\"?>";
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        text += u"<a>";
    SXmlData doc;
    EXPECT_FALSE(doc.ReadData(text.c_str()));

    std::u16string ok = u"<?xml version=\"1.0\"?>";
    for (int i = 0; i < 500; ++i)
        ok += u"<a>";
    for (int i = 0; i < 500; ++i)
        ok += u"</a>";
    EXPECT_TRUE(doc.ReadData(ok.c_str()));
}

// ---------------------------------------------------------------------------
// Writing

TEST(XmlWrite, ExactText)
{
    SXmlData empty(u"r", u"1.0", u"utf-8");
    EXPECT_EQ(S(CStringW(empty)), std::u16string(kDecl) + u"<r />\n");

    SXmlData doc(u"r", u"1.0", u"utf-8");
    doc.Attribute(u"id") = u"7";
    doc.AddElement(u"a");
    doc.AddValue(u"x y", false);
    EXPECT_EQ(S(CStringW(doc)), std::u16string(kDecl) + u"<r id=\"7\">\n\t<a />\n\tx&#x20;y\n</r>\n");
    CStringW written;
    ASSERT_TRUE(doc.WriteData(written));
    EXPECT_EQ(S(written), S(CStringW(doc)));

    // Comments two levels down, CDATA raw, renamed elements, instructions.
    SXmlData deep(u"r", u"1.0", u"utf-8");
    SXmlElement* a = deep.AddElement(u"a");
    a->AddComment(u"note");
    a->AddValue(u" <raw> ", true);
    a->SetName(u"renamed");
    deep.AddProcessing(u"p")->Instruction(u"k") = u"v";
    EXPECT_EQ(S(CStringW(deep)), std::u16string(kDecl) +
                                     u"<r>\n\t<renamed>\n\t\t<!--note-->\n\t\t<![CDATA[<raw>]]>\n\t</a>\n\t<?p k=\"v\" ?>\n</r>\n");

    SXmlData prolog;
    ASSERT_TRUE(prolog.ReadData(u"<?xml version=\"1.0\"?><?a x='1'?><?b?><r/>"));
    EXPECT_EQ(S(CStringW(prolog)),
              u"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n\t<?a x=\"1\" ?>\n\t<?b ?>\n<r />\n");

    // A child attached without an end tag: opening tag, no closing tag.
    SXmlData open(u"r", u"1.0", u"utf-8");
    open.AddObject(new SXmlElement(u"c"), false);
    EXPECT_EQ(S(CStringW(open)), std::u16string(kDecl) + u"<r>\n\t<c />\n");
}

TEST(XmlWrite, Escapes)
{
    struct Case { const char16_t* value; const char16_t* written; };
    for (const Case& c : {Case{u"a&amp;b", u"a&amp;b"}, Case{u"a&b", u"a&amp;b"}, Case{u"a&AMP;b", u"a&amp;AMP;b"},
                          Case{u"a&#38;b", u"a&amp;#38;b"}, Case{u"<\"'>", u"&lt;&quot;&apos;&gt;"},
                          Case{u"tab\there", u"tab\there"}, Case{u"&lt", u"&amp;lt"}}) {
        SXmlData doc(u"r", u"1.0", u"utf-8");
        SXmlValue* v = new SXmlValue(c.value, false);
        doc.AddObject(v, true);
        CStringW line;
        v->WriteData(line);
        EXPECT_EQ(S(line), u"\t" + std::u16string(c.written) + u"\n");
    }
}

TEST(XmlWrite, ReadNodesAndAddedNodesLiveAndGoTogether)
{
    // Nodes the reader made and nodes added later are removed, replaced and
    // read over in any mix; the text always reflects the tree.
    const std::u16string text = std::u16string(kDecl) + u"<r>\n\t<a k=\"1\" />\n\t<b>\n\t\tx\n\t</b>\n</r>\n";
    auto* doc = new SXmlData;
    ASSERT_TRUE(doc->ReadData(text.c_str()));
    EXPECT_EQ(S(CStringW(*doc)), text);
    doc->RemoveAt(0);
    SXmlElement* c = doc->AddElement(u"c");
    c->AddValue(u"y", false);
    EXPECT_EQ(S(CStringW(*doc)), std::u16string(kDecl) + u"<r>\n\t<b>\n\t\tx\n\t</b>\n\t<c>\n\t\ty\n\t</c>\n</r>\n");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(doc->ReadData(text.c_str()));
        Child(*doc, 1)->AddElement(u"d");
    }
    EXPECT_EQ(S(CStringW(*doc)), std::u16string(kDecl) +
                                     u"<r>\n\t<a k=\"1\" />\n\t<b>\n\t\tx\n\t\t<d />\n\t</b>\n</r>\n");

    // A subtree written over a string of its own.
    SXmlElement* b = Child(*doc, 1);
    b->Attribute(u"self") = u"v";
    b->WriteData(b->Attribute(u"self").m_value);
    EXPECT_EQ(S(b->Attribute(u"self").GetValue()), u"\t<b self=\"v\">\n\t\tx\n\t\t<d />\n\t</b>\n");
    delete doc;
}

TEST(XmlWrite, WhatIsWrittenReadsBack)
{
    // Values and comments that the plain form could not read back.
    SXmlData doc(u"r", u"1.0", u"utf-8");
    doc.Attribute(u"q") = u"say \"hi\"";
    doc.Attribute(u"both") = u"it's \"x\"";
    doc.AddObject(new SXmlComment(u"a--b-"), true);
    doc.AddObject(new SXmlValue(u"x]]>y", true), true);
    doc.AddValue(u"plain & <text>", false);
    const CStringW text(doc);
    SXmlData back;
    ASSERT_TRUE(back.ReadData(text.GetString())) << std::string(CStringA(text).GetString());
    CStringW q;
    EXPECT_TRUE(back.Attribute(u"q", q));
    EXPECT_EQ(S(q), u"say \"hi\"");
    EXPECT_EQ(back.GetChildCount(), 5); // comment, two CDATA sections, text, end tag
}

} // namespace
