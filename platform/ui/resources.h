// Binary resources of the programs (toolbar layouts, bitmaps), registered at
// start-up by the program that owns them, found by type and ID or name the
// way the resource functions find them in a module.
#pragma once

#include <QByteArray>
#include <QImage>

#include "platform/core/types.h"

#define RT_BITMAP 2u
#define RT_TOOLBAR 241u

namespace platform::ui {

// A resource name: a number (an ID) or a text.
struct ResourceName {
    ResourceName(UINT id) : id(id) {}
    ResourceName(const char16_t* name) : name(name ? name : u"") {}
    UINT id = 0;
    std::u16string name;
    bool operator==(const ResourceName&) const = default;
};

void RegisterResource(UINT type, const ResourceName& name, QByteArray bytes);
void UnregisterResource(UINT type, const ResourceName& name);
// Null (isNull) when absent.
QByteArray FindResource(UINT type, const ResourceName& name);

// A bitmap resource: a device-independent bitmap as a module stores it (from
// its BITMAPINFOHEADER on) or a whole .bmp file. Null when absent or unreadable.
QImage LoadBitmapResource(const ResourceName& name, int* bitsPerPixel = nullptr);

}  // namespace platform::ui
