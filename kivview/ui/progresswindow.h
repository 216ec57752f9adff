// CSetupProgress: the small window shown while a long computation runs on
// the window's thread (setting up a building's display geometry, cutting a
// section): a title, one line of text and a progress bar. It has no buttons
// and takes no input. Since the computation keeps the event loop waiting,
// the window is drawn at once when it opens and again whenever its bar
// moves.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

#include "kivview/buffer/setupprogress.h"

class QLabel;
class QProgressBar;

class CSetupProgress : public QDialog, public ISetupProgress {
public:
    CSetupProgress(QWidget* parent, const char16_t* title, const char16_t* text);

    // Shows the window and waits (briefly) until the display shows it.
    void Open();

    void SetRange(int lower, int upper) override;
    void SetPos(int position) override;

    QLabel* GetText() const { return m_pText; }
    QProgressBar* GetBar() const { return m_pBar; }

private:
    // Draws the window now, without waiting for the event loop; a move of
    // the bar is drawn at most every kRedrawInterval milliseconds.
    void Redraw(bool always);
    static constexpr int kRedrawInterval = 40;

    QLabel* m_pText = nullptr;
    QProgressBar* m_pBar = nullptr;
    QElapsedTimer m_lastDrawn;
};

// Opens a progress window over parent (may be null); it closes when the
// returned object is deleted.
std::unique_ptr<ISetupProgress> OpenSetupProgress(QWidget* parent, const char16_t* title, const char16_t* text);
