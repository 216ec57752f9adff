// Qt's dialogs speak Japanese under a system locale that is not Japanese
// (C.UTF-8): every text they look up has a Japanese translation, and the
// file dialog shows types, sizes and dates the Japanese way.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include <QColorDialog>
#include <QDate>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTranslator>

#include "morv/tests/ui_testenv.h"
#include "morv/ui/qttranslations.h"

namespace {

// Installed before the others, it is asked last: it sees the texts that no
// catalogue translated.
class UntranslatedRecorder : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        const std::string c = context ? context : "";
        // Key names (for shortcuts the dialogs do not show) and the layout
        // direction (left to right without a translation) are not shown texts.
        if (c != "QShortcut" && c != "QGuiApplication")
            seen.insert(c + " | " + (source ? source : ""));
        return QString();
    }
    bool isEmpty() const override { return false; }
    mutable std::set<std::string> seen;
};

TEST(QtTranslations, DialogsSpeakJapaneseUnderTheCLocale)
{
    if (UiAppPointer())
        GTEST_SKIP() << "Qt has read the system locale in this process already";
    // The user's locale is C.UTF-8.
    for (const char* name : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
        ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    UseJapaneseSystemLocale();
    // The environment (which programs started from here inherit) is kept.
    EXPECT_STREQ(::getenv("LANG"), "C.UTF-8");
    EXPECT_EQ(::getenv("LC_ALL"), nullptr);
    EXPECT_EQ(::getenv("LANGUAGE"), nullptr);
    UiApp();
    UntranslatedRecorder recorder;
    QCoreApplication::installTranslator(&recorder);
    ASSERT_TRUE(InstallQtTranslations());
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 15), QLocale::ShortFormat), QStringLiteral("2026/12/15"));

    // The file dialog (Qt's own) in a folder with a sub-folder and a file.
    const std::string folder = UiTestHome() + "/files";
    std::filesystem::create_directories(folder + "/sub");
    std::ofstream(folder + "/plan.kiv") << "0123456789";
    {
        QFileDialog dialog(nullptr, QString(), QString::fromStdString(folder));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.resize(900, 500);
        dialog.show();
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex sub = model->index(QString::fromStdString(folder + "/sub"));
        const QModelIndex file = model->index(QString::fromStdString(folder + "/plan.kiv"));
        UiWaitFor([&] { return !model->data(file.siblingAtColumn(1)).toString().isEmpty(); },
                  "the file dialog to read the folder");
        UiDrain();
        EXPECT_EQ(model->data(sub.siblingAtColumn(2)).toString(), QStringLiteral("フォルダ"));
        EXPECT_EQ(model->data(file.siblingAtColumn(1)).toString(), QStringLiteral("10 バイト"));
        const QString date = model->data(file.siblingAtColumn(3)).toString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}$")).match(date).hasMatch())
            << date.toStdString();
        dialog.grab().save(QStringLiteral(KIV_BINARY_DIR "/qt_file_dialog_ja.png"));
    }
    {
        QFileDialog dialog(nullptr);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
        dialog.show();
        UiDrain();
    }

    // The print dialog with the options the programs offer, and its
    // printer properties.
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                          QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintToFile);
        dialog.show();
        UiDrain();
        bool pages = false;
        for (const QRadioButton* radio : dialog.findChildren<QRadioButton*>())
            pages = pages || radio->text() == QStringLiteral("ページ指定");
        EXPECT_TRUE(pages);
        if (auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"))) {
            const UiShownWatch closing([](QWidget* modal) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            });
            properties->click();
        }
        // The options shown, photographed.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text().startsWith(QStringLiteral("オプション")))
                button->click();
        UiDrain();
        dialog.grab().save(QStringLiteral(KIV_BINARY_DIR "/qt_print_dialog_ja.png"));
    }
    {
        QPrinter printer;
        QPrintPreviewDialog dialog(&printer);
        dialog.show();
        UiDrain();
    }
    {
        QColorDialog dialog;
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        dialog.show();
        UiDrain();
    }
    {
        QMessageBox box(QMessageBox::Warning, QString(), QString(),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No |
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Retry | QMessageBox::Ignore |
                            QMessageBox::Abort | QMessageBox::Close);
        box.show();
        UiDrain();
    }
    QCoreApplication::removeTranslator(&recorder);
    std::string untranslated;
    for (const std::string& s : recorder.seen)
        untranslated += s + "\n";
    EXPECT_TRUE(recorder.seen.empty()) << untranslated;
}

}  // namespace
