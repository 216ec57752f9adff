// Documents shown in the desktop's own application for their type (a PDF
// viewer for the help file), started through xdg-open.
#pragma once

#include <QString>

#include "platform/core/cstring.h"

// Starts the desktop's application for a document of mimeType on path (it
// outlives this program). False when there is none to start: xdg-open is
// not installed, or the desktop names no application for the type.
bool OpenInDesktopApplication(const CStringW& path, const QString& mimeType);
