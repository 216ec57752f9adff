// Image export and printing apart from OpenGL: the image side of each
// buffer class, the projection rectangles and the format by extension.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "kivview/export/imageexport.h"
#include "morv/tests/readonlyfolder.h"
#include "platform/core/qstring_conv.h"

namespace {

CStringW W(const QString& s) { return FromQString(s); }

TEST(ImageBufferSide, ByBufferClass) {
    EXPECT_EQ(ImageBufferSide(0), 2048);
    EXPECT_EQ(ImageBufferSide(1), 4096);
    EXPECT_EQ(ImageBufferSide(2), 8192);
    EXPECT_EQ(ImageBufferSide(3), 2048);
    EXPECT_EQ(ImageBufferSide(-1), 2048);
}

TEST(ProjectionRects, ExportSquaresAndPrintTakesThePageAspect) {
    EXPECT_EQ(ExportProjectionRect(CRect(0, 0, 800, 600)), CRect(0, 0, 800, 800));
    EXPECT_EQ(ExportProjectionRect(CRect(0, 0, 300, 500)), CRect(0, 0, 500, 500));
    // A landscape page widens a 4:3 client, a portrait one heightens it.
    EXPECT_EQ(PrintProjectionRect(CRect(0, 0, 400, 300), CRect(0, 0, 6000, 3000)), CRect(0, 0, 600, 300));
    EXPECT_EQ(PrintProjectionRect(CRect(0, 0, 400, 300), CRect(0, 0, 2000, 3000)), CRect(0, 0, 400, 600));
    EXPECT_EQ(PrintProjectionRect(CRect(0, 0, 400, 300), CRect(0, 0, 4000, 3000)), CRect(0, 0, 400, 300));
    // An empty page leaves the client as it is.
    EXPECT_EQ(PrintProjectionRect(CRect(0, 0, 400, 300), CRect()), CRect(0, 0, 400, 300));
}

TEST(ImageFormatForPath, ExtensionsOfTheFiveEncoders) {
    const struct {
        const char16_t* path;
        const char* format;
    } cases[] = {
        {u"C:\\out\\view.bmp", "BMP"}, {u"/tmp/view.DIB", "BMP"},    {u"view.jpg", "JPEG"},
        {u"view.Jpeg", "JPEG"},        {u"view.jfif", "JPEG"},       {u"view.png", "PNG"},
        {u"view.PNG", "PNG"},          {u"view.gif", "GIF"},         {u"view.jp", nullptr},
        {u"view.TIF", "TIFF"},         {u"view.tiff", "TIFF"},       {u"view.gi", nullptr},
        {u"view", nullptr},            {u"dir.png/view", nullptr},   {u"view.png.txt", nullptr},
    };
    for (const auto& c : cases) {
        const char* f = ImageFormatForPath(CStringW(c.path));
        if (c.format)
            EXPECT_STREQ(f, c.format) << ToQString(c.path).toStdString();
        else
            EXPECT_EQ(f, nullptr) << ToQString(c.path).toStdString();
    }
}

TEST(SaveImageByExtension, WritesKnownFormatsAndNothingElse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(64, 32, QImage::Format_RGB888);
    image.fill(QColor(255, 255, 255));
    for (int x = 0; x < 64; ++x) image.setPixelColor(x, 16, QColor(0, 0, 0));
    const struct {
        const char* name;
        const char* read;
    } cases[] = {{"a.png", "png"}, {"b.jpeg", "jpeg"}, {"c.bmp", "bmp"}, {"d.tif", "tiff"},
                 {"f.gif", "gif"}, {"g.xyz", nullptr}, {"e", nullptr}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        EXPECT_EQ(SaveImageByExtension(image, W(path)), c.read != nullptr) << c.name;
        EXPECT_EQ(QFileInfo::exists(path), c.read != nullptr) << c.name;
        if (!c.read) continue;
        const QImage back(path, c.read);
        ASSERT_EQ(back.size(), image.size()) << c.name;
        EXPECT_LT(qRed(back.pixel(5, 16)), 40) << c.name;
        EXPECT_GT(qRed(back.pixel(5, 2)), 215) << c.name;
    }
    // GIF and TIFF keep every pixel of a picture of few colours.
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb((x * 37) % 256 & 0xe0, (y * 53) % 256 & 0xe0, ((x + y) * 11) % 256 & 0xc0));
    for (const char* name : {"exact.gif", "exact.tif"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(SaveImageByExtension(picture, W(path))) << name;
        const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), picture.size()) << name;
        int different = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) different += back.pixel(x, y) != picture.pixel(x, y);
        EXPECT_EQ(different, 0) << name;
    }
    // A file of the user's is left as it was when writing over it fails
    // (its permissions enforced also when the tests run as root).
    for (const char* name : {"kept.png", "kept.gif"}) {
        const QString kept = dir.filePath(QString::fromLatin1(name));
        {
            QFile f(kept);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        QFile::setPermissions(kept, QFileDevice::ReadOwner);
        {
            PermissionsEnforced enforced;
            EXPECT_FALSE(SaveImageByExtension(image, W(kept))) << name;
        }
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(f.readAll(), QByteArray("mine")) << name;
    }
    // A path that cannot be written reports failure.
    EXPECT_FALSE(SaveImageByExtension(image, W(dir.filePath("missing/dir/x.png"))));
    EXPECT_FALSE(SaveImageByExtension(QImage(), W(dir.filePath("null.png"))));
}

}  // namespace
