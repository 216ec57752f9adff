#include "jobbook/estimation/gifwriter.h"

#include <unordered_map>

namespace estimation {

namespace {

// Packs variable-width codes low bit first into data sub-blocks of at most
// 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<BYTE>& out) : m_out(out) {}
    void Put(unsigned code, int width) {
        m_bits |= static_cast<uint32_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            Byte(static_cast<BYTE>(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void Finish() {
        if (m_count > 0) Byte(static_cast<BYTE>(m_bits & 0xff));
        m_bits = 0;
        m_count = 0;
        FlushBlock();
        m_out.push_back(0);  // block terminator
    }

private:
    void Byte(BYTE b) {
        m_block[m_blockSize++] = b;
        if (m_blockSize == 255) FlushBlock();
    }
    void FlushBlock() {
        if (m_blockSize == 0) return;
        m_out.push_back(static_cast<BYTE>(m_blockSize));
        m_out.insert(m_out.end(), m_block, m_block + m_blockSize);
        m_blockSize = 0;
    }

    std::vector<BYTE>& m_out;
    uint32_t m_bits = 0;
    int m_count = 0;
    BYTE m_block[255];
    int m_blockSize = 0;
};

void Put16(std::vector<BYTE>& out, int v) {
    out.push_back(static_cast<BYTE>(v & 0xff));
    out.push_back(static_cast<BYTE>((v >> 8) & 0xff));
}

}  // namespace

std::vector<BYTE> WriteGif(const QImage& source) {
    std::vector<BYTE> out;
    if (source.isNull() || source.width() > 0xffff || source.height() > 0xffff) return out;
    QImage image = source.format() == QImage::Format_Indexed8
                       ? source
                       : source.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    if (image.isNull()) return out;
    const QList<QRgb> colours = image.colorTable();
    int bits = 1;
    while ((1 << bits) < colours.size() && bits < 8) ++bits;
    const int tableSize = 1 << bits;

    const char header[] = "GIF89a";
    out.insert(out.end(), header, header + 6);
    Put16(out, image.width());
    Put16(out, image.height());
    out.push_back(static_cast<BYTE>(0x80 | ((bits - 1) << 4) | (bits - 1)));
    out.push_back(0);  // background colour
    out.push_back(0);  // aspect ratio
    for (int i = 0; i < tableSize; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        out.push_back(static_cast<BYTE>(qRed(c)));
        out.push_back(static_cast<BYTE>(qGreen(c)));
        out.push_back(static_cast<BYTE>(qBlue(c)));
    }
    out.push_back(0x2C);  // image descriptor
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, image.width());
    Put16(out, image.height());
    out.push_back(0);

    const int minCodeSize = bits < 2 ? 2 : bits;
    out.push_back(static_cast<BYTE>(minCodeSize));
    const unsigned clearCode = 1u << minCodeSize;
    const unsigned endCode = clearCode + 1;
    CodeWriter writer(out);
    std::unordered_map<uint32_t, unsigned> table;
    unsigned nextCode = endCode + 1;
    int width = minCodeSize + 1;
    writer.Put(clearCode, width);
    bool havePrefix = false;
    unsigned prefix = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const unsigned pixel = row[x] & (tableSize - 1);
            if (!havePrefix) {
                prefix = pixel;
                havePrefix = true;
                continue;
            }
            const uint32_t key = (prefix << 8) | pixel;
            const auto it = table.find(key);
            if (it != table.end()) {
                prefix = it->second;
                continue;
            }
            writer.Put(prefix, width);
            table.emplace(key, nextCode);
            // The reader, one code behind, widens its codes at the same point.
            if (nextCode == (1u << width)) ++width;
            if (++nextCode == 4096) {
                writer.Put(clearCode, width);
                table.clear();
                nextCode = endCode + 1;
                width = minCodeSize + 1;
            }
            prefix = pixel;
        }
    }
    if (havePrefix) writer.Put(prefix, width);
    writer.Put(endCode, width);
    writer.Finish();
    out.push_back(0x3B);  // trailer
    return out;
}

}  // namespace estimation
