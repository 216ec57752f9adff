// Help > 目次 opens the user's guide (kivtools.pdf, built beside the
// program) in the desktop's PDF viewer, and says so where no viewer is
// installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "kivlist/ui/mainframe.h"
#include "kivlist/ui/tests/ui_fixture.h"
#include "morv/tests/fakedesktop.h"

using namespace kivlisttest;

namespace {

class HelpTest : public OwnSettingsFixture {};

TEST_F(HelpTest, TheGuideOpensInThePdfViewerOrTheMissingViewerIsTold)
{
    // The guide as the build places it beside the program.
    const std::string guide = folder + "/bin/kivtools.pdf";
    std::filesystem::create_directories(folder + "/bin");
    std::filesystem::copy_file(KIV_BINARY_DIR "/kivlist/kivtools.pdf", guide,
                               std::filesystem::copy_options::overwrite_existing);
    Launch({QString::fromStdString(path)});
    CMainFrame* frame = app->GetMainFrame();
    EXPECT_EQ(frame->GetHelpFilePath(), Wide(guide));
    {
        FakeDesktop desktop(folder + "/desktop", true, "evince.desktop");
        hooks.texts.clear();
        ASSERT_TRUE(frame->RouteCommand(CMainFrame::kHelp));
        EXPECT_EQ(desktop.Opened(), guide);
        EXPECT_TRUE(hooks.texts.empty());
    }
    {
        FakeDesktop desktop(folder + "/nodesktop", true, "");
        hooks.texts.clear();
        ASSERT_TRUE(frame->RouteCommand(CMainFrame::kHelp));
        EXPECT_EQ(desktop.Opened(false), "");
        ASSERT_EQ(hooks.texts.size(), 1u);
        EXPECT_NE(hooks.texts[0].find(u"表示するプログラムが見つかりません"), std::u16string::npos);
        EXPECT_NE(hooks.texts[0].find(Wide(guide).GetString()), std::u16string::npos);
    }
}

}  // namespace
