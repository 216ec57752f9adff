// The names of a plan drawing and its DXF drawings: layers and line types
// whose names are held alike, or that the writer would write alike, stay
// apart in the plan drawing, in its store and through its DXF drawing; names
// and texts keep every character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include <QString>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/tests/fake_font.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/text.h"


namespace {

std::string Fixture(const char* name) { return dxftest::GetBytes(std::string(KIV_TEST_DATA) + "/" + name); }

// The plan drawing of a DXF drawing's bytes.
std::unique_ptr<SDrawkit> PlanOf(const std::string& bytes) {
    SDxfData data;
    EXPECT_TRUE(dxftest::ReadBytes(data, bytes));
    auto doc = std::make_unique<SDrawkit>(SFormType(), 0.01);
    EXPECT_TRUE(doc->MakeDrawkit(data));
    return doc;
}

// The bytes of a plan drawing's DXF drawing.
std::string Exported(SDrawkit& doc, int version = DXF_VERSION_R14) {
    SDxfData data;
    doc.MakeDxfData(&data);
    return dxftest::WrittenDrawing(data, version);
}

std::unique_ptr<SDrawkit> Reopened(SDrawkit& doc) {
    const plantest::Bytes bytes = plantest::Store([&](CArchive& ar) { ar.WriteObject(&doc); });
    std::unique_ptr<SDrawkit> back;
    plantest::Load(bytes, [&](CArchive& ar) { back.reset(static_cast<SDrawkit*>(ar.ReadObject(RUNTIME_CLASS(SDrawkit)))); });
    return back;
}

// A layer as a user sees it: its name, colour and line type, and where its
// lines and texts stand.
struct Layer {
    std::string name;
    int color = 0;
    std::string lineType;
    std::vector<std::string> objects;
    bool operator==(const Layer& o) const {
        return name == o.name && color == o.color && lineType == o.lineType && objects == o.objects;
    }
};

std::ostream& operator<<(std::ostream& out, const Layer& l) {
    out << l.name << " colour " << l.color << " line type '" << l.lineType << "':";
    for (const std::string& o : l.objects) out << " " << o;
    return out;
}

std::vector<Layer> LayersOf(const SDrawkit& doc) {
    std::vector<Layer> layers;
    for (int i = 0; i < doc.GetSize(); ++i) {
        const SPlanLayer* layer = doc[i];
        Layer l;
        l.name = layer->GetName().ToUtf8();
        l.color = layer->GetColor().GetIndex();
        if (const SPlanLineType* type = doc.GetLineType(layer->GetLineTypeID())) l.lineType = type->GetName().ToUtf8();
        for (int j = 0; j < layer->GetSize(); ++j) {
            const SPlanObject* object = (*layer)[j];
            std::string what;
            if (const auto* line = dynamic_cast<const SPlanPolyline*>(object)) {
                const GFrame2d frame = line->GetGlobalFrame();
                what = "line at y " + std::to_string(static_cast<int>(std::lround(frame.GetPoint(0).y)));
            } else {
                what = "text " + object->GetText(kPlanTextKind).ToUtf8();
            }
            if (const SPlanLineType* type = doc.GetLineType(object->GetLineTypeID());
                type && object->GetLineTypeID() != kPlanNoID)
                what += " in " + type->GetName().ToUtf8();
            l.objects.push_back(what);
        }
        layers.push_back(l);
    }
    return layers;
}

// The names of a table of a written drawing, as the table compares them.
std::vector<std::string> FoldedNames(const SDxfData& data, bool layers) {
    std::vector<std::string> names;
    const int n = layers ? data.GetLayerSize() : data.GetLineTypeSize();
    for (int i = 0; i < n; ++i) {
        const CString name = layers ? data.GetLayer(i)->GetName() : data.GetLineType(i)->GetName();
        names.push_back(QString::fromUtf16(name.GetString(), name.GetLength()).toCaseFolded().toStdString());
    }
    return names;
}

void ExpectDistinct(const std::vector<std::string>& names, const std::string& what) {
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << what;
}

}  // namespace

// Eight layers of eight colours whose names code page 932 would fold alike
// in pairs, one line on each: each line stays on its own layer with its
// colour in the plan drawing, stored and reopened, and through its DXF
// drawing read back; the names keep their characters but for the look-alike
// marks, which the plan holds as the code page's own, and the writer's
// symbol names.
TEST(PlanDxfNames, LayersWhoseNamesFoldAlikeStayApart) {
    const std::unique_ptr<SDrawkit> plan = PlanOf(Fixture("layers-fold-alike.dxf"));
    auto colour = [](int dxf) { return static_cast<int>(SPlanColor(SDxfColor(dxf)).GetIndex()); };
    const std::vector<Layer> expected = {
        {"외벽", colour(1), "", {"line at y 0"}},      {"내벽", colour(5), "", {"line at y 100"}},
        {"轴线", colour(3), "", {"line at y 200"}},    {"墙线", colour(4), "", {"line at y 300"}},
        {"Câble", colour(6), "", {"line at y 400"}},   {"Cable", colour(2), "", {"line at y 500"}},
        {"A～B", colour(30), "", {"line at y 600"}},   {"A～B", colour(40), "", {"line at y 700"}},
    };
    EXPECT_EQ(LayersOf(*plan), expected);

    const std::unique_ptr<SDrawkit> reopened = Reopened(*plan);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(LayersOf(*reopened), expected);

    for (int version : {DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14}) {
        SCOPED_TRACE("written as version " + std::to_string(version));
        const std::string bytes = Exported(*plan, version);
        SDxfData written;
        ASSERT_TRUE(dxftest::ReadBytes(written, bytes));
        ExpectDistinct(FoldedNames(written, true), "layer names");
        std::vector<Layer> back = expected;
        back[6].name = "A_B";  // the full-width tilde as the writer writes a symbol name
        back[7].name = "A_B_2";
        // The drawing's line type without a name is written continuous.
        for (Layer& layer : back) layer.lineType = "CONTINUOUS";
        EXPECT_EQ(LayersOf(*PlanOf(bytes)), back);
    }
}

// Names the writer would write alike (by case, or as symbol names) or that
// it writes itself: the later of two is written with the lowest suffix no
// name of the table takes, so that each entity read back stands on its layer
// with its colour and line type.
TEST(PlanDxfNames, NamesWrittenAlikeAreMadeDistinct) {
    struct Case {
        const char* what;
        std::vector<std::u16string> layers;
        std::vector<std::u16string> lineTypes;  // one for each layer
        std::vector<std::string> writtenLayers;
        std::vector<std::string> writtenLineTypes;
    };
    const Case cases[] = {
        {"case", {u"Wall", u"WALL"}, {u"dash", u"DASH"}, {"Wall", "WALL_2"}, {"dash", "DASH_2"}},
        {"symbol names", {u"a b", u"a_b", u"a(b"}, {u"x/y", u"x-y", u"x:y"}, {"a_b", "a_b_2", "a_b_3"},
         {"x-y", "x-y_2", "x-y_3"}},
        {"a suffix a name holds", {u"A", u"a", u"A_2"}, {u"L", u"l", u"L_2"}, {"A", "a_3", "A_2"},
         {"L", "l_3", "L_2"}},
        {"the writer's line types", {u"P", u"Q"}, {u"ByLayer", u"BYBLOCK"}, {"P", "Q"}, {"ByLayer_2", "BYBLOCK_2"}},
        {"the same name", {u"通り芯", u"通り芯"}, {u"一点鎖線", u"一点鎖線"}, {"通り芯", "通り芯_2"},
         {"一点鎖線", "一点鎖線_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDrawkit doc(SFormType(), 0.01);
        for (size_t i = 0; i < c.layers.size(); ++i) {
            const double pattern = 2.0 + static_cast<double>(i);
            const DWORD type = doc.AddLineType(
                new SPlanLineType(CString(std::u16string_view(c.lineTypes[i])), SPlanLineType::kDotted, pattern, CString()));
            auto* layer = new SPlanLayer(CString(std::u16string_view(c.layers[i])), type,
                                         SPlanColor(static_cast<int>(i) + 1));
            doc.Add(layer);
            layer->Add(new SPlanLine(GPoint2d(0, 100.0 * i), GPoint2d(1000, 100.0 * i), type, SPlanColor::ByParent));
        }
        const std::vector<Layer> before = LayersOf(doc);
        for (int version : {DXF_VERSION_R12, DXF_VERSION_R14}) {
            SCOPED_TRACE("written as version " + std::to_string(version));
            const std::string bytes = Exported(doc, version);
            SDxfData written;
            ASSERT_TRUE(dxftest::ReadBytes(written, bytes));
            ExpectDistinct(FoldedNames(written, true), "layer names");
            ExpectDistinct(FoldedNames(written, false), "line type names");
            const std::unique_ptr<SDrawkit> back = PlanOf(bytes);
            std::vector<Layer> expected = before;
            for (size_t i = 0; i < expected.size(); ++i) {
                expected[i].name = c.writtenLayers[i];
                expected[i].lineType = c.writtenLineTypes[i];
                expected[i].objects[0] = expected[i].objects[0].substr(0, expected[i].objects[0].find(" in ")) +
                                         " in " + c.writtenLineTypes[i];
            }
            EXPECT_EQ(LayersOf(*back), expected);
        }
        // The document itself keeps its names.
        EXPECT_EQ(LayersOf(doc), before);
    }
}

// Texts and names beyond code page 932 keep every character in the plan
// drawing, stored and reopened, and through its DXF drawing, which writes
// them as \U+XXXX; a text's own backslash before what reads as an escape too.
TEST(PlanDxfNames, TextsAndNamesKeepEveryCharacter) {
    plantest::FakeFontEngine engine;
    // A TEXT "für ∅ 울" of a drawing that writes escapes.
    const std::unique_ptr<SDrawkit> read = PlanOf(Fixture("text-outside-cp932.dxf"));
    const std::vector<Layer> fromFile = {{"0", SPlanColor(SDxfColor(7)).GetIndex(), "", {"text für ∅ 울"}}};
    EXPECT_EQ(LayersOf(*read), fromFile);
    EXPECT_EQ(LayersOf(*Reopened(*read)), fromFile);
    const std::string written = Exported(*read);
    EXPECT_NE(written.find("\nf\\U+00FCr \\U+2205 \\U+C6B8\n"), std::string::npos) << written;

    // Names of an escaping drawing, and a drawing made in the plan.
    const std::string names = " 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1015\n 0\nENDSEC\n"
                              " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLTYPE\n 0\nLTYPE\n 2\nPunktlinie \\U+00DC\n"
                              " 3\n\\U+00C4nderung\n 72\n65\n 73\n0\n 40\n0.0\n 0\nENDTAB\n"
                              " 0\nTABLE\n 2\nLAYER\n 0\nLAYER\n 2\nC\\U+00E2ble\n 70\n0\n 62\n3\n 6\nPunktlinie \\U+00DC\n"
                              " 0\nENDTAB\n 0\nENDSEC\n"
                              " 0\nSECTION\n 2\nENTITIES\n 0\nTEXT\n 8\nC\\U+00E2ble\n 10\n0\n 20\n0\n 40\n2.5\n 1\nA\n"
                              " 0\nENDSEC\n 0\nEOF\n";
    const std::unique_ptr<SDrawkit> named = PlanOf(names);
    ASSERT_EQ(named->GetSize(), 1);
    EXPECT_EQ((*named)[0]->GetName(), CString(u"Câble"));
    const SPlanLineType* type = named->GetLineType((*named)[0]->GetLineTypeID());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetName(), CString(u"Punktlinie Ü"));
    EXPECT_EQ(type->GetComment(), CString(u"Änderung"));
    EXPECT_EQ((*named)[0]->GetSize(), 1);

    SDrawkit doc(SFormType(), 0.01);
    const DWORD dotted = doc.AddLineType(new SPlanLineType(CString(u"점선 Ü"), SPlanLineType::kDotted, 3.0, CString()));
    auto* layer = new SPlanLayer(CString(u"외벽 Câble"), dotted, SPlanColor(3));
    doc.Add(layer);
    for (const char16_t* text : {u"für 울 \U0001F600", u"\\U+00FC \\U+12 C:\\", u"Šola ø4"}) {
        layer->Add(new SPlanText(CString(text), GPoint2d(0, 0), 3.0, 4, SRadian(), kPlanNoID, SPlanColor::ByParent));
    }
    const std::vector<Layer> made = LayersOf(doc);
    EXPECT_EQ(LayersOf(*Reopened(doc)), made);
    for (int version : {DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14}) {
        SCOPED_TRACE("written as version " + std::to_string(version));
        std::vector<Layer> back = made;
        back[0].name = "외벽_Câble";  // the blank as the writer writes a symbol name
        back[0].lineType = "점선_Ü";
        EXPECT_EQ(LayersOf(*PlanOf(Exported(doc, version))), back);
    }
}

// Two groups whose blocks would be named alike (a group's name and its ID
// in hexadecimal, "K1" + "2" and "k" + "12"): the later block is made
// distinct, and each insert read back draws its own group's member.
TEST(PlanDxfNames, BlocksOfGroupsNamedAlikeAreMadeDistinct) {
    SDrawkit doc(SFormType(), 0.01);
    auto* layer = new SPlanLayer(CString(u"L"), kPlanNoID, SPlanColor(1));
    doc.Add(layer);
    auto group = [&](const char16_t* name, double y) {
        auto* line = new SPlanLine(GPoint2d(0, y), GPoint2d(1000, y), kPlanNoID, SPlanColor::ByParent);
        layer->Add(line);
        auto* made = new SPlanGroup(CString(name), 0.0);
        layer->Add(made);
        SPArray<SPlanObject> members;
        members.Add(line);
        made->Group(members);
        return made;
    };
    const SPlanGroup* first = group(u"K1", 100.0);
    const DWORD firstID = first->GetObjectID();
    ASSERT_LT(firstID, 15u);
    while (static_cast<DWORD>(doc.GetNextObjectID()) < 16 + firstID - 1)
        layer->Add(new SPlanLine(GPoint2d(0, 0), GPoint2d(1, 0), kPlanNoID, SPlanColor::ByParent));
    const SPlanGroup* second = group(u"k", 200.0);
    ASSERT_EQ(second->GetObjectID(), 16 + firstID);

    SDxfData data;
    doc.MakeDxfData(&data);
    std::set<std::string> blocks;
    for (int i = 0; i < data.GetBlockSize(); ++i) {
        const CString name = data.GetBlock(i)->GetName();
        EXPECT_TRUE(blocks.insert(QString::fromUtf16(name.GetString(), name.GetLength()).toCaseFolded().toStdString()).second)
            << name.ToUtf8();
    }
    // Each group's line at its height, read back as written.
    auto grouped = [](const SDrawkit& d) {
        std::vector<std::pair<std::string, long>> lines;
        for (int i = 0; i < d.GetSize(); ++i) {
            for (int j = 0; j < d[i]->GetSize(); ++j) {
                const auto* g = dynamic_cast<const SPlanGroup*>((*d[i])[j]);
                if (!g || g->GetSize() != 1) continue;
                const auto* line = dynamic_cast<const SPlanPolyline*>((*g)[0]);
                if (line) lines.emplace_back(g->GetName().ToUtf8(), std::lround(line->GetGlobalFrame().GetPoint(0).y));
            }
        }
        std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return lines;
    };
    const std::vector<std::pair<std::string, long>> before = {{"K1", 100}, {"k", 200}};
    EXPECT_EQ(grouped(doc), before);
    const std::unique_ptr<SDrawkit> back = PlanOf(dxftest::WrittenDrawing(data, DXF_VERSION_R14));
    std::vector<long> heights;
    for (const auto& line : grouped(*back)) heights.push_back(line.second);
    EXPECT_EQ(heights, (std::vector<long>{100, 200}));
}

// A block whose lines stand on layers an AC1015 drawing names with escapes
// (C\U+00E2ble) and without (Cable), drawn by layer: each member of the
// group the insert makes takes the colour of the layer it names.
TEST(PlanDxfNames, MembersOfAnInsertTakeTheLayerTheirEntryNames) {
    const std::string bytes =
        " 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1015\n 0\nENDSEC\n"
        " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n"
        " 0\nLAYER\n 2\n0\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n"
        " 0\nLAYER\n 2\nC\\U+00E2ble\n 70\n0\n 62\n6\n 6\nCONTINUOUS\n"
        " 0\nLAYER\n 2\nCable\n 70\n0\n 62\n2\n 6\nCONTINUOUS\n 0\nENDTAB\n 0\nENDSEC\n"
        " 0\nSECTION\n 2\nBLOCKS\n 0\nBLOCK\n 8\n0\n 2\nB\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
        " 0\nLINE\n 8\nC\\U+00E2ble\n 62\n256\n 10\n0\n 20\n0\n 30\n0\n 11\n100\n 21\n0\n 31\n0\n"
        " 0\nLINE\n 8\nCable\n 62\n256\n 10\n0\n 20\n50\n 30\n0\n 11\n100\n 21\n50\n 31\n0\n"
        " 0\nENDBLK\n 8\n0\n 0\nENDSEC\n"
        " 0\nSECTION\n 2\nENTITIES\n 0\nINSERT\n 8\n0\n 2\nB\n 10\n10\n 20\n10\n 30\n0\n 0\nENDSEC\n 0\nEOF\n";
    const std::unique_ptr<SDrawkit> plan = PlanOf(bytes);
    auto colour = [](int dxf) { return static_cast<int>(SPlanColor(SDxfColor(dxf)).GetIndex()); };
    // The members' colours, by the height of their line in the block.
    std::vector<std::pair<long, int>> members;
    std::function<void(const SPlanObject&)> walk = [&](const SPlanObject& object) {
        if (const auto* group = dynamic_cast<const SPlanGroup*>(&object)) {
            for (int i = 0; i < group->GetSize(); ++i) walk(*(*group)[i]);
        } else if (const auto* line = dynamic_cast<const SPlanPolyline*>(&object)) {
            members.emplace_back(std::lround(line->GetGlobalFrame().GetPoint(0).y),
                                 static_cast<int>(line->GetColor().GetIndex()));
        }
    };
    for (int i = 0; i < plan->GetSize(); ++i)
        for (int j = 0; j < (*plan)[i]->GetSize(); ++j) walk(*(*(*plan)[i])[j]);
    std::sort(members.begin(), members.end());
    const std::vector<std::pair<long, int>> expected = {{10, colour(6)}, {60, colour(2)}};
    EXPECT_EQ(members, expected);
}
