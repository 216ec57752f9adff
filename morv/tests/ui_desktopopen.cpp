// Documents go to the desktop's application for their type through
// xdg-open; where there is none (no xdg-open, or no application for the
// type) the caller is told so instead of nothing happening.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "morv/tests/fakedesktop.h"
#include "morv/tests/ui_testenv.h"
#include "morv/ui/desktopopen.h"

namespace {

TEST(DesktopOpen, StartsTheViewerOnlyWhereOneIsInstalled)
{
    UiApp();
    const std::string root = UiTestHome() + "/desktopopen";
    const std::string document = root + "/ガイド kivtools.pdf";
    std::filesystem::create_directories(root);
    std::ofstream(document) << "%PDF-1.4";
    struct Case {
        const char* name;
        bool opener;        // xdg-open is installed
        const char* query;  // what xdg-mime answers (null: not installed)
        bool opened;
    } cases[] = {
        {"no xdg-open", false, "evince.desktop", false},
        {"no application for PDF", true, "", false},
        {"a PDF viewer", true, "evince.desktop", true},
        {"xdg-open without xdg-mime", true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desktop(root + "/" + std::to_string(&c - cases), c.opener, c.query);
        EXPECT_EQ(OpenInDesktopApplication(CStringW::FromUtf8(document.c_str()), QStringLiteral("application/pdf")),
                  c.opened);
        // The viewer is started on its own with the document's path as it is.
        EXPECT_EQ(desktop.Opened(c.opened ? 5000 : 300), c.opened ? document : std::string());
    }
}

}  // namespace
