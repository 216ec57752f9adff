// Documents shown in the desktop's own application for their type (a PDF
// viewer for the help file), started through xdg-open, and web pages shown
// in the desktop's browser.
#pragma once

#include <QString>

#include "platform/core/cstring.h"

// Starts the desktop's application for a document of mimeType on path (it
// outlives this program). False when there is none to start: xdg-open is
// not installed, or the desktop names no application for the type.
bool OpenInDesktopApplication(const CStringW& path, const QString& mimeType);

// Shows the web page at url in the desktop's browser (it outlives this
// program). False when there is none to show it: no browser is named
// ($BROWSER, the desktop's handler of the address's scheme) and none of
// those xdg-open falls back on is installed, or nothing opens web pages at
// all (no xdg-open either).
bool OpenWebPage(const QString& url);
