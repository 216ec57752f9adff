#include "jobbook/estimation/specialmention.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>
#include <string>

#include "jobbook/estimation/archivetext.h"
#include "jobbook/estimation/gifwriter.h"
#include "jobbook/estimation/noteclipboard.h"
#include "morv/text.h"
#include "platform/core/file.h"
#include "platform/db/globalmem.h"
#include "platform/gfx/gdi.h"

IMPLEMENT_SERIAL(SSpecialMention, CObject, 10)
IMPLEMENT_SERIAL(SSpecialMentionText, SSpecialMention, 10)
IMPLEMENT_SERIAL(SSpecialMentionImage, SSpecialMention, 10)

using estimation::LoadText;
using estimation::StoreText;

namespace {

// The extension of a path with its dot, lower case; empty when it has none.
std::u16string Extension(const char16_t* path) {
    if (!path) return {};
    const std::u16string p(path);
    const size_t dot = p.find_last_of(u'.');
    const size_t sep = p.find_last_of(u"\\/");
    if (dot == std::u16string::npos || (sep != std::u16string::npos && dot < sep)) return {};
    std::u16string ext = p.substr(dot);
    for (char16_t& c : ext)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return ext;
}

// The whole file, or false when it cannot be read.
bool ReadWholeFile(const char16_t* path, std::vector<BYTE>& bytes) {
    if (!path) return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
    try {
        const ULONGLONG length = file.GetLength();
        if (length > 0x7fffffffULL) return false;
        bytes.resize(static_cast<size_t>(length));
        if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) return false;
    } catch (const CException&) {
        return false;
    }
    return true;
}

// The text of a text file: UTF-16 or UTF-8 after their byte-order marks,
// else code page 932 up to the old end-of-file mark.
CStringW DecodeTextFile(const std::vector<BYTE>& bytes) {
    CStringW text;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::u16string wide((bytes.size() - 2) / 2, u'\0');
        std::memcpy(wide.data(), bytes.data() + 2, wide.size() * 2);
        text = CStringW(wide.c_str(), static_cast<int>(wide.size()));
    } else if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        const std::string narrow(bytes.begin() + 3, bytes.end());
        UTF8ToUnicode(text, narrow.c_str());
    } else {
        std::string narrow(bytes.begin(), bytes.end());
        const size_t eof = narrow.find('\x1a');
        if (eof != std::string::npos) narrow.resize(eof);
        MBSCToUnicode(text, narrow.c_str());
    }
    return text;
}

// The lines of the text joined without their line ends (LF, CR LF).
CStringW JoinLines(const CStringW& text) {
    std::u16string joined;
    joined.reserve(static_cast<size_t>(text.GetLength()));
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'\n') continue;
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') continue;
        joined.push_back(c);
    }
    return CStringW(joined.c_str(), static_cast<int>(joined.size()));
}

void StorePosition(CArchive& ar, const CRect& r) {
    const LONG v[4] = {r.left, r.top, r.right, r.bottom};
    ar.Write(v, sizeof v);
}

void LoadPosition(CArchive& ar, CRect& r) {
    LONG v[4];
    ar.EnsureRead(v, sizeof v);
    r = CRect(v[0], v[1], v[2], v[3]);
}

// A device-independent bitmap (header, colour table, pixels) as a BMP file.
QImage DecodeDib(const BYTE* dib, size_t size) {
    if (size < 40) return QImage();
    uint32_t headerSize = 0, colours = 0, compression = 0;
    uint16_t bitCount = 0;
    std::memcpy(&headerSize, dib, 4);
    if (headerSize < 40 || headerSize > size) return QImage();
    std::memcpy(&bitCount, dib + 14, 2);
    std::memcpy(&compression, dib + 16, 4);
    std::memcpy(&colours, dib + 32, 4);
    if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
    if (colours > 256) return QImage();
    size_t offset = 14 + headerSize + size_t(colours) * 4;
    if (compression == 3 && headerSize == 40) offset += 12;  // the three colour masks
    QByteArray file;
    file.reserve(static_cast<qsizetype>(size + 14));
    const uint32_t fileSize = static_cast<uint32_t>(size + 14), reserved = 0, bits = static_cast<uint32_t>(offset);
    file.append("BM", 2);
    file.append(reinterpret_cast<const char*>(&fileSize), 4);
    file.append(reinterpret_cast<const char*>(&reserved), 4);
    file.append(reinterpret_cast<const char*>(&bits), 4);
    file.append(reinterpret_cast<const char*>(dib), static_cast<qsizetype>(size));
    QImage image;
    image.loadFromData(file, "BMP");
    return image;
}

}  // namespace

// ---- SSpecialMention ----------------------------------------------------------

bool SSpecialMention::IsAutoPosition() const {
    return m_Position.left == 0 && m_Position.top == 0 && m_Position.right == 0 && m_Position.bottom == 0;
}

void SSpecialMention::Serialize(CArchive& ar, Version /*version*/) {
    if (ar.IsStoring())
        StorePosition(ar, m_Position);
    else
        LoadPosition(ar, m_Position);
}

bool SSpecialMention::CreateFromFile(const char16_t*) { return false; }

bool SSpecialMention::CreateFromClipboard(HANDLE, UINT) { return false; }

void SSpecialMention::Copy(const SSpecialMention* source) { m_Position = source->m_Position; }

void SSpecialMention::Draw(HDC, CRect) const {}

CRect SSpecialMention::GetPosition() const {
    if (!IsAutoPosition()) return m_Position;
    const CSize size = GetDefaultSize();
    if (size.cx <= kPageWidth) return CRect((kPageWidth - size.cx) / 2, 0, (size.cx + kPageWidth) / 2, size.cy);
    return CRect(0, 0, kPageWidth, static_cast<LONG>(int64_t(size.cy) * kPageWidth / size.cx));
}

CSize SSpecialMention::GetDefaultSize() const { return CSize(0, 0); }

bool SSpecialMention::SetPosition(CRect rect) {
    if (rect.IsRectEmpty() || rect.top < 0 || rect.left < 0 || rect.right >= kRightLimit) return false;
    m_Position = rect;
    return true;
}

SSpecialMention* SSpecialMention::ImportFromFile(const char16_t* path) {
    const std::u16string ext = Extension(path);
    SSpecialMention* note = nullptr;
    if (ext == u".txt")
        note = new SSpecialMentionText();
    else if (SSpecialMentionImage::KindOfPath(path) >= 0)
        note = new SSpecialMentionImage();
    else
        return nullptr;
    if (!note->CreateFromFile(path)) {
        delete note;
        return nullptr;
    }
    return note;
}

SSpecialMention* SSpecialMention::ImportFromClipboard(HWND owner) {
    SNoteClipboard& clipboard = SNoteClipboard::Current();
    if (!clipboard.Open(owner)) return nullptr;
    SSpecialMention* result = nullptr;
    for (const UINT format : {CF_BITMAP, CF_UNICODETEXT}) {
        if (!clipboard.IsFormatAvailable(format)) continue;
        SSpecialMention* note = format == CF_BITMAP ? static_cast<SSpecialMention*>(new SSpecialMentionImage())
                                                    : static_cast<SSpecialMention*>(new SSpecialMentionText());
        if (!note->CreateFromClipboard(clipboard.GetData(format), format)) {
            delete note;
            delete result;
            clipboard.Close();
            return nullptr;
        }
        delete result;  // the text wins over the picture
        result = note;
    }
    clipboard.Close();
    return result;
}

// ---- SSpecialMentionText --------------------------------------------------------

void SSpecialMentionText::Serialize(CArchive& ar, Version version) {
    SSpecialMention::Serialize(ar, version);
    if (ar.IsStoring())
        StoreText(ar, m_strText);
    else
        LoadText(ar, m_strText);
}

bool SSpecialMentionText::CreateFromFile(const char16_t* path) {
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    m_strText = JoinLines(DecodeTextFile(bytes));
    return true;
}

bool SSpecialMentionText::CreateFromClipboard(HANDLE handle, UINT format) {
    if (format != CF_TEXT && format != CF_UNICODETEXT) return false;
    HGLOBAL block = static_cast<HGLOBAL>(handle);
    const void* p = GlobalLock(block);
    if (!p) return false;
    // The text ends at its terminator or, lacking one, at the block's end.
    const size_t size = GlobalSize(block);
    if (format == CF_TEXT) {
        const char* s = static_cast<const char*>(p);
        const std::string narrow(s, strnlen(s, size));
        m_strText.Empty();
        MBSCToUnicode(m_strText, narrow.c_str());
    } else {
        const char16_t* s = static_cast<const char16_t*>(p);
        const size_t units = size / sizeof(char16_t);
        size_t n = 0;
        while (n < units && s[n] != 0) ++n;
        m_strText = CStringW(s, static_cast<int>(n));
    }
    GlobalUnlock(block);
    return true;
}

void SSpecialMentionText::Copy(const SSpecialMention* source) {
    SSpecialMention::Copy(source);
    if (const auto* text = dynamic_cast<const SSpecialMentionText*>(source)) m_strText = text->m_strText;
}

namespace {
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_TABSTOP;
DRAWTEXTPARAMS TabsOfFour() { return DRAWTEXTPARAMS{sizeof(DRAWTEXTPARAMS), 4, 0, 0, 0}; }
}  // namespace

void SSpecialMentionText::Draw(HDC hdc, CRect rect) const {
    if (!hdc) return;
    DRAWTEXTPARAMS params = TabsOfFour();
    DrawTextExW(hdc, m_strText.GetString(), m_strText.GetLength(), &rect, kTextFormat, &params);
}

CSize SSpecialMentionText::GetDefaultSize() const {
    HDC ic = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
    if (!ic) return CSize(0, 0);
    HFONT font = CreateFontW(180, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_PRECIS, 0x20, 2,
                             DEFAULT_PITCH | FF_DONTCARE, u"ＭＳ Ｐ明朝");
    HGDIOBJ old = SelectObject(ic, font);
    CRect r(0, 0, 0, 0);
    DRAWTEXTPARAMS params = TabsOfFour();
    DrawTextExW(ic, m_strText.GetString(), m_strText.GetLength(), &r, DT_CALCRECT | DT_EXPANDTABS | DT_TABSTOP,
                &params);
    SelectObject(ic, old);
    DeleteObject(font);
    DeleteDC(ic);
    return CSize(r.Width(), r.Height());
}

// ---- SSpecialMentionImage -------------------------------------------------------

SSpecialMentionImage::SSpecialMentionImage(const char16_t* path) {
    if (path) CreateFromFile(path);
}

SSpecialMentionImage::SSpecialMentionImage(const CRect& position, const char16_t* path) : SSpecialMention(position) {
    if (path) CreateFromFile(path);
}

SSpecialMentionImage::SSpecialMentionImage(const SSpecialMentionImage* source)
    : SSpecialMention(source), m_Image(source->m_Image.copy()), m_nKind(source->m_nKind) {}

int SSpecialMentionImage::KindOfPath(const char16_t* path) {
    const std::u16string ext = Extension(path);
    if (ext == u".bmp") return kBmp;
    if (ext == u".png") return kPng;
    if (ext == u".jpg" || ext == u".jpeg") return kJpeg;
    if (ext == u".gif") return kGif;
    return -1;
}

std::vector<BYTE> SSpecialMentionImage::Encode(const QImage& image, int kind) {
    if (image.isNull()) return {};
    if (kind == kGif) return estimation::WriteGif(image);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, kind == kBmp ? "BMP" : kind == kJpeg ? "JPEG" : "PNG");
    if (!writer.write(image)) return {};
    return std::vector<BYTE>(data.begin(), data.end());
}

QImage SSpecialMentionImage::Decode(const BYTE* bytes, size_t size) {
    if (!bytes || size == 0 || size > 0x7fffffff) return QImage();
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image;
    if (!reader.read(&image)) return QImage();
    return image;
}

void SSpecialMentionImage::Serialize(CArchive& ar, Version version) {
    SSpecialMention::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_nKind);
        // A note without a picture stores no bytes (and reads back empty).
        const std::vector<BYTE> bytes = Encode(m_Image, m_nKind);
        if (bytes.empty() && !m_Image.isNull()) AfxThrowArchiveException(CArchiveException::genericException);
        ar.WriteCount(bytes.size());
        if (!bytes.empty()) ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    } else {
        int32_t kind = 0;
        ar >> kind;
        m_nKind = kind;
        const DWORD_PTR count = ar.ReadCount();
        ar.CheckCount(count, 1);
        if (count > 0x7fffffff) AfxThrowArchiveException(CArchiveException::genericException);
        std::vector<BYTE> bytes(count);
        if (count) ar.EnsureRead(bytes.data(), static_cast<UINT>(count));
        if (count == 0) {
            m_Image = QImage();
            return;
        }
        QImage image = Decode(bytes.data(), bytes.size());
        if (image.isNull()) AfxThrowArchiveException(CArchiveException::genericException);
        m_Image = image;
    }
}

bool SSpecialMentionImage::CreateFromFile(const char16_t* path) {
    const int kind = KindOfPath(path);
    if (kind < 0) return false;
    m_nKind = kind;
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    QImage image = Decode(bytes.data(), bytes.size());
    if (image.isNull()) return false;
    m_Image = image;
    return true;
}

bool SSpecialMentionImage::CreateFromClipboard(HANDLE handle, UINT format) {
    QImage image;
    if (format == CF_BITMAP) {
        image = platform::gfx::BitmapImage(static_cast<HBITMAP>(handle));
    } else if (format == CF_DIB) {
        HGLOBAL block = static_cast<HGLOBAL>(handle);
        const void* p = GlobalLock(block);
        if (!p) return false;
        image = DecodeDib(static_cast<const BYTE*>(p), GlobalSize(block));
        GlobalUnlock(block);
    } else {
        return false;
    }
    if (image.isNull()) return false;
    m_Image = image;
    m_nKind = kPng;
    return true;
}

void SSpecialMentionImage::Copy(const SSpecialMention* source) {
    SSpecialMention::Copy(source);
    const auto* other = dynamic_cast<const SSpecialMentionImage*>(source);
    if (!other) return;
    m_nKind = other->m_nKind;
    if (m_nKind < kBmp || m_nKind > kGif) return;
    if (other->m_Image.isNull()) {
        m_Image = QImage();
        return;
    }
    const std::vector<BYTE> bytes = Encode(other->m_Image, m_nKind);
    QImage image = Decode(bytes.data(), bytes.size());
    if (!image.isNull()) m_Image = image;
}

void SSpecialMentionImage::Draw(HDC hdc, CRect rect) const {
    if (!hdc || m_Image.isNull()) return;
    HDC memory = CreateCompatibleDC(hdc);
    HBITMAP bitmap = CreateBitmapFromImage(m_Image);
    HGDIOBJ old = SelectObject(memory, bitmap);
    StretchBlt(hdc, rect.left, rect.top, rect.Width(), rect.Height(), memory, 0, 0, m_Image.width(),
               m_Image.height(), SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

CSize SSpecialMentionImage::GetDefaultSize() const { return CSize(m_Image.width() * 10, m_Image.height() * 10); }

bool SSpecialMentionImage::SetPosition(CRect r) {
    const CSize size = GetDefaultSize();
    // Without pixels there are no proportions to keep.
    if (size.cx > 0 && size.cy > 0) {
        const CRect p = m_Position;
        const int64_t w = r.Width(), h = r.Height(), cx = size.cx, cy = size.cy;
        const int64_t wide = w * cy, high = h * cx;
        if ((wide < 0 ? -wide : wide) > (high < 0 ? -high : high)) {
            const LONG derived = static_cast<LONG>(w * cy / cx);
            if (r.top == p.top) {
                r.bottom = r.top + derived;
            } else if (r.bottom == p.bottom) {
                r.top = r.bottom - derived;
            } else {
                r.top = (r.bottom - derived + r.top) / 2;
                r.bottom = r.top + derived;
            }
        } else {
            const LONG derived = static_cast<LONG>(h * cx / cy);
            if (r.left == p.left) {
                r.right = r.left + derived;
            } else if (r.right == p.right) {
                r.left = r.right - derived;
            } else {
                r.left = (r.right - derived + r.left) / 2;
                r.right = r.left + derived;
            }
        }
    }
    return SSpecialMention::SetPosition(r);
}

// ---- SSpecialMentions -------------------------------------------------------------

SSpecialMentions::SSpecialMentions(const SSpecialMentions& o) : SPArray<SSpecialMention>() { CopyFrom(o); }

SSpecialMentions& SSpecialMentions::operator=(const SSpecialMentions& o) {
    if (this != &o) {
        RemoveAll();
        CopyFrom(o);
    }
    return *this;
}

SSpecialMentions::~SSpecialMentions() { RemoveAll(); }

void SSpecialMentions::CopyFrom(const SSpecialMentions& o) {
    for (INT_PTR i = 0; i < o.GetSize(); ++i) {
        const SSpecialMention* source = o[i];
        auto* note = static_cast<SSpecialMention*>(source->GetRuntimeClass()->CreateObject());
        if (!note) continue;
        note->Copy(source);
        Add(note);
    }
}

void SSpecialMentions::RemoveAll() {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) delete (*this)[i];
    SPArray<SSpecialMention>::RemoveAll();
}

void SSpecialMentions::RemoveAt(INT_PTR index) {
    delete (*this)[index];
    SPArray<SSpecialMention>::RemoveAt(index);
}

void SSpecialMentions::SetAt(INT_PTR index, SSpecialMention* note) {
    SSpecialMention*& slot = (*this)[index];
    if (slot != note) delete slot;
    slot = note;
}

void SSpecialMentions::Serialize(CArchive& ar, SSpecialMention::Version version) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            SSpecialMention* note = (*this)[i];
            ar.WriteClass(note->GetRuntimeClass());
            ar.MapObject(note);
            note->Serialize(ar, version);
        }
        return;
    }
    RemoveAll();
    const DWORD_PTR count = ar.ReadCount();
    ar.CheckCount(count, 2 + 16);  // a class tag and a position at least
    for (DWORD_PTR i = 0; i < count; ++i) {
        // Only note classes: another stored class here would be taken for a note.
        const CRuntimeClass* cls = ar.ReadClass(RUNTIME_CLASS(SSpecialMention));
        auto* note = static_cast<SSpecialMention*>(cls->CreateObject());
        if (!note) AfxThrowArchiveException(CArchiveException::badClass);
        try {
            note->Serialize(ar, version);
            ar.MapObject(note);
        } catch (...) {
            delete note;
            throw;
        }
        Add(note);
    }
}

void estimation::LoadOldNoteTexts(CArchive& ar, SSpecialMentions& first, SSpecialMentions* second) {
    int32_t count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(count), 1);
    for (int32_t i = 0; i < count; ++i) {
        CStringW text;
        LoadText(ar, text);
        SSpecialMentions* list = i == 0 ? &first : i == 1 ? second : nullptr;
        if (list && !text.IsEmpty()) list->Add(new SSpecialMentionText(text.GetString()));
    }
}
