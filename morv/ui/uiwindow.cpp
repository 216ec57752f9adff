#include "morv/ui/uiwindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QPointer>

#include "platform/core/qstring_conv.h"
#include "platform/ui/widgetwindow.h"

bool WaitForPopupMenu(QMenu* menu) {
    if (!menu) return true;
    QPointer<QMenu> guard(menu);
    bool quit = false;
    auto connection = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&quit] { quit = true; });
    menu->setFocus();
    while (guard && guard->isVisible() && !quit) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    }
    QObject::disconnect(connection);
    if (guard) guard->close();
    return !quit;
}

bool ShowBrowseForFolder(QWidget* owner, CStringW& folder, const char16_t* title) {
    QFileDialog dialog(owner, ToQString(title ? title : u""), ToQString(folder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty()) folder = FromQString(chosen.front());
    return true;
}

bool ShowBrowseForFolder(HWND owner, CStringW& folder, const char16_t* title) {
    auto* w = dynamic_cast<platform::ui::WidgetWindow*>(platform::os::WindowFromHandle(owner));
    return ShowBrowseForFolder(w ? w->Widget() : nullptr, folder, title);
}

bool ShowBrowseForFolderA(QWidget* owner, CStringA& folder, const char* title) {
    CStringW wide(folder);
    const CStringW wideTitle(title ? title : "");
    if (!ShowBrowseForFolder(owner, wide, wideTitle.GetString())) return false;
    folder = wide;
    return true;
}

bool ShowBrowseForFolderA(HWND owner, CStringA& folder, const char* title) {
    auto* w = dynamic_cast<platform::ui::WidgetWindow*>(platform::os::WindowFromHandle(owner));
    return ShowBrowseForFolderA(w ? w->Widget() : nullptr, folder, title);
}
