#include "platform/ui/resources.h"

#include <mutex>
#include <vector>

#include <QBuffer>
#include <QImageReader>

namespace platform::ui {

namespace {

struct Entry {
    UINT type;
    ResourceName name;
    QByteArray bytes;
};

std::mutex gMutex;
std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}

uint32_t Le32(const QByteArray& b, int at) {
    if (at < 0 || at + 4 > b.size()) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const QByteArray& b, int at) {
    if (at < 0 || at + 2 > b.size()) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData()) + at;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void PutLe32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

void RegisterResource(UINT type, const ResourceName& name, QByteArray bytes) {
    std::lock_guard lock(gMutex);
    for (Entry& e : Table())
        if (e.type == type && e.name == name) {
            e.bytes = std::move(bytes);
            return;
        }
    Table().push_back({type, name, std::move(bytes)});
}

void UnregisterResource(UINT type, const ResourceName& name) {
    std::lock_guard lock(gMutex);
    std::erase_if(Table(), [&](const Entry& e) { return e.type == type && e.name == name; });
}

QByteArray FindResource(UINT type, const ResourceName& name) {
    std::lock_guard lock(gMutex);
    for (const Entry& e : Table())
        if (e.type == type && e.name == name) return e.bytes;
    return {};
}

QImage LoadBitmapResource(const ResourceName& name, int* bitsPerPixel) {
    QByteArray data = FindResource(RT_BITMAP, name);
    if (data.isNull()) return {};
    if (!data.startsWith("BM")) {
        // A module's bitmap lacks the 14-byte file header: rebuild it. The
        // pixels follow the header and the colour table.
        const uint32_t headerSize = Le32(data, 0);
        const uint16_t bpp = Le16(data, 14);
        uint32_t colours = Le32(data, 32);
        if (colours == 0 && bpp <= 8) colours = 1u << bpp;
        const uint32_t compression = Le32(data, 16);
        uint32_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;  // BI_BITFIELDS
        if (headerSize < 12 || headerSize > static_cast<uint32_t>(data.size())) return {};
        QByteArray file("BM");
        PutLe32(file, static_cast<uint32_t>(14 + data.size()));
        PutLe32(file, 0);
        PutLe32(file, 14 + headerSize + masks + colours * 4);
        data = file + data;
    }
    if (bitsPerPixel) *bitsPerPixel = Le16(data, 14 + 14);
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "BMP");
    QImage image = reader.read();
    return image;
}

}  // namespace platform::ui
