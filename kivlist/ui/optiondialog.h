// The options dialog of the statement viewer ("オプション設定"): the number
// of decimals the statements show and round every cell value to before it
// is added (0 to 6; 2 at first). The application applies it on OK.
#pragma once

#include <QDialog>

class QSpinBox;

class COptionSettingsDialog : public QDialog {
public:
    explicit COptionSettingsDialog(QWidget* parent = nullptr);

    void SetSignificantDigits(int digits);
    int GetSignificantDigits() const;
    QSpinBox* GetDigitsBox() const { return m_pDigits; }

private:
    QSpinBox* m_pDigits = nullptr;
};
