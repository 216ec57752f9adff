// The names of a plan drawing and its DXF drawings: layers and line types
// whose names are held alike, or that the writer would write alike, stay
// apart in the plan drawing, in its store and through its DXF drawing; names
// and texts keep every character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include <QString>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfmtext.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/arcdim.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/strdim.h"
#include "drawkit/plan/tests/fake_font.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/tests/plan_dxf.h"
#include "drawkit/plan/text.h"


namespace {

std::string Fixture(const char* name) { return dxftest::GetBytes(std::string(KIV_TEST_DATA) + "/" + name); }

// The plan drawing of a DXF drawing's bytes.
std::unique_ptr<SDrawkit> PlanOf(const std::string& bytes) { return plantest::PlanOfDxf(bytes); }

// The bytes of a plan drawing's DXF drawing.
std::string Exported(SDrawkit& doc, int version = DXF_VERSION_R14) { return plantest::DxfOfPlan(doc, version); }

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

namespace {

// Each line of a plan drawing, groups opened, by its height: the name of
// the line type it is drawn in.
std::map<long, std::string> ShownLineTypes(const SDrawkit& doc) {
    std::map<long, std::string> shown;
    std::function<void(const SPlanObject&)> walk = [&](const SPlanObject& object) {
        if (const auto* group = dynamic_cast<const SPlanGroup*>(&object)) {
            for (int i = 0; i < group->GetSize(); ++i) walk(*(*group)[i]);
        } else if (const auto* line = dynamic_cast<const SPlanPolyline*>(&object)) {
            const SPlanLineType* type = doc.GetLineType(line->GetShowLineTypeID());
            shown[std::lround(line->GetGlobalFrame().GetPoint(0).y)] = type ? type->GetName().ToUtf8() : "?";
        }
    };
    for (int i = 0; i < doc.GetSize(); ++i)
        for (int j = 0; j < doc[i]->GetSize(); ++j) walk(*(*doc[i])[j]);
    return shown;
}

// Whether a name is one of the by-layer and by-block markers with a suffix.
bool IsSuffixedMarker(const CString& name) {
    const std::string folded = QString::fromUtf16(name.GetString(), name.GetLength()).toCaseFolded().toStdString();
    return folded.rfind("bylayer_", 0) == 0 || folded.rfind("byblock_", 0) == 0;
}

const int kWrittenVersions[] = {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R14};

// What a DXF drawing draws, as a CAD program draws it: each LINE, inserts
// broken up, by its height, with the line type it is drawn in (by layer:
// its layer's).
std::map<long, std::string> DrawnLineTypes(const SDxfData& data) {
    std::map<long, std::string> drawn;
    const auto take = [&](const SDxfObject* object) {
        const auto* line = dynamic_cast<const SDxfLine*>(object);
        if (!line) return;
        CString type = line->GetLineType();
        if (type.IsEmpty() || SDxfLineType::IsByLayerName(type)) {
            const SDxfLayer* layer = data.GetLayer(line->GetLayer().GetString());
            type = layer ? layer->GetLineType() : CString();
        }
        drawn[std::lround(line->GetStart().y)] = type.ToUtf8();
    };
    for (int i = 0; i < data.GetSize(); ++i) {
        const auto* insert = dynamic_cast<const SDxfInsert*>(data[i]);
        if (!insert) {
            take(data[i]);
            continue;
        }
        SPArray<SDxfObject> pieces;
        insert->TakeApartBlock(pieces);
        for (INT_PTR k = 0; k < pieces.GetSize(); ++k) {
            take(pieces[k]);
            delete pieces[k];
        }
    }
    return drawn;
}

// The line types of a written drawing, and those its entities and blocks
// name: none is a marker with a suffix.
void ExpectNoSuffixedMarker(const SDxfData& written) {
    for (int i = 0; i < written.GetLineTypeSize(); ++i)
        EXPECT_FALSE(IsSuffixedMarker(written.GetLineType(i)->GetName())) << written.GetLineType(i)->GetName().ToUtf8();
    std::function<void(const SDxfObject&)> walk = [&](const SDxfObject& object) {
        EXPECT_FALSE(IsSuffixedMarker(object.GetLineType())) << object.GetLineType().ToUtf8();
        if (const auto* objects = dynamic_cast<const SDxfObjects*>(&object))
            for (int i = 0; i < objects->GetSize(); ++i)
                if ((*objects)[i]) walk(*(*objects)[i]);
    };
    for (int i = 0; i < written.GetSize(); ++i) walk(*written[i]);
    for (int i = 0; i < written.GetBlockSize(); ++i) walk(*written.GetBlock(i));
}

// A drawing with the line types "ByBlock", "ByLayer", "CONTINUOUS" and a
// dashed one, the layer "L" dashed, and `entities` after `blocks`.
std::string DrawingWithMarkers(const std::string& blocks, const std::string& entities) {
    return " 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1015\n 0\nENDSEC\n"
           " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLTYPE\n"
           " 0\nLTYPE\n 2\nByBlock\n 70\n0\n 3\n\n 72\n65\n 73\n0\n 40\n0.0\n"
           " 0\nLTYPE\n 2\nByLayer\n 70\n0\n 3\n\n 72\n65\n 73\n0\n 40\n0.0\n"
           " 0\nLTYPE\n 2\nCONTINUOUS\n 70\n0\n 3\nSolid\n 72\n65\n 73\n0\n 40\n0.0\n"
           " 0\nLTYPE\n 2\nDASHED\n 70\n0\n 3\n__ __\n 72\n65\n 73\n2\n 40\n7.0\n 49\n5.0\n 49\n-2.0\n"
           " 0\nENDTAB\n 0\nTABLE\n 2\nLAYER\n"
           " 0\nLAYER\n 2\n0\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n"
           " 0\nLAYER\n 2\nL\n 70\n0\n 62\n3\n 6\nDASHED\n 0\nENDTAB\n 0\nENDSEC\n"
           " 0\nSECTION\n 2\nBLOCKS\n" + blocks + " 0\nENDSEC\n"
           " 0\nSECTION\n 2\nENTITIES\n" + entities + " 0\nENDSEC\n 0\nEOF\n";
}

std::string LineAt(const char* layer, const std::string& lineType, int y) {
    const std::string at = std::to_string(y);
    return " 0\nLINE\n 8\n" + std::string(layer) + "\n" + (lineType.empty() ? "" : " 6\n" + lineType + "\n") +
           " 10\n0\n 20\n" + at + "\n 30\n0\n 11\n100\n 21\n" + at + "\n 31\n0\n";
}

std::string BlockOf(const char* name, const char* layer, const std::string& members) {
    return " 0\nBLOCK\n 8\n" + std::string(layer) + "\n 2\n" + name + "\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n" + members +
           " 0\nENDBLK\n 8\n" + layer + "\n";
}

std::string InsertAt(const char* block, const std::string& lineType, int y) {
    return " 0\nINSERT\n 8\n0\n" + (lineType.empty() ? "" : " 6\n" + lineType + "\n") + " 2\n" + block +
           "\n 10\n0\n 20\n" + std::to_string(y) + "\n 30\n0\n";
}

}  // namespace

// "BYLAYER" and "BYBLOCK" in any case stand for the line type of an
// entity's layer and of its block's insert, as DXF compares table names:
// the plan drawing makes no line type of them, and draws each line in the
// line type its layer or insert gives it, also through its DXF drawing of
// every version, which names no marker with a suffix and which other
// programs draw so too.
TEST(PlanDxfNames, TheByLayerAndByBlockMarkersInAnyCaseAreNoLineTypes) {
    struct Case {
        std::string what;
        std::string bytes;
        std::map<long, std::string> shown;
    };
    std::vector<Case> cases;
    // A drawing of 2000 on a dashed layer: lines by layer without a name,
    // as "ByLayer" and as "bylayer", one continuous, and an insert of a
    // block whose line is "ByBlock", inserted dashed.
    cases.push_back({"the drawing of 2000", Fixture("bylayer-markers-mixed-case.dxf"), {}});
    for (long y : {0L, 100L, 200L}) cases.back().shown[y] = "DASHED";
    cases.back().shown[300] = "Continuous";
    cases.back().shown[400] = "DASHED";
    // The insert names the by-layer marker, its block stands on layer L; and
    // a member on layer L by layer in a block on layer 0.
    for (const char* marker : {"ByLayer", "bylayer", "BYLAYER"}) {
        const std::string blocks = BlockOf("ON_L", "L", LineAt("0", "ByBlock", 0)) +
                                   BlockOf("ON_0", "0", LineAt("L", marker, 0));
        cases.push_back({std::string("inserts and members ") + marker,
                         DrawingWithMarkers(blocks, InsertAt("ON_L", marker, 100) + InsertAt("ON_0", "", 200) +
                                                        LineAt("0", "byblock", 300)),
                         {{100, "DASHED"}, {200, "DASHED"}, {300, "CONTINUOUS"}}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<SDrawkit> plan = PlanOf(c.bytes);
        const SArray<DWORD> ids = plan->GetLineTypeIDs();
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const CString name = plan->GetLineType(ids[i])->GetName();
            EXPECT_NE(name.CompareNoCase(u"BYLAYER"), 0) << name.ToUtf8();
            EXPECT_NE(name.CompareNoCase(u"BYBLOCK"), 0) << name.ToUtf8();
        }
        EXPECT_EQ(ShownLineTypes(*plan), c.shown);
        for (int version : kWrittenVersions) {
            SCOPED_TRACE("written as version " + std::to_string(version));
            const std::string bytes = Exported(*plan, version);
            SDxfData written;
            ASSERT_TRUE(dxftest::ReadBytes(written, bytes));
            ExpectNoSuffixedMarker(written);
            EXPECT_EQ(DrawnLineTypes(written), c.shown);
            EXPECT_EQ(ShownLineTypes(*PlanOf(bytes)), c.shown);
        }
    }
}

// A plan drawing holding line types named as the markers (as plans read
// before they were taken as markers do): its DXF drawing writes what is
// drawn in them as the markers, and no line type with a suffix.
TEST(PlanDxfNames, LineTypesNamedAsTheMarkersAreWrittenAsTheMarkers) {
    SDrawkit doc(SFormType(), 0.01);
    const DWORD dash = doc.AddLineType(new SPlanLineType(CString(u"dash"), SPlanLineType::kDotted, 2.0, CString()));
    const DWORD byLayer = doc.AddLineType(new SPlanLineType(CString(u"ByLayer"), SPlanLineType::kSolid, 0.0, CString()));
    const DWORD byBlock = doc.AddLineType(new SPlanLineType(CString(u"byblock"), SPlanLineType::kSolid, 0.0, CString()));
    auto* dashed = new SPlanLayer(CString(u"P"), dash, SPlanColor(1));
    auto* marked = new SPlanLayer(CString(u"Q"), byLayer, SPlanColor(2));
    doc.Add(dashed);
    doc.Add(marked);
    dashed->Add(new SPlanLine(GPoint2d(0, 0), GPoint2d(1000, 0), byLayer, SPlanColor::ByParent));
    dashed->Add(new SPlanLine(GPoint2d(0, 100), GPoint2d(1000, 100), byBlock, SPlanColor::ByParent));
    dashed->Add(new SPlanLine(GPoint2d(0, 200), GPoint2d(1000, 200), kPlanNoID, SPlanColor::ByParent));
    marked->Add(new SPlanLine(GPoint2d(0, 300), GPoint2d(1000, 300), kPlanNoID, SPlanColor::ByParent));
    for (int version : kWrittenVersions) {
        SCOPED_TRACE("written as version " + std::to_string(version));
        const std::string bytes = Exported(doc, version);
        SDxfData written;
        ASSERT_TRUE(dxftest::ReadBytes(written, bytes));
        ExpectNoSuffixedMarker(written);
        // The lines by layer in layer P's line type, the one by block outside
        // any block continuous; layer Q, whose own line type would be a
        // marker, continuous.
        const std::map<long, std::string> shown = {
            {0, "dash"}, {100, "CONTINUOUS"}, {200, "dash"}, {300, "CONTINUOUS"}};
        EXPECT_EQ(ShownLineTypes(*PlanOf(bytes)), shown);
    }
}

// Four layers of four colours whose names the Jw_cad flavour, holding code
// page 932 only, writes alike in pairs ("Câble" and "Cable", "Über" and
// "Uber"), one line on each: every version writes four layers, each line
// read back on its own with its colour.
TEST(PlanDxfNames, LayersTheJwCadFlavourWritesAlikeStayApart) {
    const std::unique_ptr<SDrawkit> plan = PlanOf(Fixture("layers-narrowed-alike.dxf"));
    auto colour = [](int dxf) { return static_cast<int>(SPlanColor(SDxfColor(dxf)).GetIndex()); };
    // Each line's height: its layer's colour.
    const std::map<long, int> colours = {{0, colour(1)}, {100, colour(5)}, {200, colour(3)}, {300, colour(4)}};
    for (int version : kWrittenVersions) {
        SCOPED_TRACE("written as version " + std::to_string(version));
        const std::string bytes = Exported(*plan, version);
        SDxfData written;
        ASSERT_TRUE(dxftest::ReadBytes(written, bytes));
        ExpectDistinct(FoldedNames(written, true), "layer names");
        std::map<long, int> back;
        std::set<std::string> layers;
        for (const Layer& layer : LayersOf(*PlanOf(bytes))) {
            for (const std::string& line : layer.objects) {
                back[std::stol(line.substr(line.rfind(' ') + 1))] = layer.color;
                layers.insert(layer.name);
            }
        }
        EXPECT_EQ(back, colours);
        EXPECT_EQ(layers.size(), 4u);
    }
}

namespace {

// Each path's model-space entities by layer as ezdxf reads them: a line
// "total=<n> audit=<errors> missing=<entities on a layer the table lacks>"
// and a line "layer <name> <count>" for each layer, sorted; nothing when
// ezdxf cannot be used.
std::map<std::string, std::string> EzdxfLayers(const std::vector<std::string>& paths, bool& skip) {
    std::map<std::string, std::string> byPath;
    std::istringstream lines(plantest::ScriptOnFiles("plan_dxf_counts.py", paths, skip));
    std::string line, path;
    while (std::getline(lines, line)) {
        const size_t total = line.find(" total=");
        if (total != std::string::npos) {
            path = line.substr(0, total);
            byPath[path] += line.substr(total + 1) + "\n";
        } else if (line.rfind("layer ", 0) == 0) {
            byPath[path] += line + "\n";
        }
    }
    return byPath;
}

// The same of our reader.
std::string OurLayers(const SDxfData& data) {
    std::map<std::string, int> counts;
    std::set<std::string> table;
    for (int i = 0; i < data.GetLayerSize(); ++i) table.insert(data.GetLayer(i)->GetName().ToUtf8());
    int missing = 0;
    for (int i = 0; i < data.GetSize(); ++i) {
        const std::string layer = data[i]->GetLayer().ToUtf8();
        ++counts[layer];
        if (table.count(layer) == 0) ++missing;
    }
    std::string s = "total=" + std::to_string(data.GetSize()) + " audit=0 missing=" + std::to_string(missing) + "\n";
    for (const auto& [layer, count] : counts) s += "layer " + layer + " " + std::to_string(count) + "\n";
    return s;
}

// Written drawings kept as files, each with our reader's layers of it, for
// ezdxf to read alike.
struct EzdxfReadsAlike {
    dxftest::TempDir dir;
    std::map<std::string, std::string> ours;
    void Add(const std::string& name, const std::string& bytes, const SDxfData& written) {
        const std::string path = dir.File(name.c_str());
        dxftest::PutBytes(path, bytes);
        ours[path] = OurLayers(written);
    }
    // What ezdxf reads of each file is what ours reads; false when ezdxf
    // cannot be used.
    bool Check() {
        std::vector<std::string> paths;
        for (const auto& entry : ours) paths.push_back(entry.first);
        bool skip = false;
        const std::map<std::string, std::string> theirs = EzdxfLayers(paths, skip);
        if (skip) return false;
        EXPECT_EQ(theirs, ours);
        return true;
    }
};

const int kEveryVersion[] = {DXF_VERSION_JWCAD, DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14};

// The bytes of the plan's DXF drawing in `version`, which our reader reads
// into `written`: no byte is a carriage return or a NUL, which no line holds.
std::string ExportedWhole(SDrawkit& doc, int version, SDxfData& written) {
    const std::string bytes = Exported(doc, version);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
    EXPECT_TRUE(dxftest::ReadBytes(written, bytes));
    return bytes;
}

}  // namespace

// Names and a text of a drawing of 2000 holding escapes of a line feed, a
// carriage return and a NUL (layers A\U+000AB, C\U+000DD, E\U+0000F with a
// line each, a text x\U+000Ay): the plan drawing keeps the escapes as
// written, and every version of its DXF drawing reads back, in our reader
// and in ezdxf, with every entity on its own layer.
TEST(PlanDxfNames, EscapesOfControlCharactersStayAsWritten) {
    plantest::FakeFontEngine engine;
    const std::unique_ptr<SDrawkit> plan = PlanOf(Fixture("control-escape-names.dxf"));
    const auto hasControl = [](const CString& text) {
        for (int i = 0; i < text.GetLength(); ++i)
            if (text[i] < 0x20 || text[i] == 0x7F) return true;
        return false;
    };
    std::vector<Layer> layers = LayersOf(*plan);
    for (int i = 0; i < plan->GetSize(); ++i) EXPECT_FALSE(hasControl((*plan)[i]->GetName())) << i;
    const std::vector<Layer> expected = {
        {"0", static_cast<int>(SPlanColor(SDxfColor(7)).GetIndex()), "", {"text x\\U+000Ay"}},
        {"Defpoints", static_cast<int>(SPlanColor(SDxfColor(7)).GetIndex()), "", {}},
        {"A\\U+000AB", static_cast<int>(SPlanColor(SDxfColor(1)).GetIndex()), "", {"line at y 0"}},
        {"C\\U+000DD", static_cast<int>(SPlanColor(SDxfColor(5)).GetIndex()), "", {"line at y 100"}},
        {"E\\U+0000F", static_cast<int>(SPlanColor(SDxfColor(3)).GetIndex()), "", {"line at y 200"}},
    };
    for (Layer& layer : layers) layer.lineType.clear();
    EXPECT_EQ(layers, expected);

    EzdxfReadsAlike files;
    for (int version : kWrittenVersions) {
        SCOPED_TRACE("written as version " + std::to_string(version));
        const std::string bytes = Exported(*plan, version);
        SDxfData written;
        ASSERT_TRUE(dxftest::ReadBytes(written, bytes));
        std::vector<Layer> back = LayersOf(*PlanOf(bytes));
        for (Layer& layer : back) layer.lineType.clear();
        std::vector<Layer> want = expected;
        // A backslash and a plus as the writer writes a symbol name.
        for (Layer& layer : want) {
            std::replace(layer.name.begin(), layer.name.end(), '\\', '_');
            std::replace(layer.name.begin(), layer.name.end(), '+', '-');
        }
        EXPECT_EQ(back, want);
        files.Add("plan" + std::to_string(version) + ".dxf", bytes, written);
    }
    if (!files.Check()) GTEST_SKIP() << "ezdxf cannot be used with /usr/bin/python3";
}

// Names and texts of a plan holding a line feed, a carriage return or a NUL,
// as the plan's setters take them and a plan stored by an older build holds
// them (layers Wall\n2, nul\0here and CR\rX, a line type Dash\nDot, texts
// nul\0here and a\rb): every version of its DXF drawing reads back, in ours
// and in ezdxf, with every layer and object, each such character written as
// its escape (in a name _U-XXXX, as the writer writes \ and + in a name); a
// name that holds that escape already (Wall_U-000A2), or the part before
// the NUL (nul), stays apart.
TEST(PlanDxfNames, LineEndsAndNulsOfNamesAndTextsAreWrittenAsEscapes) {
    plantest::FakeFontEngine engine;
    SDrawkit doc(SFormType(), 0.01);
    const DWORD dashed = doc.AddLineType(new SPlanLineType(CString(u"Dash\nDot"), SPlanLineType::kDotted, 2.0, CString()));
    const DWORD named = doc.AddLineType(new SPlanLineType(CString(u"Dash_U-000ADot"), SPlanLineType::kDotted, 3.0, CString()));
    const CString names[] = {CString(u"Wall\n2"), CString(u"Wall_U-000A2"), CString(u"nul\0here", 8), CString(u"nul"),
                             CString(u"CR\rX")};
    for (int i = 0; i < 5; ++i) {
        auto* layer = new SPlanLayer(names[i], i == 1 ? named : dashed, SPlanColor(i + 1));
        doc.Add(layer);
        layer->Add(new SPlanLine(GPoint2d(0, 100.0 * i), GPoint2d(1000, 100.0 * i), kPlanNoID, SPlanColor::ByParent));
    }
    for (const CString& text : {CString(u"nul\0here", 8), CString(u"a\rb")})
        doc[2]->Add(new SPlanText(text, GPoint2d(0, 500), 3.0, 4, SRadian(), kPlanNoID, SPlanColor::ByParent));
    const auto colour = [](int i) { return static_cast<int>(SPlanColor(i).GetIndex()); };
    const std::vector<Layer> expected = {
        {"Wall_U-000A2", colour(1), "Dash_U-000ADot", {"line at y 0"}},
        {"Wall_U-000A2_2", colour(2), "Dash_U-000ADot_2", {"line at y 100"}},
        {"nul_U-0000here", colour(3), "Dash_U-000ADot", {"line at y 200", "text nul\\U+0000here", "text a\\U+000Db"}},
        {"nul", colour(4), "Dash_U-000ADot", {"line at y 300"}},
        {"CR_U-000DX", colour(5), "Dash_U-000ADot", {"line at y 400"}},
    };
    EzdxfReadsAlike files;
    for (int version : kEveryVersion) {
        SCOPED_TRACE("written as version " + std::to_string(version));
        SDxfData written;
        const std::string bytes = ExportedWhole(doc, version, written);
        ExpectDistinct(FoldedNames(written, true), "layer names");
        ExpectDistinct(FoldedNames(written, false), "line type names");
        EXPECT_EQ(LayersOf(*PlanOf(bytes)), expected);
        files.Add("controls" + std::to_string(version) + ".dxf", bytes, written);
    }
    if (!files.Check()) GTEST_SKIP() << "ezdxf cannot be used with /usr/bin/python3";
}

namespace {

// A dimension holding a text as a plan stored by an older build, or read
// from a drawing, can hold it: the dimension's setter takes no line end.
template <class Dimension>
struct HeldText : Dimension {
    using Dimension::Dimension;
    void Hold(const CString& text) { this->m_Texts[0] = text; }
};

// The texts and block names of a written drawing as our reader reads them,
// in model space and in every block: one line per TEXT, MTEXT and DIMENSION
// with its text and per INSERT with its block's name, and one per line type
// with a comment ("LTYPE <comment>"), sorted.
std::vector<std::string> WrittenTexts(const SDxfData& data) {
    std::vector<std::string> lines;
    for (int i = 0; i < data.GetLineTypeSize(); ++i)
        if (const CString comment = data.GetLineType(i)->GetComment(); !comment.IsEmpty())
            lines.push_back("LTYPE " + comment.ToUtf8());
    const auto add = [&lines](const SDxfObject* entity) {
        if (const auto* text = dynamic_cast<const SDxfText*>(entity))
            lines.push_back("TEXT " + text->GetText().ToUtf8());
        else if (const auto* mtext = dynamic_cast<const SDxfMultiText*>(entity))
            lines.push_back("MTEXT " + mtext->GetText().ToUtf8());
        else if (const auto* dim = dynamic_cast<const SDxfDimension*>(entity))
            lines.push_back("DIMENSION " + dim->GetText().ToUtf8());
        else if (const auto* insert = dynamic_cast<const SDxfInsert*>(entity))
            lines.push_back("INSERT " + insert->GetBlock().ToUtf8());
    };
    for (int i = 0; i < data.GetSize(); ++i) add(data[i]);
    for (int b = 0; b < data.GetBlockSize(); ++b) {
        const SDxfBlock* block = data.GetBlock(b);
        for (int i = 0; i < block->GetSize(); ++i) add((*block)[i]);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The same of ezdxf, by path; false when ezdxf cannot be used.
bool EzdxfTexts(const std::vector<std::string>& paths, std::map<std::string, std::vector<std::string>>& byPath) {
    bool skip = false;
    std::istringstream lines(plantest::ScriptOnFiles("plan_dxf_texts.py", paths, skip));
    std::string line, path;
    while (std::getline(lines, line)) {
        if (std::find(paths.begin(), paths.end(), line) != paths.end())
            byPath[path = line];
        else
            byPath[path].push_back(line);
    }
    return !skip;
}

// What the plan drawing shows of its texts, dimension texts and group
// names, sorted.
std::vector<std::string> PlanTexts(const SPlanObjects& objects) {
    std::vector<std::string> shown;
    for (int i = 0; i < objects.GetSize(); ++i) {
        const SPlanObject* object = objects[i];
        if (const auto* text = dynamic_cast<const SPlanText*>(object)) {
            shown.push_back("text " + text->GetText(kPlanTextKind).ToUtf8());
        } else if (const auto* dim = dynamic_cast<const SPlanDimension*>(object)) {
            shown.push_back("dimension " + dim->GetTexts()[0].ToUtf8());
        } else if (const auto* group = dynamic_cast<const SPlanGroup*>(object)) {
            shown.push_back("group " + group->GetName().ToUtf8());
            for (const std::string& member : PlanTexts(*group)) shown.push_back("in group " + member);
        }
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

}  // namespace

// The lines of `lines` that hold `mark`, in any case.
std::vector<std::string> Holding(const std::vector<std::string>& lines, const std::string& mark) {
    const auto upper = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return s;
    };
    std::vector<std::string> held;
    for (const std::string& line : lines)
        if (upper(line).find(upper(mark)) != std::string::npos) held.push_back(line);
    return held;
}

// Every kind of plan object that carries a text or a name, each given a
// text holding a NUL (nul\0here) or a carriage return and a line feed
// (a\r\nb): a text, a text in a group, a straight and an arc dimension, a
// group (its block's name) and a line type (its comment). Every version of the DXF drawing holds each
// text whole, with what no line holds as its escape (a dimension's own text
// a block's name and a comment as the writer writes a name), our reader and ezdxf read
// the same texts and block names of it, and the plan read back shows each
// text whole. A text of two lines is written as its lines, which hold no
// escape.
TEST(PlanDxfNames, TextsOfEveryKindOfObjectAreWrittenWhole) {
    plantest::FakeFontEngine engine;
    struct Case {
        CString text;
        std::string mark;     // what every line holding the text holds
        std::string escaped;  // as a text is written
        std::string named;    // as a name is written
        bool oneLine;
    };
    const Case cases[] = {
        {CString(u"nul\0here", 8), "nul", "nul\\U+0000here", "nul_U-0000here", true},
        {CString(u"a\r\nb"), "000D", "a\\U+000D\\U+000Ab", "a_U-000D_U-000Ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text " + c.escaped);
        SDrawkit doc(SFormType(), 0.01);
        const DWORD dashed = doc.AddLineType(new SPlanLineType(CString(u"Dash"), SPlanLineType::kDotted, 2.0, c.text));
        auto* layer = new SPlanLayer(CString(u"L"), dashed, SPlanColor(1));
        doc.Add(layer);
        layer->Add(new SPlanText(c.text, GPoint2d(0, 0), 3.0, 4, SRadian(), kPlanNoID, SPlanColor::ByParent));
        auto* dim = new HeldText<SPlanStrDim>(GPoint2d(0, 1000), GPoint2d(2000, 1000), GPoint2d(0, 900),
                                              GPoint2d(2000, 900), kPlanNoID, SPlanColor::ByParent);
        layer->Add(dim);
        dim->Hold(c.text);
        auto* arc = new HeldText<SPlanArcDim>(kPlanNoID, SPlanColor::ByParent);
        layer->Add(arc);
        arc->New(GPoint2d(0, 3000), SRadian());
        arc->Hold(c.text);
        auto* line = new SPlanLine(GPoint2d(0, 5000), GPoint2d(1000, 5000), kPlanNoID, SPlanColor::ByParent);
        layer->Add(line);
        auto* member = new SPlanText(c.text, GPoint2d(0, 5500), 3.0, 4, SRadian(), kPlanNoID, SPlanColor::ByParent);
        layer->Add(member);
        auto* group = new SPlanGroup(c.text, 0.0);
        layer->Add(group);
        SPArray<SPlanObject> members;
        members.Add(line);
        members.Add(member);
        group->Group(members);
        std::string block = c.named;
        for (char& ch : block) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        char id[16];
        std::snprintf(id, sizeof id, "%X", static_cast<unsigned>(group->GetObjectID()));
        block += id;

        dxftest::TempDir dir;
        std::map<std::string, std::vector<std::string>> ours;
        for (int version : kEveryVersion) {
            SCOPED_TRACE("written as version " + std::to_string(version));
            SDxfData written;
            const std::string bytes = ExportedWhole(doc, version, written);
            const std::vector<std::string> texts = WrittenTexts(written);

            // The Jw_cad flavour breaks the dimensions and the group up.
            const bool blocks = version != DXF_VERSION_JWCAD;
            std::vector<std::string> want, shown;
            const auto add = [](std::vector<std::string>& to, const std::string& line, int n) {
                to.insert(to.end(), static_cast<size_t>(n), line);
            };
            add(want, "TEXT " + c.escaped, 2);  // the dimensions' values
            add(want, "LTYPE " + c.named, 1);
            add(shown, "line type comment " + c.named, 1);
            if (blocks) {
                add(want, "DIMENSION " + c.named, 2);
                add(want, "INSERT " + block, 1);
                add(shown, "dimension " + c.named, 2);
            } else {
                add(shown, "text " + c.escaped, 2);
            }
            if (c.oneLine) {
                add(want, (version >= DXF_VERSION_R13 ? "MTEXT " : "TEXT ") + c.escaped, 2);
                add(shown, "text " + c.escaped, blocks ? 1 : 2);
                if (blocks) add(shown, "in group text " + c.escaped, 1);
            }
            std::sort(want.begin(), want.end());
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(Holding(texts, c.mark), want);
            const std::unique_ptr<SDrawkit> back = PlanOf(bytes);
            std::vector<std::string> backTexts;
            for (int i = 0; i < back->GetLineTypes().GetSize(); ++i)
                if (const auto* type = dynamic_cast<const SPlanLineType*>(back->GetLineTypes()[i]))
                    backTexts.push_back("line type comment " + type->GetComment().ToUtf8());
            for (int i = 0; i < back->GetSize(); ++i)
                for (const std::string& text : PlanTexts(*(*back)[i])) backTexts.push_back(text);
            std::sort(backTexts.begin(), backTexts.end());
            EXPECT_EQ(Holding(backTexts, c.mark), shown);

            const std::string path = dir.File(("texts" + std::to_string(version) + ".dxf").c_str());
            dxftest::PutBytes(path, bytes);
            ours[path] = texts;
        }
        std::map<std::string, std::vector<std::string>> theirs;
        std::vector<std::string> paths;
        for (const auto& entry : ours) paths.push_back(entry.first);
        if (!EzdxfTexts(paths, theirs)) GTEST_SKIP() << "ezdxf cannot be used with /usr/bin/python3";
        EXPECT_EQ(theirs, ours);
    }
}
