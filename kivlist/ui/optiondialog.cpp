#include "kivlist/ui/optiondialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

COptionSettingsDialog::COptionSettingsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf16(u"オプション設定"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pDigits = new QSpinBox(this);
    m_pDigits->setRange(0, 6);
    m_pDigits->setValue(2);
    m_pDigits->setSuffix(QString::fromUtf16(u" 桁"));
    form->addRow(QString::fromUtf16(u"小数点以下の有効桁数(&D):"), m_pDigits);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf16(u"キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void COptionSettingsDialog::SetSignificantDigits(int digits) { m_pDigits->setValue(digits); }

int COptionSettingsDialog::GetSignificantDigits() const { return m_pDigits->value(); }
