// The bundled sample opened in the perspective viewer, for the programs'
// tests: each test gets its own folder with its own settings files and a copy
// of the sample, and the message boxes shown are recorded. Skipped with a
// message where no OpenGL context can be made on the display.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "kivview/ui/app.h"
#include "kivview/ui/glscene.h"
#include "morv/tests/ui_testenv.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"

namespace kivsample::tests {

struct Recorder : platform::ui::Hooks {
    std::vector<std::u16string> texts;
    int MessageBox(const CStringW& text, const CStringW&, UINT flags) override
    {
        texts.emplace_back(text.GetString());
        return platform::ui::DefaultButton(flags);
    }
};

inline CStringW Wide(const std::string& s) { return CStringW::FromUtf8(s.c_str()); }

class SampleViewerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiApp();
        SGLOffscreen probe;
        if (!probe.Create(16, 16))
            GTEST_SKIP() << "no OpenGL context can be made on this display";
        folder = UiTestHome() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        platform::os::SettingsStore::Instance().SetFiles(folder + "/user.reg", folder + "/machine.reg");
        previous = platform::ui::SetHooks(&hooks);
        path = folder + "/sample.kiv";
        std::filesystem::copy_file(KIV_SAMPLE_DIR "/sample.kiv", path,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override
    {
        app.reset();
        if (previous)
            platform::ui::SetHooks(previous);
        (void)::chdir("/");
    }

    // The program made with its folders below the test's own, started on
    // the copy of the sample.
    bool StartOnSample()
    {
        app = std::make_unique<CKivViewerApp>();
        app->m_strProgramFolder = Wide(folder + "/bin");
        app->m_strInstallFolder = Wide(folder + "/products");
        return app->InitInstance({QString::fromStdString(path)});
    }

    Recorder hooks;
    platform::ui::Hooks* previous = nullptr;
    std::string folder, path;
    std::unique_ptr<CKivViewerApp> app;
};

}  // namespace kivsample::tests
