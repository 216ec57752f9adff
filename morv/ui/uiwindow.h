// Window functions that need the widget toolkit: waiting for a popup menu
// and the folder chooser.
#pragma once

#include <QMenu>
#include <QWidget>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

// Shows nothing itself: gives the (already shown) menu the focus and
// dispatches events while it is open, then closes it. False when the
// application is quitting.
bool WaitForPopupMenu(QMenu* menu);

// The folder chooser with title (none when null), opening at folder. When
// the user chooses a folder, folder becomes its path; true then, false when
// cancelled. The owner is used only when it is a live window.
bool ShowBrowseForFolder(HWND owner, CStringW& folder, const char16_t* title);
bool ShowBrowseForFolder(QWidget* owner, CStringW& folder, const char16_t* title);
bool ShowBrowseForFolderA(HWND owner, CStringA& folder, const char* title);
bool ShowBrowseForFolderA(QWidget* owner, CStringA& folder, const char* title);
