#include "morv/ui/windowplacement.h"

#include <QWidget>

#include "morv/registry.h"

namespace {

constexpr const char16_t* kSection = u"MainWindow";

}  // namespace

void SWindowPlacement::Read(SRegKey& key)
{
    nCmdShow = static_cast<int>(key.GetInt(kSection, u"CmdShow", 5));
    rcNormal = key.GetRect(kSection, u"Position", CRect());
}

void SWindowPlacement::Write(SRegKey& key) const
{
    key.WriteInt(kSection, u"CmdShow", static_cast<UINT>(nCmdShow));
    key.WriteRect(kSection, u"Position", rcNormal);
}

void SWindowPlacement::Show(QWidget* window, QSize fallback) const
{
    if (!rcNormal.IsRectEmpty())
        window->setGeometry(rcNormal.left, rcNormal.top, rcNormal.Width(), rcNormal.Height());
    else
        window->resize(fallback);
    if (nCmdShow == 3)
        window->showMaximized();
    else
        window->show();
}

void SWindowPlacement::Note(const QWidget* window)
{
    if (!window->isVisible())
        return;
    nCmdShow = window->isMaximized() ? 3 : 1;
    const QRect r = window->normalGeometry();
    if (!window->isMinimized() && r.isValid())
        rcNormal = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}
