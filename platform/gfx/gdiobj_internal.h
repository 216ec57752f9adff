// The data behind drawing-object handles (private to platform/gfx).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include <QImage>
#include <QRegion>

#include "platform/gfx/gdi.h"

namespace platform::gfx {

class DcPainterOwner;

struct GdiObject {
    DWORD type = 0;  // OBJ_PEN, OBJ_BRUSH, ...
    bool stock = false;
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONTW font{};
    std::vector<PALETTEENTRY> palette;
    QImage image;        // bitmaps (Format_RGB32)
    QRegion region;      // regions, in device pixels
    DcPainterOwner* painter = nullptr;  // the DC drawing into this bitmap, if any
    std::mutex painterLock;
};

// Registers a new object and returns its handle.
HGDIOBJ RegisterObject(std::shared_ptr<GdiObject> object);
// Takes a created object out of the table (false for stock or unknown handles).
bool RemoveObject(HGDIOBJ handle);
// The entry nearest to colour (squared RGB distance, the first of equals).
UINT NearestIndex(const std::vector<PALETTEENTRY>& entries, COLORREF color);

// A DC that draws into a bitmap finishes its drawing when somebody else
// needs the pixels.
class DcPainterOwner {
public:
    virtual void FinishPainting() = 0;

protected:
    ~DcPainterOwner() = default;
};

}  // namespace platform::gfx
