#include "jobbook/estimation/noteclipboard.h"

#include <cstring>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "morv/text.h"
#include "platform/db/globalmem.h"
#include "platform/gfx/gdi.h"

namespace {

// The system clipboard through Qt; the handles it gives out are freed when
// it closes.
class SystemClipboard : public SNoteClipboard {
public:
    bool Open(HWND) override {
        if (m_open || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
        m_open = true;
        return true;
    }
    bool IsFormatAvailable(UINT format) override {
        const QMimeData* data = Data();
        if (!data) return false;
        switch (format) {
        case CF_TEXT:
        case CF_UNICODETEXT:
            return data->hasText();
        case CF_BITMAP:
            return data->hasImage();
        default:
            return false;
        }
    }
    HANDLE GetData(UINT format) override {
        const QMimeData* data = Data();
        if (!data) return nullptr;
        if (format == CF_BITMAP && data->hasImage()) {
            HBITMAP bitmap = CreateBitmapFromImage(qvariant_cast<QImage>(data->imageData()));
            if (bitmap) m_bitmaps.push_back(bitmap);
            return bitmap;
        }
        if ((format == CF_TEXT || format == CF_UNICODETEXT) && data->hasText()) {
            const std::u16string text = data->text().toStdU16String();
            if (format == CF_UNICODETEXT) return Block(text.c_str(), (text.size() + 1) * sizeof(char16_t));
            CStringA narrow;
            UnicodeToMBSC(narrow, text.c_str());
            return Block(narrow.GetString(), static_cast<size_t>(narrow.GetLength()) + 1);
        }
        return nullptr;
    }
    void Close() override {
        for (HGLOBAL block : m_blocks) GlobalFree(block);
        for (HBITMAP bitmap : m_bitmaps) DeleteObject(bitmap);
        m_blocks.clear();
        m_bitmaps.clear();
        m_open = false;
    }

private:
    const QMimeData* Data() const {
        if (!m_open) return nullptr;
        QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->mimeData() : nullptr;
    }
    HANDLE Block(const void* bytes, size_t size) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        if (!block) return nullptr;
        std::memcpy(GlobalLock(block), bytes, size);
        GlobalUnlock(block);
        m_blocks.push_back(block);
        return block;
    }

    bool m_open = false;
    std::vector<HGLOBAL> m_blocks;
    std::vector<HBITMAP> m_bitmaps;
};

SystemClipboard g_system;
SNoteClipboard* g_current = nullptr;

}  // namespace

SNoteClipboard& SNoteClipboard::Current() { return g_current ? *g_current : g_system; }

SNoteClipboard* SNoteClipboard::SetCurrent(SNoteClipboard* clipboard) {
    SNoteClipboard* old = g_current ? g_current : &g_system;
    g_current = clipboard == &g_system ? nullptr : clipboard;
    return old;
}
