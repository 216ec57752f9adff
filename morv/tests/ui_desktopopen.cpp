// Documents go to the desktop's application for their type through
// xdg-open, and web pages to its browser; where there is none (no xdg-open,
// no application for the type, no browser) the caller is told so instead of
// nothing happening.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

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
        EXPECT_EQ(desktop.Opened(c.opened), c.opened ? document : std::string());
    }
}

// The maker's pages and the links of the directory: xdg-open started
// without a browser to give the page to fails out of sight, so a browser
// must be named (the environment, the desktop's handler of the scheme) or be
// one of those xdg-open falls back on.
TEST(DesktopOpen, ShowsWebPagesOnlyWhereABrowserIsInstalled)
{
    UiApp();
    const std::string root = UiTestHome() + "/webpage";
    const std::string url = "https://www.example.com/kiv/ 更新.html";
    std::string saved[2];
    const char* names[2] = {"BROWSER", "DEFAULT_BROWSER"};
    for (int i = 0; i < 2; ++i) {
        if (const char* value = ::getenv(names[i]))
            saved[i] = value;
        ::unsetenv(names[i]);
    }
    struct Case {
        const char* name;
        bool opener;           // xdg-open is installed
        const char* query;     // what xdg-mime answers for https (null: not installed)
        const char* program;   // a further program installed (null: none)
        const char* browser;   // $BROWSER (null: unset)
        bool opened;
    } cases[] = {
        {"nothing at all", false, nullptr, nullptr, nullptr, false},
        {"xdg-open without a browser", true, "", nullptr, nullptr, false},
        {"xdg-open, a text editor", true, "", "gedit", nullptr, false},
        {"the desktop's browser", true, "firefox-esr.desktop", nullptr, nullptr, true},
        {"a browser xdg-open falls back on", true, "", "x-www-browser", nullptr, true},
        {"firefox on the path", true, "", "firefox", nullptr, true},
        {"a browser named in the environment", true, "", nullptr, "xdg-open", true},
        {"xdg-open without xdg-mime", true, nullptr, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDesktop desktop(root + "/" + std::to_string(&c - cases), c.opener, c.query, "x-scheme-handler/https");
        if (c.program)
            desktop.AddProgram(c.program);
        if (c.browser)
            ::setenv("BROWSER", c.browser, 1);
        EXPECT_EQ(OpenWebPage(QString::fromStdString(url)), c.opened);
        ::unsetenv("BROWSER");
        // xdg-open is given the address as it is.
        EXPECT_EQ(desktop.Opened(c.opened), c.opened ? url : std::string());
    }
    for (int i = 0; i < 2; ++i)
        if (!saved[i].empty())
            ::setenv(names[i], saved[i].c_str(), 1);
}

}  // namespace
