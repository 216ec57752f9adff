// Read documents keep their text once and their nodes refer to it: nodes
// changed after reading, strings and pairs asked for after the text is gone,
// reads from a document's own strings and texts of every length and place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morv/xml.h"

namespace {

std::u16string S(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

SXmlElement* Child(SXmlElement& e, int i) { return dynamic_cast<SXmlElement*>(e[i]); }

const std::u16string kDecl = u"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";

const std::u16string kText = kDecl + u"\t<?style href=\"a.css\" ?>\n<r id=\"1\">\n"
                                     u"\t<a k=\"1\" j=\"2\">\n\t\tone\n\t\ttwo\n\t\t<!--note-->\n\t</a>\n"
                                     u"\t<b />\n\t<![CDATA[raw]]>\n</r>\n";

TEST(XmlKept, ReadNodesLookedUp)
{
    SXmlData doc;
    ASSERT_TRUE(doc.ReadData(kText.c_str()));
    SXmlElement* a = doc.Element(u"a", u"j", u"2");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(doc.Element(u"a", u"j", u"3"), nullptr);
    EXPECT_EQ(doc.Element("a", "k"), a);
    CStringW text;
    EXPECT_TRUE(a->GetValue(text));
    EXPECT_EQ(S(text), u"one\ntwo");
    int k = 0;
    EXPECT_TRUE(a->Attribute(u"k", k));
    EXPECT_EQ(k, 1);
    SPArray<SXmlElement> list;
    EXPECT_EQ(doc.ElementList(list, u"b", true), 1);
    EXPECT_EQ(a->Processing(u"style", u"href", u"a.css"), nullptr); // instructions of the prolog are apart
    ASSERT_EQ(doc.GetProcessingCount(), 1);
    EXPECT_TRUE(*doc.GetProcessing(0) == u"style");
    EXPECT_EQ(doc[a->GetObjectID()], a);
}

// Every kind of change to nodes the reader made, each checked by the text
// written afterwards; the document is then read over and destroyed, so that
// a leak or a double end of a changed node shows under the sanitizers.
TEST(XmlKept, ReadNodesChanged)
{
    struct Case {
        const char* what;
        void (*change)(SXmlData&);
        std::u16string from, to;
    };
    const std::vector<Case> cases = {
        {"element renamed", [](SXmlData& d) { ASSERT_TRUE(Child(d, 0)->SetName(u"aa")); }, u"\t<a k", u"\t<aa k"},
        {"attribute set", [](SXmlData& d) { Child(d, 0)->Attribute(u"k") = u"9"; }, u"k=\"1\"", u"k=\"9\""},
        {"attribute added", [](SXmlData& d) { Child(d, 0)->Attribute(u"n") = u"x"; }, u"j=\"2\">", u"j=\"2\" n=\"x\">"},
        {"attribute removed", [](SXmlData& d) { EXPECT_TRUE(Child(d, 0)->RemoveAttribute(u"k")); }, u"a k=\"1\" j", u"a j"},
        {"pairs asked for as keys",
         [](SXmlData& d) { EXPECT_EQ(S(Child(d, 0)->GetPairs()[1].GetValue()), u"2"); }, u"", u""},
        {"text set", [](SXmlData& d) { ASSERT_TRUE(static_cast<SXmlValue*>((*Child(d, 0))[0])->SetValue(u"uno")); },
         u"\t\tone\n", u"\t\tuno\n"},
        {"comment set",
         [](SXmlData& d) { *static_cast<SXmlComment*>((*Child(d, 0))[2]) = CStringW(u"memo"); }, u"note", u"memo"},
        {"child added", [](SXmlData& d) { Child(d, 1)->AddElement(u"c"); }, u"\t<b />\n", u"\t<b>\n\t\t<c />\n\t</b>\n"},
        {"child removed", [](SXmlData& d) { Child(d, 0)->RemoveAt(2); }, u"\t\t<!--note-->\n", u""},
        {"all children removed", [](SXmlData& d) { Child(d, 0)->RemoveAll(); },
         u"\t<a k=\"1\" j=\"2\">\n\t\tone\n\t\ttwo\n\t\t<!--note-->\n\t</a>\n", u"\t<a k=\"1\" j=\"2\" />\n"},
        {"instruction set", [](SXmlData& d) { d.GetProcessing(0)->Instruction(u"href") = u"b.css"; }, u"a.css",
         u"b.css"},
        {"element read over from a text that is gone",
         [](SXmlData& d) {
             auto text = std::make_unique<std::u16string>(u"<b v='w'>x</b>");
             size_t pos = 0;
             ASSERT_TRUE(Child(d, 1)->ReadData(text->c_str(), pos));
             text.reset();
         },
         u"\t<b />\n", u"\t<b v=\"w\">\n\t\tx\n\t</b>\n"},
        {"text read over", [](SXmlData& d) {
             size_t pos = 0;
             ASSERT_TRUE(static_cast<SXmlValue*>((*Child(d, 0))[1])->ReadData(u"deux", pos));
         },
         u"\t\ttwo\n", u"\t\tdeux\n"},
        {"root child added (the store stays unchanged)", [](SXmlData& d) { d.AddElement(u"z")->AddValue(u"v", false); },
         u"</r>\n", u"\t<z>\n\t\tv\n\t</z>\n</r>\n"},
    };
    for (const Case& c : cases) {
        auto doc = std::make_unique<SXmlData>();
        ASSERT_TRUE(doc->ReadData(kText.c_str())) << c.what;
        c.change(*doc);
        std::u16string expected = kText;
        if (!c.from.empty())
            expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(S(CStringW(*doc)), expected) << c.what;
        ASSERT_TRUE(doc->ReadData(kText.c_str())) << c.what;
        EXPECT_EQ(S(CStringW(*doc)), kText) << c.what;
        c.change(*doc);
        doc.reset();
    }
}

TEST(XmlKept, StringsOutliveTheText)
{
    auto doc = std::make_unique<SXmlData>();
    ASSERT_TRUE(doc->ReadData(kText.c_str()));
    const SXmlStringMap pairs = Child(*doc, 0)->GetPairs();
    const CStringW name = Child(*doc, 0)->GetName();
    CStringW value;
    Child(*doc, 0)->GetValue(value);
    ASSERT_TRUE(doc->ReadData(u"<?xml version=\"1.0\"?><other/>"));
    doc.reset();
    ASSERT_EQ(pairs.GetSize(), 2);
    EXPECT_EQ(S(pairs[0].GetKey()), u"k");
    EXPECT_EQ(S(pairs[1].GetValue()), u"2");
    EXPECT_EQ(S(name), u"a");
    EXPECT_EQ(S(value), u"one\ntwo");
}

TEST(XmlKept, ReadFromTheDocumentsOwnString)
{
    SXmlData doc(u"r", u"1.0", u"utf-8");
    doc.Attribute(u"src") = u"<?xml version='1.0'?><x a='1'><y/></x>";
    ASSERT_TRUE(doc.ReadData(doc.Attribute(u"src").GetValue().GetString()));
    EXPECT_EQ(S(doc.GetName()), u"x");
    EXPECT_EQ(S(doc.GetSource()), u"<?xml version='1.0'?><x a='1'><y/></x>");
    ASSERT_EQ(doc.GetChildCount(), 2);

    // A written text read back into its own document.
    const CStringW written(doc);
    ASSERT_TRUE(doc.ReadData(written.GetString()));
    EXPECT_EQ(S(CStringW(doc)), S(written));
}

// The text's length is found a block of characters at a time: the end may
// fall anywhere in a block, and the text may start anywhere.
TEST(XmlKept, TextsOfEveryLengthAndPlace)
{
    const std::u16string head = u"<?xml version=\"1.0\"?><a>";
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t fill = 0; fill < 20; ++fill) {
            const std::u16string text = head + std::u16string(fill, u'x') + u"</a>";
            std::vector<char16_t> buffer(offset + text.size() + 16, u'y');
            std::copy(text.begin(), text.end(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
            buffer[offset + text.size()] = 0;
            SXmlData doc;
            ASSERT_TRUE(doc.ReadData(buffer.data() + offset)) << offset << ' ' << fill;
            EXPECT_EQ(S(doc.GetSource()), text) << offset << ' ' << fill;
            CStringW value;
            EXPECT_EQ(doc.GetValue(value), fill > 0);
            EXPECT_EQ(static_cast<size_t>(value.GetLength()), fill);
        }
}

// The root's pairs refer to the document's text as well: they stay when the
// document lets its nodes and text go, and give way when it reads again.
TEST(XmlKept, RootPairsOutliveTheText)
{
    auto doc = std::make_unique<SXmlData>();
    ASSERT_TRUE(doc->ReadData(u"<?xml version=\"1.0\"?><r a='1' b='two'><c/></r>"));
    doc->RemoveAll();
    SXmlData other; // may take the memory the text was in
    ASSERT_TRUE(other.ReadData(u"<?xml version=\"1.0\"?><q a='9' b='nine'><c/><c/></q>"));
    CStringW value;
    ASSERT_TRUE(doc->Attribute(u"b", value));
    EXPECT_EQ(S(value), u"two");
    ASSERT_EQ(doc->GetPairs().GetSize(), 2);
    EXPECT_EQ(S(doc->GetPairs()[0].GetValue()), u"1");

    ASSERT_TRUE(doc->ReadData(u"<?xml version=\"1.0\"?><r k='v'/>"));
    ASSERT_EQ(doc->GetPairs().GetSize(), 1);
    ASSERT_TRUE(doc->Attribute(u"k", value));
    EXPECT_EQ(S(value), u"v");
    EXPECT_FALSE(doc->Attribute(u"a", value));
    CStringW out;
    ASSERT_TRUE(doc->WriteData(out));
    doc.reset();
}

} // namespace
