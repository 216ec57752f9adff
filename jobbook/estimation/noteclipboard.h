// The clipboard as the report notes read it: opened for a window, asked
// whether it holds a format, its data taken as a handle that the clipboard
// keeps owning (a global memory block for text and device-independent
// bitmaps, a bitmap handle for bitmaps), then closed.
#pragma once

#include "platform/core/types.h"

// The clipboard formats the notes know.
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;

class SNoteClipboard {
public:
    virtual ~SNoteClipboard() = default;

    virtual bool Open(HWND owner) = 0;
    virtual bool IsFormatAvailable(UINT format) = 0;
    // Null when the format is absent; valid until Close.
    virtual HANDLE GetData(UINT format) = 0;
    virtual void Close() = 0;

    // The clipboard notes are made from: the system clipboard (which can be
    // opened only while the application runs with a display) unless another
    // was set. SetCurrent returns the one it replaces; null restores the
    // system clipboard.
    static SNoteClipboard& Current();
    static SNoteClipboard* SetCurrent(SNoteClipboard* clipboard);
};
