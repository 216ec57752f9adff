#include "kivview/ui/dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "kivview/document/projectdoc.h"
#include "kivview/export/imageexport.h"
#include "kivview/scene/facecolor.h"
#include "kivview/ui/app.h"
#include "morv/process.h"
#include "object/partstable.h"
#include "morv/ui/urltext.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/uihook.h"

namespace {

QString S(const char16_t* text) { return QString::fromUtf16(text); }

QSlider* Slider(int low, int high, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(low, high);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setPageStep(1);
    return slider;
}

QComboBox* Combo(std::initializer_list<const char16_t*> items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (const char16_t* item : items)
        combo->addItem(S(item));
    return combo;
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

// ---- options ----

COptionDlg::COptionDlg(CKivViewerApp* app, QWidget* parent) : QDialog(parent), m_pApp(app)
{
    setWindowTitle(S(u"オプション設定"));
    m_crBack = app->m_crBack;
    m_crLine = app->m_crLine;
    auto* layout = new QVBoxLayout(this);

    auto* colours = new QGroupBox(S(u"カラー設定"), this);
    auto* colourGrid = new QGridLayout(colours);
    auto* back = new QPushButton(S(u"背景色(&B)"), colours);
    auto* line = new QPushButton(S(u"線色(&L)"), colours);
    m_pBackSwatch = new QLabel(colours);
    m_pLineSwatch = new QLabel(colours);
    for (QLabel* swatch : {m_pBackSwatch, m_pLineSwatch})
        swatch->setFixedSize(48, 20);
    colourGrid->addWidget(back, 0, 0);
    colourGrid->addWidget(m_pBackSwatch, 0, 1);
    colourGrid->addWidget(line, 1, 0);
    colourGrid->addWidget(m_pLineSwatch, 1, 1);
    layout->addWidget(colours);
    connect(back, &QPushButton::clicked, this, [this] { OnBackColor(); });
    connect(line, &QPushButton::clicked, this, [this] { OnLineColor(); });

    auto* fog = new QGroupBox(S(u"フォグ濃度(&F)"), this);
    auto* fogRow = new QHBoxLayout(fog);
    m_pFogDepth = Slider(1, 10, fog);
    fogRow->addWidget(new QLabel(S(u"濃い"), fog));
    fogRow->addWidget(m_pFogDepth);
    fogRow->addWidget(new QLabel(S(u"淡い"), fog));
    layout->addWidget(fog);

    auto* rate = new QGroupBox(S(u"フレームレート(&R)"), this);
    auto* rateRow = new QHBoxLayout(rate);
    m_pFrameRate = Slider(2, 6, rate);
    rateRow->addWidget(new QLabel(S(u"遅い"), rate));
    rateRow->addWidget(m_pFrameRate);
    rateRow->addWidget(new QLabel(S(u"早い"), rate));
    layout->addWidget(rate);

    auto* gl = new QGroupBox(S(u"OpenGL(&G)"), this);
    auto* glRow = new QHBoxLayout(gl);
    m_pAntiAlias = new QCheckBox(S(u"アンチエイリアス(&A)"), gl);
    m_pSmoothFace = new QCheckBox(S(u"スムーズフェイス(&S)"), gl);
    glRow->addWidget(m_pAntiAlias);
    glRow->addWidget(m_pSmoothFace);
    layout->addWidget(gl);

    auto* print = new QGroupBox(S(u"印刷"), this);
    auto* printRow = new QHBoxLayout(print);
    m_pBufferSize = Combo({u"小(16MB)", u"中(64MB)", u"大(256MB)"}, print);
    printRow->addWidget(new QLabel(S(u"バッファ:"), print));
    printRow->addWidget(m_pBufferSize);
    layout->addWidget(print);

    auto* initial = new QGroupBox(S(u"初期表示の設定(&S)"), this);
    auto* initialGrid = new QGridLayout(initial);
    m_pUseLastSettings = new QCheckBox(S(u"前回の設定を使用する"), initial);
    m_pViewType = Combo({u"ワイヤフレーム", u"ポリゴン", u"ワイヤ+ポリゴン"}, initial);
    m_pColorType = Combo({u"なし", u"部位別", u"仕上別", u"型枠有無別", u"スパン別"}, initial);
    m_pCenterLine = new QCheckBox(S(u"通り芯(&C)"), initial);
    m_pGroundLine = new QCheckBox(S(u"GLライン(&G)"), initial);
    m_pPerspective = new QCheckBox(S(u"パース表示(&P)"), initial);
    initialGrid->addWidget(m_pUseLastSettings, 0, 0, 1, 2);
    // The labels' mnemonics move the focus to their boxes.
    auto* viewLabel = new QLabel(S(u"表示方法(&V):"), initial);
    viewLabel->setBuddy(m_pViewType);
    auto* colourLabel = new QLabel(S(u"表示色(&O):"), initial);
    colourLabel->setBuddy(m_pColorType);
    initialGrid->addWidget(viewLabel, 1, 0);
    initialGrid->addWidget(m_pViewType, 1, 1);
    initialGrid->addWidget(colourLabel, 2, 0);
    initialGrid->addWidget(m_pColorType, 2, 1);
    initialGrid->addWidget(m_pCenterLine, 3, 0);
    initialGrid->addWidget(m_pGroundLine, 3, 1);
    initialGrid->addWidget(m_pPerspective, 4, 0);
    layout->addWidget(initial);
    connect(m_pUseLastSettings, &QCheckBox::clicked, this, [this] { EnableInitialControls(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(S(u"キャンセル"));
    m_pReset = buttons->addButton(S(u"既定値に戻す"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pReset, &QPushButton::clicked, this, [this] { OnReset(); });

    // The application's values into the controls.
    m_pAntiAlias->setChecked(app->IsAntiAlias());
    m_pSmoothFace->setChecked(app->IsSmoothFace());
    m_pFogDepth->setValue(app->m_nFogDepth);
    m_pFrameRate->setValue(g_nFrameParSec / 5);
    m_pBufferSize->setCurrentIndex(g_nBufferSize);
    m_pUseLastSettings->setChecked(app->m_bUseLastSettings != 0);
    m_pViewType->setCurrentIndex(app->m_nViewType - 1);
    m_pColorType->setCurrentIndex(app->m_nColorType);
    m_pCenterLine->setChecked(app->m_bCenterLine != 0);
    m_pGroundLine->setChecked(app->m_bGroundLine != 0);
    m_pPerspective->setChecked(app->m_bPerspective != 0);
    PaintSwatches();
    EnableInitialControls();
}

void COptionDlg::PaintSwatches()
{
    for (auto [swatch, colour] : {std::pair{m_pBackSwatch, m_crBack}, std::pair{m_pLineSwatch, m_crLine}}) {
        QPixmap pixmap(swatch->size());
        pixmap.fill(ToQColor(colour));
        swatch->setPixmap(pixmap);
    }
}

void COptionDlg::EnableInitialControls()
{
    const bool enable = !m_pUseLastSettings->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{m_pViewType, m_pColorType, m_pCenterLine, m_pGroundLine,
                                                            m_pPerspective})
        control->setEnabled(enable);
}

void COptionDlg::OnBackColor()
{
    const QColor colour = QColorDialog::getColor(ToQColor(m_crBack), this);
    if (colour.isValid()) {
        m_crBack = RGB(colour.red(), colour.green(), colour.blue());
        PaintSwatches();
    }
}

void COptionDlg::OnLineColor()
{
    const QColor colour = QColorDialog::getColor(ToQColor(m_crLine), this);
    if (colour.isValid()) {
        m_crLine = RGB(colour.red(), colour.green(), colour.blue());
        PaintSwatches();
    }
}

void COptionDlg::OnReset()
{
    m_pAntiAlias->setChecked(true);
    m_pFogDepth->setValue(5);
    m_pSmoothFace->setChecked(true);
    m_crBack = SPartsColor()[0] & 0xFFFFFF;  // without the palette flag
    m_crLine = 0xFFFFFF;
    m_pApp->ResetKindColors();
    PaintSwatches();
}

void COptionDlg::Store()
{
    m_pApp->SetAntiAlias(m_pAntiAlias->isChecked());
    m_pApp->SetSmoothFace(m_pSmoothFace->isChecked());
    m_pApp->m_nFogDepth = m_pFogDepth->value();
    m_pApp->m_crBack = m_crBack;
    m_pApp->m_crLine = m_crLine;
    g_nFrameParSec = m_pFrameRate->value() * 5;
    g_nBufferSize = m_pBufferSize->currentIndex();
    m_pApp->m_bUseLastSettings = m_pUseLastSettings->isChecked() ? 1 : 0;
    m_pApp->m_nViewType = m_pViewType->currentIndex() + 1;
    m_pApp->m_nColorType = m_pColorType->currentIndex();
    m_pApp->m_bCenterLine = m_pCenterLine->isChecked() ? 1 : 0;
    m_pApp->m_bGroundLine = m_pGroundLine->isChecked() ? 1 : 0;
    m_pApp->m_bPerspective = m_pPerspective->isChecked() ? 1 : 0;
}

void COptionDlg::accept()
{
    Store();
    QDialog::accept();
}

// ---- span selection ----

CSelectSpanDlg::CSelectSpanDlg(CProjectDoc* document, QWidget* parent) : QDialog(parent), m_pDocument(document)
{
    setWindowTitle(S(u"スパンの選択"));
    auto* layout = new QVBoxLayout(this);
    auto* spanLabel = new QLabel(S(u"スパン(&S):"), this);
    layout->addWidget(spanLabel);
    m_pList = new QListWidget(this);
    spanLabel->setBuddy(m_pList);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_pList);
    layout->addWidget(new QLabel(S(u"※一つ以上のスパンにチェックをつけてください"), this));
    auto* row = new QHBoxLayout;
    auto* all = new QPushButton(S(u"全選択"), this);
    auto* none = new QPushButton(S(u"全解除"), this);
    row->addWidget(all);
    row->addWidget(none);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(S(u"キャンセル"));
    layout->addWidget(buttons);
    connect(all, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { CheckAll(false); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (document)
        for (int i = 0; i < document->m_aSpans.GetSize(); ++i) {
            auto* item = new QListWidgetItem(ToQString(document->m_aSpans[i].m_strName), m_pList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(document->m_aSpans[i].m_bVisible ? Qt::Checked : Qt::Unchecked);
        }
}

void CSelectSpanDlg::CheckAll(bool check)
{
    m_pList->setUpdatesEnabled(false);
    for (int i = 0; i < m_pList->count(); ++i)
        m_pList->item(i)->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    m_pList->setUpdatesEnabled(true);
}

void CSelectSpanDlg::accept()
{
    m_abSelected.RemoveAll();
    m_abSelected.SetSize(m_pList->count());
    bool any = false;
    for (int i = 0; i < m_pList->count(); ++i) {
        m_abSelected[i] = m_pList->item(i)->checkState() == Qt::Checked;
        any = any || m_abSelected[i];
    }
    if (!any) {
        platform::ui::MessageBox(kNoneChecked, CKivViewerApp::kTitle, MB_OK | MB_ICONERROR);
        m_pList->setFocus();
        return;
    }
    QDialog::accept();
}

void CSelectSpanDlg::Apply() const
{
    if (!m_pDocument)
        return;
    for (int i = 0; i < m_abSelected.GetSize() && i < m_pDocument->m_aSpans.GetSize(); ++i)
        m_pDocument->m_aSpans[i].m_bVisible = m_abSelected[i];
}

// ---- about ----

CAboutDlg::CAboutDlg(QWidget* parent, const CStringW& homePage) : QDialog(parent)
{
    setWindowTitle(S(u"バージョン情報"));
    auto* layout = new QVBoxLayout(this);
    m_pVersion = new QLabel(this);
    VS_FIXEDFILEINFO info{};
    const QString path = QCoreApplication::applicationFilePath();
    const CStringW program = FromQString(path);
    if (!GetFileVersionInfoW(program.GetString(), &info))
        GetFileVersionInfoW(nullptr, &info);
    m_pVersion->setText(
        ToQString(CKivViewerApp::FormatAboutText(CKivViewerApp::kTitle, info.dwFileVersionMS, info.dwFileVersionLS)));
    layout->addWidget(m_pVersion);
    layout->addWidget(new QLabel(S(u"鉄筋コンクリート躯体のパース表示"), this));
    layout->addWidget(new QLabel(S(u"Copyright (C) Morv"), this));
    m_pHomePage = new CUrlText(this);
    m_pHomePage->setText(ToQString(homePage));
    m_pHomePage->setVisible(!homePage.IsEmpty());
    layout->addWidget(m_pHomePage);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

QString CAboutDlg::GetVersionText() const { return m_pVersion->text(); }
