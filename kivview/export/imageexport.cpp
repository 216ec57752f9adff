#include "kivview/export/imageexport.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <utility>
#include <vector>

#include "jobbook/estimation/gifwriter.h"
#include "platform/core/qstring_conv.h"

int g_nBufferSize = 1;

const char16_t* const kImageExportFilter =
    u"ビットマップ ファイル(*.bmp)|*.bmp|JPEGファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png|"
    u"GIFファイル(*.gif)|*.gif|TIFFファイル(*.tif)|*.tif||";

const char16_t* const kUnknownImageFormat =
    u"この形式の画像は保存できません。\r\nファイル名の拡張子を bmp, jpg, png, gif, tif のいずれかにしてください。";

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
        {"GIF", {"gif", nullptr, nullptr, nullptr}},
        {"TIFF", {"tif", "tiff", nullptr, nullptr}},
    };
    for (const auto& f : kFormats)
        for (const char* e : f.extensions)
            if (e && ext == QLatin1String(e)) return f.format;
    return nullptr;
}

namespace {

// The picture in at most 256 colours for a GIF: its own colours when it has
// no more, else its 256 most frequent ones, every other colour drawn in the
// nearest of them (flat areas stay exact, no dithering noise).
QImage InGifColours(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) ++counts[line[x] | 0xff000000u];
    }
    std::vector<std::pair<qint64, QRgb>> byCount;
    byCount.reserve(counts.size());
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) byCount.emplace_back(it.value(), it.key());
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    if (byCount.size() > 256) byCount.resize(256);
    QList<QRgb> table;
    QHash<QRgb, uchar> index;
    for (const auto& [count, colour] : byCount) {
        index.insert(colour, static_cast<uchar>(table.size()));
        table.append(colour);
    }
    auto nearest = [&](QRgb c) {
        int best = 0;
        long long bestDistance = -1;
        for (int i = 0; i < table.size(); ++i) {
            const long long dr = qRed(c) - qRed(table[i]), dg = qGreen(c) - qGreen(table[i]),
                            db = qBlue(c) - qBlue(table[i]);
            const long long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return static_cast<uchar>(best);
    };
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x] | 0xff000000u;
            auto it = index.constFind(c);
            if (it == index.constEnd()) it = index.insert(c, nearest(c));
            out[x] = it.value();
        }
    }
    return indexed;
}

}  // namespace

bool SaveImageByExtension(const QImage& image, const CStringW& path) {
    const char* format = ImageFormatForPath(path);
    if (!format || image.isNull()) return false;
    // What a failed write leaves is removed, unless the file was there before.
    const bool existed = QFile::exists(ToQString(path));
    if (std::strcmp(format, "GIF") == 0) {
        const std::vector<BYTE> gif = estimation::WriteGif(InGifColours(image));
        QFile file(ToQString(path));
        if (gif.empty() || !file.open(QIODevice::WriteOnly)) return false;
        const qint64 size = static_cast<qint64>(gif.size());
        if (file.write(reinterpret_cast<const char*>(gif.data()), size) == size && file.flush()) return true;
        file.close();
        if (!existed) file.remove();
        return false;
    }
    QImageWriter writer(ToQString(path), format);
    if (writer.write(image)) return true;
    if (!existed) QFile::remove(ToQString(path));
    return false;
}
