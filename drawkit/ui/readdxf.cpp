#include "drawkit/ui/readdxf.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/qstring_conv.h"

CReadDxf::CReadDxf(const CSize& drawing, QWidget* parent, const CString& version)
    : QDialog(parent), m_choice(drawing), m_paper(new QComboBox(this)), m_scale(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("DXFファイルの読込み"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    m_paper->setObjectName(QStringLiteral("paper"));
    m_scale->setObjectName(QStringLiteral("scale"));
    m_scale->setEditable(true);

    auto* grid = new QGridLayout(this);
    auto* paperLabel = new QLabel(QStringLiteral("用紙サイズ(&F):"), this);
    paperLabel->setBuddy(m_paper);
    grid->addWidget(paperLabel, 0, 0);
    grid->addWidget(m_paper, 0, 1, 1, 2);
    auto* scaleLabel = new QLabel(QStringLiteral("倍率(&S):"), this);
    scaleLabel->setBuddy(m_scale);
    grid->addWidget(scaleLabel, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("1/"), this), 1, 1);
    grid->addWidget(m_scale, 1, 2);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    int row = 2;
    if (!version.IsEmpty()) {
        m_version = new QLabel(QStringLiteral("DXFバージョン: ") + ToQString(version), this);
        m_version->setObjectName(QStringLiteral("version"));
        grid->addWidget(m_version, row++, 0, 1, 3);
    }
    grid->addLayout(buttons, row, 0, 1, 3);
    connect(ok, &QPushButton::clicked, this, &CReadDxf::accept);
    connect(cancel, &QPushButton::clicked, this, &CReadDxf::reject);

    int selected = -1;
    const SArray<CString> items = m_choice.GetPaperItems(selected);
    for (INT_PTR i = 0; i < items.GetSize(); ++i) m_paper->addItem(ToQString(items[i]));
    m_paper->setCurrentIndex(selected);
    m_scale->setEditText(ToQString(m_choice.GetScaleText()));
    connect(m_paper, QOverload<int>::of(&QComboBox::activated), this, &CReadDxf::OnSelectPaper);
}

void CReadDxf::OnSelectPaper(int index) {
    if (index < 0) return;
    m_choice.ProposeScale(index);
    m_scale->setEditText(ToQString(m_choice.GetScaleText()));
}

void CReadDxf::accept() {
    if (m_choice.Accept(FromQString(m_scale->currentText()), m_paper->currentIndex())) {
        QDialog::accept();
        return;
    }
    QApplication::beep();
    m_scale->setFocus();
}
