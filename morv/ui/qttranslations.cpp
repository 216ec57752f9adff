#include "morv/ui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Texts of Qt's dialogs that the installed Japanese catalogue leaves
// untranslated, by context and source text.
struct SSupplement {
    const char* context;
    const char* source;
    const char16_t* text;
};

constexpr SSupplement kSupplements[] = {
    // The file dialog's type column.
    {"QAbstractFileIconProvider", "Folder", u"フォルダ"},
    {"QAbstractFileIconProvider", "Drive", u"ドライブ"},
    {"QAbstractFileIconProvider", "File", u"ファイル"},
    {"QAbstractFileIconProvider", "Shortcut", u"ショートカット"},
    {"QAbstractFileIconProvider", "Unknown", u"不明"},
    // The print dialog's options.
    {"QPrintSettingsOutput", "Pages", u"ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: "
     "3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     u"ページまたは範囲をカンマで区切って指定します。範囲は 2 つの数をハイフンでつないで指定します。"
     u"例: 3,5-7,9 はページ 3、5、6、7、9 を印刷します。"},
    {"QPrintSettingsOutput", "Double Sided Printing", u"両面印刷"},
    {"QPrintSettingsOutput", "Off", u"しない"},
    {"QPrintSettingsOutput", "Long side binding", u"長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", u"短辺綴じ"},
    {"QPrintPropertiesWidget", "Advanced", u"詳細設定"},
    {"QPrintPropertiesWidget", "Job Options", u"ジョブオプション"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     u"競合しているオプションがあります。修正してください。"},
    {"QPrintDialog", "Invalid Pages Definition", u"ページの指定が正しくありません"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges and "
     "make sure ranges do not intersect with each other.",
     u"%1 は正しい書き方ではありません。ページと範囲は ',' で区切り、範囲は '-' でつなぎ、"
     u"範囲どうしが重ならないように指定してください。"},
    {"QPrintDialog", "Duplex Settings Conflicts", u"両面印刷の設定の競合"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     u"両面印刷の設定が競合しています。修正しますか?"},
};

class CSupplementTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        if (context && source)
            for (const SSupplement& s : kSupplements)
                if (std::strcmp(s.context, context) == 0 && std::strcmp(s.source, source) == 0)
                    return QString::fromUtf16(s.text);
        return QString();
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

void UseJapaneseSystemLocale()
{
    // Qt reads the system locale from these variables once, when it is first
    // asked; they are set for that moment only and then put back.
    static const char* const kNames[] = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES", "LANG",
                                         "LANGUAGE"};
    std::optional<std::string> saved[std::size(kNames)];
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (const char* value = std::getenv(kNames[i]))
            saved[i] = value;
    for (const char* name : kNames)
        ::setenv(name, "ja_JP.UTF-8", 1);
    ::setenv("LANGUAGE", "ja", 1);
    (void)QLocale::system().name();
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (saved[i])
            ::setenv(kNames[i], saved[i]->c_str(), 1);
        else
            ::unsetenv(kNames[i]);
    }
}

bool InstallQtTranslations()
{
    static bool installed = false;
    if (installed)
        return true;
    static bool supplemented = false;
    if (!supplemented) {
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        // Ours first: a translator installed later is asked earlier, so Qt's
        // catalogue keeps its texts and ours only fill its gaps.
        supplemented = QCoreApplication::installTranslator(new CSupplementTranslator(QCoreApplication::instance()));
    }
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt" gathers the catalogues of the Qt modules ("qtbase" and the others).
    if (!translator->load(QStringLiteral("qt_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = true;
    return true;
}
