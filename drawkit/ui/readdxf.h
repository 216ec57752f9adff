// The paper and scale dialog of a DXF import: the user picks a paper form
// and a scale 1/N, N proposed so that the drawing suits the paper. The
// choice stays in the dialog's decision (GetChoice) once it is accepted.
#pragma once

#include <QDialog>

#include "drawkit/dxf/dxfimportscale.h"

class QComboBox;
class QLabel;

class CReadDxf : public QDialog {
public:
    // The version the file names (SDxfData::GetVersionName), when given, is
    // shown above the buttons.
    explicit CReadDxf(const CSize& drawing, QWidget* parent = nullptr, const CString& version = CString());

    const SDxfImportScale& GetChoice() const { return m_choice; }
    QComboBox* PaperBox() const { return m_paper; }
    QComboBox* ScaleBox() const { return m_scale; }
    // The shown version, or null without one.
    QLabel* VersionLabel() const { return m_version; }

    // Closes with OK for a scale within 0.0001 to 1000; otherwise beeps and
    // puts the focus on the scale.
    void accept() override;

private:
    void OnSelectPaper(int index);

    SDxfImportScale m_choice;
    QComboBox* m_paper;
    QComboBox* m_scale;
    QLabel* m_version = nullptr;
};
