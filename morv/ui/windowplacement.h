// A program's main-window placement as the suite's programs keep it under
// their settings key: section "MainWindow", "CmdShow" (3 maximised, 1
// otherwise; 5 when nothing was kept) and "Position" (the window's normal
// rectangle; empty when nothing was kept).
#pragma once

#include <QSize>

#include "platform/core/types.h"

class QWidget;
class SRegKey;

struct SWindowPlacement {
    int nCmdShow = 5;
    CRect rcNormal;

    // Missing values keep the defaults above.
    void Read(SRegKey& key);
    void Write(SRegKey& key) const;
    // Shows the window at its kept rectangle (else resized to `fallback`),
    // maximised when it was.
    void Show(QWidget* window, QSize fallback) const;
    // Notes the placement of a shown window; a minimised one keeps the
    // rectangle noted before.
    void Note(const QWidget* window);
};
