// The paper and scale dialog of a DXF import: the user picks a paper form
// and a scale 1/N, N proposed so that the drawing suits the paper. The
// choice stays in the dialog's decision (GetChoice) once it is accepted.
#pragma once

#include <QDialog>

#include "drawkit/dxf/dxfimportscale.h"

class QComboBox;

class CReadDxf : public QDialog {
public:
    explicit CReadDxf(const CSize& drawing, QWidget* parent = nullptr);

    const SDxfImportScale& GetChoice() const { return m_choice; }
    QComboBox* PaperBox() const { return m_paper; }
    QComboBox* ScaleBox() const { return m_scale; }

    // Closes with OK for a scale within 0.0001 to 1000; otherwise beeps and
    // puts the focus on the scale.
    void accept() override;

private:
    void OnSelectPaper(int index);

    SDxfImportScale m_choice;
    QComboBox* m_paper;
    QComboBox* m_scale;
};
