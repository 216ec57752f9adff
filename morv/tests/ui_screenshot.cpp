// A small dialog built from the controls, rendered and saved as
// ui_dialog.png in the build folder: its Japanese texts must be drawn with a
// Japanese face (the dialogs' "ＭＳ Ｐゴシック" maps to IPA or Noto CJK).
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "morv/ui/controls.h"
#include "morv/ui/urltext.h"
#include "platform/gfx/font.h"
#include "ui_testenv.h"

TEST(Screenshot, DialogDrawsJapaneseWithAJapaneseFace) {
    UiApp();
    platform::gfx::InstallFontSubstitutions();
    QWidget dialog;
    QFont font(QString::fromUtf16(u"ＭＳ Ｐゴシック"));
    font.setPointSize(10);
    dialog.setFont(font);
    dialog.setWindowTitle(QString::fromUtf16(u"壁の設定"));
    auto* form = new QFormLayout(&dialog);
    auto* name = new CMorvEditBox(0, &dialog);
    name->SetText(u"外壁 W18");
    form->addRow(QString::fromUtf16(u"符号:"), name);
    auto* thickness = new CMorvEditBox(1, &dialog);
    form->addRow(QString::fromUtf16(u"厚さ (mm):"), thickness);
    thickness->SetText(u"180");
    auto* concrete = new CMorvComboBox(0, &dialog);
    concrete->addItems({QString::fromUtf16(u"普通コンクリート Fc21"), QString::fromUtf16(u"軽量コンクリート")});
    concrete->SetCurSel(0);
    form->addRow(QString::fromUtf16(u"コンクリート:"), concrete);
    auto* view = new CMorvCheckBox(QString::fromUtf16(u"閲覧モードで開く"), &dialog);
    view->SetCheck(BST_CHECKED);
    form->addRow(view);
    auto* link = new CUrlText(&dialog);
    link->setText(QStringLiteral("https://example.com/"));
    form->addRow(QString::fromUtf16(u"サポート:"), link);
    dialog.resize(360, 200);
    dialog.show();
    UiDrain();
    thickness->SetSpinRange(0, 1000, 10);
    UiDrain();

    const QString japanese = QString::fromUtf16(u"普通コンクリート");
    const QString family = platform::gfx::RenderedFamily(concrete->font(), japanese);
    EXPECT_TRUE(platform::gfx::IsJapaneseFamily(family)) << family.toStdString();
    EXPECT_TRUE(platform::gfx::IsJapaneseFamily(platform::gfx::RenderedFamily(view->font(), view->text())));

    const QImage shot = dialog.grab().toImage();
    const QString path = QStringLiteral(KIV_BINARY_DIR "/ui_dialog.png");
    ASSERT_TRUE(shot.save(path));
    // Text was drawn: the label column holds dark pixels.
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < 80 && x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 96;
    EXPECT_GT(dark, 50);
}
