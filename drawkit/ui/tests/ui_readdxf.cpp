// The DXF import dialog: the proposed paper and scale, and acceptance of
// the scale text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include "drawkit/ui/readdxf.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "ui_readdxf";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
    (void)app;
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

TEST(ReadDxfDialog, ProposesPaperAndScale) {
    App();
    CReadDxf landscape(CSize(1682, 1188));
    EXPECT_EQ(landscape.windowTitle().toStdString(), "DXFファイルの読込み");
    EXPECT_EQ(landscape.PaperBox()->count(), 10);
    EXPECT_EQ(landscape.ScaleBox()->currentText().toStdString(), "2");
    EXPECT_EQ(landscape.GetChoice().GetForm().GetFormDirection(), SFormType::kLandscape);

    CReadDxf portrait(CSize(594, 841));
    EXPECT_EQ(portrait.GetChoice().GetForm().GetFormDirection(), SFormType::kPortrait);
    EXPECT_EQ(portrait.PaperBox()->count(), 11);  // the portrait form's own name
    EXPECT_EQ(portrait.PaperBox()->currentIndex(), 10);

    CReadDxf empty(CSize(0, 0));
    EXPECT_EQ(empty.ScaleBox()->currentText().toStdString(), "");
    EXPECT_EQ(empty.GetChoice().GetForm().GetFormDirection(), SFormType::kLandscape);
}

TEST(ReadDxfDialog, AcceptsOnlyAReasonableScale) {
    App();
    for (const char* text : {"0", "2000", "x"}) {
        CReadDxf dialog(CSize(1682, 1188));
        dialog.ScaleBox()->setEditText(QString::fromUtf8(text));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << text;
    }
    CReadDxf dialog(CSize(1682, 1188));
    dialog.PaperBox()->setCurrentIndex(3);
    dialog.ScaleBox()->setEditText(QStringLiteral("0.5"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.GetChoice().GetScale(), 0.5);
    EXPECT_EQ(dialog.GetChoice().GetForm().GetCode(), 3);
}

TEST(ReadDxfDialog, ShowsTheVersionTheFileNames) {
    App();
    CReadDxf plain(CSize(1682, 1188));
    EXPECT_EQ(plain.VersionLabel(), nullptr);
    CReadDxf named(CSize(1682, 1188), nullptr, CString(u"AC1018"));
    ASSERT_NE(named.VersionLabel(), nullptr);
    EXPECT_TRUE(named.VersionLabel()->text().endsWith(QStringLiteral("AC1018")));
}

}  // namespace
