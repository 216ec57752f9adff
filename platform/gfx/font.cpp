#include "platform/gfx/font.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

namespace platform::gfx {

void InstallFontSubstitutions() {
    const QStringList gothicP{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList minchoP{QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP")};
    const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP")};
    for (const char16_t* face : {u"ＭＳ Ｐゴシック", u"MS PGothic", u"Meiryo UI", u"メイリオ", u"Meiryo", u"MS Shell Dlg",
                                 u"MS Shell Dlg 2", u"MS UI Gothic"})
        QFont::insertSubstitutions(QString::fromUtf16(face), gothicP);
    for (const char16_t* face : {u"ＭＳ Ｐ明朝", u"MS PMincho"}) QFont::insertSubstitutions(QString::fromUtf16(face), minchoP);
    for (const char16_t* face : {u"ＭＳ ゴシック", u"MS Gothic"}) QFont::insertSubstitutions(QString::fromUtf16(face), gothic);
    for (const char16_t* face : {u"ＭＳ 明朝", u"MS Mincho"}) QFont::insertSubstitutions(QString::fromUtf16(face), mincho);
}

QString RenderedFamily(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QString() : runs.front().rawFont().familyName();
}

bool IsJapaneseFamily(const QString& family) {
    return family.startsWith(QStringLiteral("IPA"), Qt::CaseInsensitive) ||
           (family.startsWith(QStringLiteral("Noto "), Qt::CaseInsensitive) && family.contains(QStringLiteral("CJK"), Qt::CaseInsensitive));
}

}  // namespace platform::gfx
