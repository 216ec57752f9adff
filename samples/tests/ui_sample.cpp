// The bundled sample in the list program: the main frame opens it, the
// formwork and concrete statements add up to what the building's solids
// measure, and the formwork statement prints to a PDF with those figures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QProcess>

#include "jobbook/project/buildingdata.h"
#include "kivlist/statements/concreteview.h"
#include "kivlist/statements/moldview.h"
#include "kivlist/ui/tests/ui_fixture.h"
#include "samples/sample/samplebuilding.h"

namespace {

using namespace kivlisttest;

std::string PdfText(const std::string& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return std::string();
    return process.readAllStandardOutput().toStdString();
}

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
    EXPECT_TRUE(hooks.texts.empty());

    const std::string pdf = folder + "/formwork.pdf";
    EXPECT_GE(moldFrame->PrintMarkedPagesToPdf(Wide(pdf)), 1);
    const std::string text = PdfText(pdf);
    ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils) is needed";
    EXPECT_NE(text.find("本館"), std::string::npos);
    EXPECT_NE(text.find("型枠計算書"), std::string::npos);
    const std::string total = Utf8(FormatQuantityText(area));
    EXPECT_NE(text.find(total), std::string::npos) << total;
}

}  // namespace
