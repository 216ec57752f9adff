#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/strdim.h"
#include "drawkit/plan/text.h"
#include "drawkit/plan/tests/fake_font.h"
#include "drawkit/plan/tests/plan_bytes.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

const std::string kStandardFont = "\x95\x57\x8f\x80\x83\x74\x83\x48\x83\x93\x83\x67";   // 標準フォント
const std::string kGothic = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック
const std::string kZu1 = "\x90\x7d\x31";                                                 // 図1
constexpr uint32_t kNone = 0x7fffffff;

Rec& TileSettings(Rec& r) {
    r.i32(10).u32(0x60);
    for (int i = 0; i < 4; ++i) r.f64(80.0).f64(95.0);
    r.f64(4.5).f64(5.5).f64(4.5).f64(5.5).f64(12.0).f64(20.0).f64(3000.0).f64(4000.0);
    return r.f64(0.5).f64(0.01);
}

Rec& EmptyContainer(Rec& r, uint8_t color = 0) { return r.base(kNone, kNone, color).i32(11).u16(0); }

Rec& EmptyLayerRecord(Rec& r) {
    EmptyContainer(r, 7);
    return r.i32(12).str("").f64(0.0).i32(0x7fffffff).i32(7);
}

// A type-0 document "図1" (or of the name's bytes) with one layer "A" and its
// default style, as a top-level archive object.
Bytes LayoutDocument(const std::string& name = kZu1) {
    Rec r;
    r.newClass("SDrawkit").base(kNone, kNone, 0).i32(11).u16(1);
    r.newClass("SPlanLayer").base(1, kNone, 7).i32(11).u16(0).i32(12).str("A").f64(0.0).i32(0x7fffffff).i32(7);
    r.i32(14).i32(0).u32(kNone).u32(0x20).str(name).i32(2).i32(1).i32(841).i32(594).f64(0.02);
    TileSettings(r);
    EmptyContainer(r);   // line types
    EmptyLayerRecord(r);  // group list
    r.base(kNone, kNone, 0).i32(11).u16(1);
    r.newClass("SPlanStyle").base(0, kNone, 0).i32(11).str(kStandardFont).str(kGothic).f64(1.0).u32(0x100);
    r.i32(16);
    for (int i = 0; i < 16; ++i) r.f64(0.13);
    return r.bytes;
}

std::unique_ptr<SDrawkit> ReadDocument(const Bytes& bytes) {
    std::unique_ptr<SDrawkit> doc;
    plantest::Load(bytes, [&](CArchive& ar) { doc.reset(static_cast<SDrawkit*>(ar.ReadObject(RUNTIME_CLASS(SDrawkit)))); });
    return doc;
}

TEST(PlanDocument, StoredRecordVersion14) {
    SDrawkit doc(0x20, CString(u"図1"));
    doc.Add(new SPlanLayer(CString(u"A"), kNone, SPlanColor::White));
    const Bytes bytes = plantest::Store([&](CArchive& ar) { ar.WriteObject(&doc); });
    EXPECT_EQ(bytes, LayoutDocument());

    auto back = ReadDocument(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetType(), 0);
    EXPECT_EQ(back->GetLayoutID(), 0x20u);
    EXPECT_EQ(back->GetPlanID(), kNone);
    EXPECT_EQ(back->GetName(), CString(u"図1"));
    EXPECT_EQ(back->GetNextObjectID(), 2);
    EXPECT_EQ(back->GetLineWidthCount(), 16);
    ASSERT_NE(back->GetDefaultStyle(), nullptr);
    EXPECT_EQ(back->GetDefaultStyle()->GetName(), CString(u"標準フォント"));
    EXPECT_EQ(back->GetLayer(CString(u"A"))->GetParent(), back.get());
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { ar.WriteObject(back.get()); }), bytes);
}

// Marks that code page 932 holds under other code points than the JIS
// mapping gives them: a document's name keeps them as the code page's own,
// as every stored name does, in memory as in the stored document.
TEST(PlanDocument, NameKeepsLookAlikeMarks) {
    struct Case {
        const char16_t* given;
        const char16_t* held;
        std::string stored;
    };
    const Case cases[] = {
        {u"1F〜2F", u"1F～2F", "1F\x81\x60" "2F"},
        {u"A−B", u"A－B", "A\x81\x7c" "B"},
        {u"X‖Y", u"X∥Y", "X\x81\x61" "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.given).ToUtf8());
        SDrawkit made(0x20, CString(c.given));
        SDrawkit renamed(0x20, CString(u"図1"));
        ASSERT_TRUE(renamed.SetName(CString(c.given)));
        for (SDrawkit* doc : {&made, &renamed}) {
            EXPECT_EQ(doc->GetName(), CString(c.held));
            doc->Add(new SPlanLayer(CString(u"A"), kNone, SPlanColor::White));
            const Bytes bytes = plantest::Store([&](CArchive& ar) { ar.WriteObject(doc); });
            EXPECT_EQ(bytes, LayoutDocument(c.stored));
            auto back = ReadDocument(bytes);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->GetName(), doc->GetName());
        }
    }
}

// Every other text the drawing stores keeps the marks as the document's name
// does: held so from its constructor or setter, stored in the code page's
// own bytes, read back as held. Texts the code page holds as they stand (a
// NUL inside included) keep the bytes they always had; what it lacks is held
// as it stands and stored as a DXF drawing writes it, and a backslash of the
// text that would read as such an escape as the escape of a backslash.
TEST(PlanDocument, TextsKeepEveryCharacter) {
    plantest::FakeFontEngine engine;
    struct Name {
        std::u16string given;
        std::u16string held;
        std::string stored;
    };
    const Name names[] = {
        {u"1F〜2F", u"1F～2F", "1F\x81\x60" "2F"},
        {u"A−B", u"A－B", "A\x81\x7c" "B"},
        {u"X‖Y", u"X∥Y", "X\x81\x61" "Y"},
        {u"通り芯", u"通り芯", "\x92\xca\x82\xe8\x90\x63"},
        {std::u16string(u"A\0B", 3), std::u16string(u"A\0B", 3), std::string("A\0B", 3)},
        {u"für ∅ 울", u"für ∅ 울", "f\\U+00FCr \\U+2205 \\U+C6B8"},
        {u"¥ \U0001F600", u"¥ \U0001F600", "\\U+00A5 \\U+D83D\\U+DE00"},
        {u"\\U+00FC é", u"\\U+00FC é", "\\U+005CU+00FC \\U+00E9"},
    };
    using Make = std::function<DWORD(SDrawkit&, const CString&)>;
    using Read = std::function<CString(const SDrawkit&, DWORD)>;
    // A layer "L" for the objects that a layer holds.
    auto inLayer = [](SDrawkit& doc, SPlanObject* object) {
        auto* layer = new SPlanLayer(CString(u"L"), kNone, SPlanColor::White);
        doc.Add(layer);
        return layer->Add(object);
    };
    auto object = [](const SDrawkit& doc, DWORD id) {
        SPlanObject* found = nullptr;
        return doc.GetObjectW(found, id, true) ? found->GetText(kPlanTextKind) : CString(u"(none)");
    };
    auto layerName = [](const SDrawkit& doc, DWORD id) { return doc.GetLayer(id)->GetName(); };
    auto groupName = [](const SDrawkit& doc, DWORD id) { return doc.GetGroupList(id)->GetName(); };
    auto lineTypeName = [](const SDrawkit& doc, DWORD id) { return doc.GetLineType(id)->GetName(); };
    auto comment = [](const SDrawkit& doc, DWORD id) { return doc.GetLineType(id)->GetComment(); };
    auto styleName = [](const SDrawkit& doc, DWORD id) { return doc.GetStyle(id)->GetName(); };
    auto face = [](const SDrawkit& doc, DWORD id) { return doc.GetStyle(id)->GetFontName(); };
    auto newLineType = [](const CString& name, const CString& note) {
        return new SPlanLineType(name, SPlanLineType::kSolid, 0.0, note);
    };
    auto newText = [](const CString& text) {
        return new SPlanText(text, GPoint2d(), 3.0, 4, SRadian(), kNone, SPlanColor::ByParent);
    };
    // A line type or style made with other texts, then given the text by a setter.
    auto setOnLineType = [&](bool (SPlanLineType::*set)(const CString&)) -> Make {
        return [=](SDrawkit& d, const CString& t) {
            SPlanLineType* type = newLineType(CString(u"T"), CString(u"c"));
            const DWORD id = d.AddLineType(type);
            return (type->*set)(t) ? id : kNone;
        };
    };
    auto setOnStyle = [](bool (SPlanStyle::*set)(CString)) -> Make {
        return [=](SDrawkit& d, const CString& t) {
            auto* style = new SPlanStyle(CString(u"S"), CString(u"F"), false);
            const DWORD id = d.AddStyle(style);
            return (style->*set)(t) ? id : kNone;
        };
    };
    const struct {
        const char* kind;
        Make make;
        Read read;
    } kinds[] = {
        {"layer name, made",
         [](SDrawkit& d, const CString& t) { return d.Add(new SPlanLayer(t, kNone, SPlanColor::White)); }, layerName},
        {"layer name, set",
         [](SDrawkit& d, const CString& t) {
             auto* layer = new SPlanLayer(CString(u"L"), kNone, SPlanColor::White);
             const DWORD id = d.Add(layer);
             return layer->SetName(t) ? id : kNone;
         },
         layerName},
        {"group name, made", [](SDrawkit& d, const CString& t) { return d.AddGroup(new SPlanGroup(t, 1.0)); },
         groupName},
        {"group name, set",
         [](SDrawkit& d, const CString& t) {
             auto* group = new SPlanGroup(CString(u"G"), 1.0);
             group->SetName(t);
             return d.AddGroup(group);
         },
         groupName},
        {"line type name, made",
         [&](SDrawkit& d, const CString& t) { return d.AddLineType(newLineType(t, CString(u"c"))); }, lineTypeName},
        {"line type name, set", setOnLineType(&SPlanLineType::SetName), lineTypeName},
        {"line type comment, made",
         [&](SDrawkit& d, const CString& t) { return d.AddLineType(newLineType(CString(u"T"), t)); }, comment},
        {"line type comment, set", setOnLineType(&SPlanLineType::SetComment), comment},
        {"style name, made",
         [](SDrawkit& d, const CString& t) { return d.AddStyle(new SPlanStyle(t, CString(u"F"), false)); }, styleName},
        {"style name, set", setOnStyle(&SPlanStyle::SetName), styleName},
        {"style face, made",
         [](SDrawkit& d, const CString& t) { return d.AddStyle(new SPlanStyle(CString(u"S"), t, false)); }, face},
        {"style face, set", setOnStyle(&SPlanStyle::SetFontName), face},
        {"dimension text, set",
         [&](SDrawkit& d, const CString& t) {
             auto* dim = new SPlanStrDim(GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(0, 0), GPoint2d(10, 0), kNone,
                                         SPlanColor::ByParent);
             const DWORD id = inLayer(d, dim);
             return dim->SetText(kPlanTextKind, t) ? id : kNone;
         },
         object},
        {"text, made", [&](SDrawkit& d, const CString& t) { return inLayer(d, newText(t)); }, object},
        {"text, set",
         [&](SDrawkit& d, const CString& t) {
             SPlanText* text = newText(CString(u"T"));
             const DWORD id = inLayer(d, text);
             return text->SetText(t) ? id : kNone;
         },
         object},
    };
    for (const auto& k : kinds) {
        for (const Name& n : names) {
            const CString given(std::u16string_view(n.given));
            const CString held(std::u16string_view(n.held));
            SCOPED_TRACE(std::string(k.kind) + ": " + given.ToUtf8());
            SDrawkit doc(0x20, CString(u"図1"));
            const DWORD id = k.make(doc, given);
            ASSERT_NE(id, kNone);
            EXPECT_EQ(k.read(doc, id), held);
            const Bytes bytes = plantest::Store([&](CArchive& ar) { ar.WriteObject(&doc); });
            const Bytes stored = Rec().str(n.stored).bytes;
            EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), stored.begin(), stored.end()) != bytes.end())
                << "the stored document holds no string of the expected bytes";
            auto back = ReadDocument(bytes);
            ASSERT_TRUE(back);
            EXPECT_EQ(k.read(*back, id), held);
        }
    }
}

TEST(PlanDocument, ConstructorDefaults) {
    SDrawkit plain;
    EXPECT_EQ(plain.GetType(), 1);
    EXPECT_EQ(plain.GetLineWidthCount(), 256);
    EXPECT_DOUBLE_EQ(plain.GetLineWidth(SPlanColor::Red), 0.13);
    EXPECT_EQ(plain.GetDefaultStyle(), nullptr);
    EXPECT_EQ(plain.GetFormType().GetCode(), 1);
    EXPECT_DOUBLE_EQ(plain.GetScale(), 0.02);
    EXPECT_EQ(plain.GetColor(), SPlanColor(SPlanColor::ByParent));

    SDrawkit sized(SFormType(3, 256), 0.01);
    EXPECT_EQ(sized.GetType(), 1);
    EXPECT_EQ(sized.GetFormType().GetCode(), 259);
    EXPECT_DOUBLE_EQ(sized.GetScale(), 0.01);
    ASSERT_NE(sized.GetDefaultStyle(), nullptr);
    EXPECT_TRUE(sized.GetDefaultStyle()->IsFullHeight());
    EXPECT_EQ(sized.GetStyleID(u"標準フォント"), sized.GetDefaultStyle()->GetObjectID());
}

// A version-10 document: no form, no tiles, a plain group list, no styles and
// no widths; a line type stored among the layers.
Bytes Version10Document(int version) {
    Rec r;
    r.newClass("SDrawkit").base(kNone, kNone, 0).i32(10).i32(2);
    r.newClass("SPlanLineType").base(4, kNone, 0).i32(10).str("a").str("").i32(0).i32(0);
    r.newClass("SPlanLayer").base(5, kNone, 7).i32(10).i32(0).i32(10).str("L").f64(0.0);
    r.i32(version).i32(1).i32(9);
    if (version >= 12) r.i32(257).i32(594).i32(841);
    r.f64(0.05);
    if (version >= 14) TileSettings(r);
    r.base(kNone, kNone, 0).i32(10).i32(1).u16(0x8003).base(6, kNone, 0).i32(10).str("b").str("").i32(1).i32(3);
    r.f64(1.0).f64(-2.0).f64(1.0);
    if (version >= 13)
        EmptyLayerRecord(r);
    else
        EmptyContainer(r);
    if (version >= 11) {
        EmptyContainer(r);  // styles: none
        r.i32(2).f64(0.3).f64(0.4);
    }
    return r.bytes;
}

TEST(PlanDocument, OlderVersionsReadWithTheirDefaults) {
    auto v10 = ReadDocument(Version10Document(10));
    ASSERT_TRUE(v10);
    EXPECT_EQ(v10->GetLineWidthCount(), 16);
    EXPECT_DOUBLE_EQ(v10->GetLineWidth(SPlanColor::Red), 0.25);
    EXPECT_EQ(v10->GetDefaultStyle(), nullptr);
    EXPECT_DOUBLE_EQ(v10->GetGroupList()->GetOwnScale(), 1.0);
    EXPECT_EQ(v10->GetFormType().GetCode(), 1);
    EXPECT_DOUBLE_EQ(v10->GetScale(), 0.05);
    EXPECT_TRUE(v10->GetName().IsEmpty());  // a memory file has no name
    // The line type stored among the layers joins the table after the stored one.
    EXPECT_EQ(v10->GetSize(), 1);
    SArray<DWORD> ids = v10->GetLineTypeIDs();
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0], 6u);
    EXPECT_EQ(ids[1], 4u);
    EXPECT_EQ(v10->GetLineType(DWORD(4))->GetParent(), &v10->GetLineTypes());
    EXPECT_EQ(v10->GetLineType(CString(u"b"))->GetSize(), 3);

    auto v12 = ReadDocument(Version10Document(12));
    ASSERT_TRUE(v12);
    EXPECT_EQ(v12->GetFormType().GetCode(), 257);
    ASSERT_NE(v12->GetDefaultStyle(), nullptr);  // empty style table gets "STANDARD"
    EXPECT_EQ(v12->GetDefaultStyle()->GetName(), CString(u"STANDARD"));
    EXPECT_EQ(v12->GetDefaultStyle()->GetObjectID(), 9u);
    EXPECT_EQ(v12->GetNextObjectID(), 10);
    EXPECT_EQ(v12->GetLineWidthCount(), 2);
    EXPECT_DOUBLE_EQ(v12->GetLineWidth(SPlanColor(1)), 0.4);

    auto v14 = ReadDocument(Version10Document(14));
    ASSERT_TRUE(v14);
    EXPECT_DOUBLE_EQ(v14->GetGroupList()->GetOwnScale(), 0.0);
    EXPECT_TRUE(v14->GetTileSettings() == SPlanTileSettings());
    for (int version : {10, 12, 13, 14}) {
        const Bytes good = Version10Document(version);
        for (size_t cut = 0; cut < good.size(); cut += 3)
            EXPECT_THROW(ReadDocument(Bytes(good.begin(), good.begin() + static_cast<long>(cut))), CArchiveException);
    }
}

TEST(PlanDocument, SettersRefuseBadValues) {
    SDrawkit doc;
    EXPECT_FALSE(doc.SetType(2));
    EXPECT_TRUE(doc.SetType(0));
    EXPECT_FALSE(doc.SetName(CString(u"  ")));
    EXPECT_TRUE(doc.SetName(CString(u" 平面 ")));
    EXPECT_EQ(doc.GetName(), CString(u"平面"));
    EXPECT_FALSE(doc.SetScale(0.00009, false));
    EXPECT_FALSE(doc.SetScale(100.1, false));
    EXPECT_TRUE(doc.SetScale(100.0, false));
    EXPECT_FALSE(doc.SetLineWidth(SPlanColor::Red, 10.0));
    EXPECT_FALSE(doc.SetLineWidth(SPlanColor::Red, -0.1));
    EXPECT_TRUE(doc.SetLineWidth(SPlanColor::Red, 0.0));
    EXPECT_DOUBLE_EQ(doc.GetLineWidth(SPlanColor::Red), 0.0);

    SDrawkit layout(1, CString(u"x"));  // a 16-entry table
    EXPECT_FALSE(layout.SetLineWidth(SPlanColor::ByLayer, 0.5));
    EXPECT_DOUBLE_EQ(layout.GetLineWidth(SPlanColor::ByLayer), 0.13);
}

TEST(PlanDocument, TablesByIDAndName) {
    SDrawkit doc;
    EXPECT_EQ(doc.GetLineType(kNone), nullptr);
    const DWORD solid = doc.AddLineType(new SPlanLineType(CString(u"solid"), 0, 0.0, CString()));
    const DWORD dash = doc.AddLineType(new SPlanLineType(CString(u"dash"), 1, 4.0, CString()));
    EXPECT_EQ(doc.GetLineType(kNone)->GetObjectID(), solid);
    EXPECT_EQ(doc.GetLineType(DWORD(77)), nullptr);
    EXPECT_EQ(doc.GetLineTypeID(u"dash"), dash);
    EXPECT_EQ(doc.GetLineTypeID(u"Dash"), kNone);

    auto* layer = new SPlanLayer(CString(u"L"), kNone, SPlanColor::Red);
    doc.Add(layer);
    layer->Add(new SPlanObject(dash, SPlanColor()));
    EXPECT_FALSE(doc.RemoveLineType(dash));  // in use
    EXPECT_TRUE(doc.RemoveLineType(solid));
    EXPECT_EQ(doc.GetLineTypeIDs().GetSize(), 1);

    const DWORD s1 = doc.AddStyle(new SPlanStyle(CString(u"S1"), CString(u"F"), false));
    const DWORD s2 = doc.AddStyle(new SPlanStyle(CString(u"S2"), CString(u"F"), false));
    EXPECT_EQ(doc.GetStyle(kNone)->GetObjectID(), s1);
    EXPECT_EQ(doc.GetStyle(CString(u"S2"))->GetObjectID(), s2);
    EXPECT_FALSE(doc.RemoveStyle(s2));  // styles count as used
    EXPECT_TRUE(doc.MoveStyle(s1, s2));
    EXPECT_EQ(doc.GetDefaultStyle()->GetObjectID(), s2);

    // Lookup by ID goes through line types, groups, then layers; not styles.
    EXPECT_EQ(doc[dash]->GetObjectID(), dash);
    EXPECT_EQ(doc[s1], nullptr);
    const DWORD group = doc.AddGroup(new SPlanObjects);
    SPlanObject* found = nullptr;
    EXPECT_TRUE(doc.GetGroup(found, group));
    EXPECT_EQ(doc[group], found);
    EXPECT_TRUE(doc.RemoveGroup(group));
    EXPECT_EQ(doc[0]->GetName(), CString(u"L"));
    EXPECT_EQ(doc.GetLayerID(CString(u"L")), layer->GetObjectID());
    EXPECT_EQ(doc.GetLayerID(CString(u"l")), kNone);
    EXPECT_EQ(doc.GetLayerIDs().GetSize(), 1);
}

TEST(PlanDocument, CopyKeepsEveryIDAndTheTables) {
    SDrawkit doc(7, CString(u"元"));
    doc.AddLineType(new SPlanLineType(CString(u"dash"), 1, 4.0, CString()));
    auto* layer = new SPlanLayer(CString(u"L"), kNone, SPlanColor::Red);
    doc.Add(layer);
    layer->Add(new SPlanObject(0, SPlanColor()));
    doc.SetLineWidth(SPlanColor::Blue, 0.7);

    SDrawkit copy(doc);
    EXPECT_EQ(copy.GetType(), 0);
    EXPECT_EQ(copy.GetLayoutID(), 7u);
    EXPECT_EQ(copy.GetName(), CString(u"元"));
    EXPECT_EQ(copy.GetNextObjectID(), doc.GetNextObjectID());
    EXPECT_EQ(copy.GetChildIDs(true), doc.GetChildIDs(true));
    EXPECT_EQ(copy.GetLineTypeIDs(), doc.GetLineTypeIDs());
    EXPECT_EQ(copy.GetStyleListIDs(), doc.GetStyleListIDs());
    EXPECT_DOUBLE_EQ(copy.GetLineWidth(SPlanColor::Blue), 0.7);
    EXPECT_EQ(copy.GetLineType(kNone)->GetDrawkit(), &copy);
    EXPECT_EQ(copy.GetLayer(CString(u"L"))->GetDrawkit(), &copy);

    SDrawkit assigned;
    assigned = doc;
    EXPECT_EQ(assigned.GetChildIDs(true), doc.GetChildIDs(true));
    EXPECT_EQ(assigned.GetLineWidthCount(), 16);
}

}  // namespace

// A drawing whose every stored text the code page holds (kanji, half-width
// katakana, a backslash, text that only looks like an escape, a NUL inside,
// look-alike marks) stores the bytes it always stored: the golden file was
// written by the code before characters beyond the code page were kept.
TEST(PlanDocument, TextsTheCodePageHoldsKeepTheirStoredBytes) {
    plantest::FakeFontEngine engine;
    SDrawkit doc(0x20, CString(u"図1 ｶﾀｶﾅ"));
    const DWORD lineType = doc.AddLineType(
        new SPlanLineType(CString(u"破線\\1"), SPlanLineType::kSolid, 0.0, CString(u"C:\\U+12 \\u+00FC \\U+00fc")));
    doc.AddStyle(new SPlanStyle(CString(u"明朝"), CString(u"ＭＳ 明朝"), false));
    doc.AddGroup(new SPlanGroup(CString(u"G−1"), 1.0));
    auto* layer = new SPlanLayer(CString(u"通り芯 1F〜2F"), lineType, SPlanColor::White);
    doc.Add(layer);
    layer->Add(new SPlanText(CString(std::u16string_view(u"A\0%%d \\", 7)), GPoint2d(1, 2), 3.0, 4, SRadian(),
                             kNone, SPlanColor::ByParent));
    auto* dim = new SPlanStrDim(GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(0, 0), GPoint2d(10, 0), kNone,
                                SPlanColor::ByParent);
    layer->Add(dim);
    ASSERT_TRUE(dim->SetText(kPlanTextKind, CString(u"[D]‖mm")));
    const Bytes bytes = plantest::Store([&](CArchive& ar) { ar.WriteObject(&doc); });
    const std::string golden = dxftest::GetBytes(std::string(KIV_TEST_DATA) + "/plan-texts-cp932.bin");
    EXPECT_EQ(bytes, Bytes(golden.begin(), golden.end()));
    // Read as it always was: as the drawing held it.
    auto back = ReadDocument(Bytes(golden.begin(), golden.end()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), doc.GetName());
    EXPECT_EQ(back->GetLineType(lineType)->GetName(), CString(u"破線\\1"));
    EXPECT_EQ(back->GetLineType(lineType)->GetComment(), CString(u"C:\\U+12 \\u+00FC \\U+00fc"));
    EXPECT_EQ((*back)[0]->GetName(), CString(u"通り芯 1F～2F"));
    EXPECT_EQ((*(*back)[0])[0]->GetText(kPlanTextKind), CString(std::u16string_view(u"A\0%%d \\", 7)));
    EXPECT_EQ((*(*back)[0])[1]->GetText(kPlanTextKind), CString(u"[D]∥mm"));
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { ar.WriteObject(back.get()); }), bytes);
}
