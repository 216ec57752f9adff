// The bundled sample in the list program: the main frame opens it, the
// formwork and concrete statements add up to what the building's solids
// measure and show, per member kind, the quantities worked out by hand from
// the sample's dimensions; the earthwork statement its excavation, back-fill
// and spoil; the formwork statement prints to a PDF with those figures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <QProcess>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "kivlist/statements/concreteview.h"
#include "kivlist/statements/earthview.h"
#include "kivlist/statements/entityview.h"
#include "kivlist/statements/moldview.h"
#include "material/lists/list.h"
#include "kivlist/ui/tests/ui_fixture.h"
#include "object/partstable.h"
#include "samples/sample/samplebuilding.h"
#include "samples/tests/sample_figures.h"

namespace {

using namespace kivlisttest;

std::string Utf8(const CStringW& s) { return QString::fromUtf16(s.GetString()).toStdString(); }

class SampleProgram : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        path = KIV_SAMPLE_DIR "/sample.kiv";
    }
};

TEST_F(SampleProgram, StatementsAddUpToTheSolidsAndPrint)
{
    Start();
    EXPECT_TRUE(hooks.texts.empty());
    SProjectData* project = app->GetDocument().GetProject();
    EXPECT_EQ(std::u16string(project->Name.GetString()), u"サンプル工事");
    SBuildingData* building = project->GetBuilding(kivsample::kBuildingID);
    ASSERT_NE(building, nullptr);
    const kivsample::Measures solids = kivsample::Measure(*building);
    ASSERT_GT(solids.bodies, 0);

    // Each statement cell is rounded to two decimals before it is added:
    // the totals may stray by half a hundredth per body.
    const double tolerance = 0.005 * solids.bodies + 1e-9;
    auto* concreteFrame = app->OpenStatement(kivsample::kBuildingID, CBuildingDoc::kActual, StatementKind::Concrete);
    ASSERT_NE(concreteFrame, nullptr);
    auto* concrete = static_cast<CConcreteView*>(concreteFrame->GetStatementView());
    const double volume = concrete->GetVolumeTotal(kAnyPageID, kAnyPageID, kAnyPart, kAnyPageID, nullptr);
    EXPECT_NEAR(volume, solids.concrete, tolerance);

    auto* moldFrame = app->OpenStatement(kivsample::kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(moldFrame, nullptr);
    auto* mold = static_cast<CMoldView*>(moldFrame->GetStatementView());
    const double area = mold->GetTotal(kAnyPageID, kAnyPageID, kAnyPart, 0, nullptr);
    EXPECT_NEAR(area, solids.formwork, tolerance);
    // The two spans share the totals out between them.
    const SSpanList& spans = building->GetInputData()->GetList().m_Span;
    const DWORD a = spans.Find(u"A工区"), b = spans.Find(u"B工区");
    const double inA = mold->GetTotal(a, kAnyPageID, kAnyPart, 0, nullptr);
    const double inB = mold->GetTotal(b, kAnyPageID, kAnyPart, 0, nullptr);
    EXPECT_GT(inA, 0.0);
    EXPECT_GT(inB, 0.0);
    EXPECT_NEAR(inA + inB, area, 1e-9);
    EXPECT_NEAR(concrete->GetVolumeTotal(a, kAnyPageID, kAnyPart, kAnyPageID, nullptr) +
                    concrete->GetVolumeTotal(b, kAnyPageID, kAnyPart, kAnyPageID, nullptr),
                volume, 1e-9);
    EXPECT_TRUE(hooks.texts.empty());

    const std::string pdf = folder + "/formwork.pdf";
    EXPECT_GE(moldFrame->PrintMarkedPagesToPdf(Wide(pdf)), 1);
    const std::string text = PdfText(pdf);
    ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils) is needed";
    EXPECT_NE(text.find("本館"), std::string::npos);
    EXPECT_NE(text.find("型枠計算書"), std::string::npos);
    // The finishes' formwork kinds have their columns.
    for (const char* word : {"打放", "タイル下"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
    const std::string total = Utf8(FormatQuantityText(area));
    EXPECT_NE(text.find(total), std::string::npos) << total;
}

// The statements' totals of each member kind are the concrete and formwork
// a user works out from the dimensions (to the statements' hundredths); the
// earthwork statement has the pits, their back-fill and what is left to
// carry away.
TEST_F(SampleProgram, StatementsShowTheFiguresWorkedOutByHand)
{
    Start();
    const samplefigures::Figures hand = samplefigures::Work();
    auto* concreteFrame = app->OpenStatement(kivsample::kBuildingID, CBuildingDoc::kActual, StatementKind::Concrete);
    auto* moldFrame = app->OpenStatement(kivsample::kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    auto* earthFrame = app->OpenStatement(kivsample::kBuildingID, CBuildingDoc::kActual, StatementKind::EarthWork);
    ASSERT_NE(concreteFrame, nullptr);
    ASSERT_NE(moldFrame, nullptr);
    ASSERT_NE(earthFrame, nullptr);
    auto* concrete = static_cast<CConcreteView*>(concreteFrame->GetStatementView());
    auto* mold = static_cast<CMoldView*>(moldFrame->GetStatementView());
    auto* earth = static_cast<CEarthWorkView*>(earthFrame->GetStatementView());

    constexpr double kHundredth = 0.01 + 1e-9;
    struct Kind {
        const char* name;
        int parts;  // parts code, or every part
        samplefigures::Quantity want;
    } kinds[] = {{"columns", SPartsList::BasePartsToParts(4), hand.columns},
                 {"girders", SPartsList::BasePartsToParts(6), hand.girders},
                 {"slab", SPartsList::BasePartsToParts(11), hand.slab},
                 {"wall", SPartsList::BasePartsToParts(14), hand.wall},
                 {"footings", SPartsList::BasePartsToParts(2), hand.footings},
                 {"staircase", SPartsList::BasePartsToParts(16), hand.stair},
                 {"all", kAnyPart, hand.Total()}};
    for (const Kind& k : kinds) {
        EXPECT_NEAR(concrete->GetVolumeTotal(kAnyPageID, kAnyPageID, k.parts, kAnyPageID, nullptr), k.want.concrete,
                    kHundredth)
            << k.name;
        EXPECT_NEAR(mold->GetTotal(kAnyPageID, kAnyPageID, k.parts, 0, nullptr), k.want.formwork, kHundredth) << k.name;
    }
    EXPECT_NEAR(earth->GetExcavationTotal(kAnyPageID, nullptr), hand.excavation, kHundredth);
    EXPECT_NEAR(earth->GetBackFillTotal(kAnyPageID, nullptr), hand.backFill, kHundredth);
    // The back-fill is soil out of the pits: the rest goes away.
    EXPECT_NEAR(earth->GetSurplusSoil(nullptr), hand.spoil, kHundredth);
    EXPECT_TRUE(hooks.texts.empty());
}

// The count and length statement of the sample: four footings, four
// columns of 3 m on four stubs of 0.5 m, the window; girders and the wall
// in metres.
TEST_F(SampleProgram, CountAndLengthStatement)
{
    Start();
    auto* frame = app->OpenStatement(kivsample::kBuildingID, CBuildingDoc::kActual, StatementKind::Entity);
    ASSERT_NE(frame, nullptr);
    auto* entity = static_cast<CEntityView*>(frame->GetStatementView());
    constexpr DWORD any = 0x7fffffff;
    struct Case {
        int kind;
        double quantity;
    } cases[] = {{1, 4.0}, {3, 8.0}, {4, 14.0}, {11, 1.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(entity->GetReportQuantity(c.kind, any, any, any), c.quantity, 1e-9)
            << Utf8(CEntityView::GetKindLabel(c.kind));
        EXPECT_NEAR(entity->GetQuantityTotal(c.kind, any, any, any, nullptr), c.quantity, 1e-9);
    }
    EXPECT_NEAR(entity->GetReportQuantity(5, any, any, any), 2 * 7.4, 1e-9);  // girders between the columns
    EXPECT_NEAR(entity->GetReportQuantity(7, any, any, any), 8.0, 1e-9);      // the wall
    EXPECT_TRUE(hooks.texts.empty());
}

// The earthwork statement: the excavation and the levelling concrete of
// the four footings add up to their solids' volumes.
TEST_F(SampleProgram, EarthworkStatementAddsUpToTheSolids)
{
    Start();
    SBuildingData* building = app->GetDocument().GetProject()->GetBuilding(kivsample::kBuildingID);
    ASSERT_NE(building, nullptr);
    auto volume = [&](int group) {
        double v = 0.0;
        const SObjects& solids = *building->GetActualObjectsData()->GetObjects(group);
        for (INT_PTR i = 0; i < solids.GetSize(); ++i)
            v += std::fabs(solids[i]->GetVolume()) / 1e9;
        return v;
    };
    auto* frame = app->OpenStatement(kivsample::kBuildingID, CBuildingDoc::kActual, StatementKind::EarthWork);
    ASSERT_NE(frame, nullptr);
    auto* earth = static_cast<CEarthWorkView*>(frame->GetStatementView());
    const double tolerance = 0.005 * 4 + 1e-9;  // four records, each rounded
    const double excavation = volume(3);
    EXPECT_GT(excavation, 0.0);
    EXPECT_NEAR(earth->GetExcavationTotal(kAnyPageID, nullptr), excavation, tolerance);
    EXPECT_GT(volume(6), 0.1);
    EXPECT_NEAR(earth->GetLevelingConcreteTotal(kAnyPageID, -1, nullptr), volume(6), tolerance);
    EXPECT_TRUE(hooks.texts.empty());
}

#ifdef KIV_VIEWER_PROGRAM
// The viewer is one click away: the tools menu offers it while its program
// lies beside the list program, in the build tree (each program in a
// folder of its own) or in the same folder, and drops the item when it is
// gone.
TEST_F(SampleProgram, ToolsMenuOffersTheViewerBesideTheProgram)
{
    Start();
    namespace fs = std::filesystem;
    CMainFrame* frame = app->GetMainFrame();
    QMenu* tools = frame->GetToolsMenu();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(std::u16string(CMainFrame::GetToolProgram(CMainFrame::kStartKivView)), u"kivview");
    app->m_strInstallFolder = Wide(folder + "/products");  // not there

    // As built: kivlist/kivlist and kivview/kivview.
    app->m_strProgramFolder = Wide(KIV_LIST_PROGRAM_DIR);
    frame->OnInitMenu(tools);
    EXPECT_NE(CPaneBayMDIFrameWnd::FindCommand(tools, CMainFrame::kStartKivView), nullptr);
    EXPECT_EQ(Utf8(app->FindProgram(u"kivview")), fs::path(KIV_VIEWER_PROGRAM).lexically_normal().string());

    // Installed side by side.
    const fs::path bin = fs::path(folder) / "bin";
    fs::create_directories(bin);
    fs::remove(bin / "kivview");
    fs::create_symlink(KIV_VIEWER_PROGRAM, bin / "kivview");
    app->m_strProgramFolder = Wide(bin.string());
    frame->OnInitMenu(tools);
    EXPECT_NE(CPaneBayMDIFrameWnd::FindCommand(tools, CMainFrame::kStartKivView), nullptr);
    EXPECT_EQ(Utf8(app->FindProgram(u"kivview")), (bin / "kivview").string());

    fs::remove(bin / "kivview");
    frame->OnInitMenu(tools);
    EXPECT_EQ(CPaneBayMDIFrameWnd::FindCommand(tools, CMainFrame::kStartKivView), nullptr);
    EXPECT_TRUE(hooks.texts.empty());
}
#endif

}  // namespace
