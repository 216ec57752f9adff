// The bundled sample in the perspective viewer: the program opens it with
// the building shown, and the image it exports is the building drawn over
// the background, its columns, girders and wall in their members' colours.
// Skipped with a message where no OpenGL context can be made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include "kivview/export/imageexport.h"
#include "kivview/ui/app.h"
#include "kivview/ui/glscene.h"
#include "kivview/ui/mainframe.h"
#include "kivview/ui/perspectiveframe.h"
#include "kivview/ui/perspectiveview.h"
#include "morv/tests/ui_testenv.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"
#include "samples/sample/samplebuilding.h"

namespace {

struct Recorder : platform::ui::Hooks {
    std::vector<std::u16string> texts;
    int MessageBox(const CStringW& text, const CStringW&, UINT flags) override
    {
        texts.emplace_back(text.GetString());
        return platform::ui::DefaultButton(flags);
    }
};

CStringW Wide(const std::string& s) { return CStringW::FromUtf8(s.c_str()); }

QColor FromColorRef(COLORREF c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// Whether the pixel is the member colour as lit: the same hue give or take
// a little (the lights are faintly tinted) and clearly coloured.
bool LitColourOf(QRgb pixel, const QColor& member)
{
    const QColor p(pixel);
    if (p.hsvSaturation() < member.hsvSaturation() / 2 || p.value() < 60)
        return false;
    const int d = std::abs(p.hsvHue() - member.hsvHue());
    return std::min(d, 360 - d) <= 12;
}

class SampleViewer : public ::testing::Test {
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
        savedBuffer = g_nBufferSize;
    }
    void TearDown() override
    {
        app.reset();
        if (previous)
            platform::ui::SetHooks(previous);
        g_nBufferSize = savedBuffer;
        (void)::chdir("/");
    }

    Recorder hooks;
    platform::ui::Hooks* previous = nullptr;
    std::string folder, path;
    std::unique_ptr<CKivViewerApp> app;
    int savedBuffer = 1;
};

TEST_F(SampleViewer, ShowsTheBuildingAndExportsItsPicture)
{
    app = std::make_unique<CKivViewerApp>();
    app->m_strProgramFolder = Wide(folder + "/bin");
    app->m_strInstallFolder = Wide(folder + "/products");
    ASSERT_TRUE(app->InitInstance({QString::fromStdString(path)}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(hooks.texts.empty());
    ASSERT_NE(app->GetDocument(), nullptr);
    EXPECT_TRUE(app->GetDocument()->IsBuildingShown(kivsample::kBuildingID));
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    CPerspectiveView* view = frame->GetPerspectiveView();
    ASSERT_NE(view, nullptr);
    view->FitAll(false);
    g_nBufferSize = 0;  // a 2048-pixel image

    const std::string png = folder + "/sample.png";
    ASSERT_TRUE(view->ExportImage(Wide(png)));
    QImage image(QString::fromStdString(png), "png");
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(2048, 2048));

    // The background of the picture, as in its corner.
    const QRgb back = image.pixel(0, 0) & 0xffffff;
    // Base parts codes of the members and what each must show at least.
    struct Member {
        int code;
        const char* name;
        long pixels = 0;
    } members[] = {{2, "footings"}, {4, "columns"}, {6, "girders"}, {11, "slab"}, {14, "wall"}};
    long drawn = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if ((p & 0xffffff) == back)
                continue;
            ++drawn;
            for (Member& m : members)
                m.pixels += LitColourOf(p, FromColorRef(SFaceColoring::PartsColor(m.code)));
        }
    const long sampled = long(image.width() / 2) * (image.height() / 2);
    EXPECT_GT(drawn, sampled / 20) << "the building covers almost nothing";
    EXPECT_LT(drawn, sampled) << "no background left";
    for (const Member& m : members)
        EXPECT_GT(m.pixels, 200) << m.name << " not seen in their colour";
}

}  // namespace
