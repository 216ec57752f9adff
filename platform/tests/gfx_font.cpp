// The dialogs' and drawings' face names resolve to the Japanese faces installed here.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <QFontInfo>
#include <QGuiApplication>

#include "platform/gfx/font.h"

TEST(Fonts, OriginalFaceNamesResolveToJapaneseFaces) {
    if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "gfx_font";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    platform::gfx::InstallFontSubstitutions();
    const QString text = QString::fromUtf16(u"鉄筋コンクリート造 型枠");
    struct Case {
        const char16_t* face;
        const char* expect;  // a family name prefix
    } cases[] = {
        {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"MS Shell Dlg", "IPAPGothic"}, {u"Meiryo UI", "IPAPGothic"},
        {u"ＭＳ Ｐ明朝", "IPAPMincho"},     {u"ＭＳ 明朝", "IPAMincho"},       {u"ＭＳ ゴシック", "IPAGothic"},
    };
    for (const Case& c : cases) {
        QFont f(QString::fromUtf16(c.face));
        f.setPixelSize(16);
        const QString family = platform::gfx::RenderedFamily(f, text);
        EXPECT_TRUE(platform::gfx::IsJapaneseFamily(family)) << family.toStdString();
        // Where the IPA faces are installed they come first.
        if (!QFontInfo(QFont(QString::fromLatin1(c.expect))).exactMatch()) continue;
        EXPECT_TRUE(family.startsWith(QString::fromLatin1(c.expect), Qt::CaseInsensitive)) << family.toStdString();
    }
    EXPECT_FALSE(platform::gfx::IsJapaneseFamily(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(platform::gfx::RenderedFamily(QFont(), QString()).isEmpty());
}
