#include "kivview/export/imageexport.h"

#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cwctype>

#include "platform/core/qstring_conv.h"

int g_nBufferSize = 1;

const char16_t* const kImageExportFilter =
    u"ビットマップ ファイル(*.bmp)|*.bmp|JPEGファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png||";

int ImageBufferSide(int bufferSize) {
    switch (bufferSize) {
    case 1: return 4096;
    case 2: return 8192;
    default: return 2048;
    }
}

CRect ExportProjectionRect(const CRect& client) {
    const LONG side = std::max(client.Width(), client.Height());
    return CRect(client.left, client.top, client.left + side, client.top + side);
}

CRect PrintProjectionRect(const CRect& client, const CRect& page) {
    CRect r = client;
    const long long pw = page.Width(), ph = page.Height();
    const long long cw = client.Width(), ch = client.Height();
    if (pw != 0 && ph != 0) {
        if (ph * cw < pw * ch)
            r.right = r.left + static_cast<LONG>(pw * ch / ph);
        else
            r.bottom = r.top + static_cast<LONG>(ph * cw / pw);
    }
    r.NormalizeRect();
    return r;
}

const char* ImageFormatForPath(const CStringW& path) {
    const QString name = ToQString(path);
    const int slash = static_cast<int>(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')));
    const int dot = static_cast<int>(name.lastIndexOf(u'.'));
    if (dot < 0 || dot < slash) return nullptr;
    const QString ext = name.mid(dot + 1).toLower();
    static const struct {
        const char* format;
        const char* extensions[4];
    } kFormats[] = {
        {"BMP", {"bmp", "dib", "rle", nullptr}},
        {"JPEG", {"jpg", "jpeg", "jpe", "jfif"}},
        {"PNG", {"png", nullptr, nullptr, nullptr}},
    };
    for (const auto& f : kFormats)
        for (const char* e : f.extensions)
            if (e && ext == QLatin1String(e)) return f.format;
    return nullptr;
}

bool SaveImageByExtension(const QImage& image, const CStringW& path) {
    const char* format = ImageFormatForPath(path);
    if (!format || image.isNull()) return false;
    QImageWriter writer(ToQString(path), format);
    return writer.write(image);
}
