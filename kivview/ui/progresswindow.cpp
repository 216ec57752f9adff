#include "kivview/ui/progresswindow.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

CSetupProgress::CSetupProgress(QWidget* parent, const char16_t* title, const char16_t* text) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf16(title));
    // No close button: the computation ends the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The window the user worked in keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    m_pText = new QLabel(QString::fromUtf16(text), this);
    m_pBar = new QProgressBar(this);
    m_pBar->setTextVisible(false);
    m_pBar->setMinimumWidth(m_pText->sizeHint().width());
    layout->addWidget(m_pText);
    layout->addWidget(m_pBar);
}

void CSetupProgress::Open()
{
    show();
    raise();
    // The window appears once the display has mapped it; until then only
    // what comes from outside (no input) is handled, and for a short while.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    Redraw(true);
}

void CSetupProgress::SetRange(int lower, int upper)
{
    m_pBar->setRange(lower, std::max(lower, upper));
    Redraw(true);
}

void CSetupProgress::SetPos(int position)
{
    // Positions beyond the range (the splitting may run ahead of it) stay
    // at its end.
    const int value = std::clamp(position, m_pBar->minimum(), m_pBar->maximum());
    if (value == m_pBar->value())
        return;
    m_pBar->setValue(value);
    Redraw(value == m_pBar->maximum());
}

void CSetupProgress::Redraw(bool always)
{
    if (!isVisible() || (!always && m_lastDrawn.isValid() && m_lastDrawn.elapsed() < kRedrawInterval))
        return;
    repaint();
    m_lastDrawn.start();
}

std::unique_ptr<ISetupProgress> OpenSetupProgress(QWidget* parent, const char16_t* title, const char16_t* text)
{
    auto window = std::make_unique<CSetupProgress>(parent, title, text);
    window->Open();
    return window;
}
