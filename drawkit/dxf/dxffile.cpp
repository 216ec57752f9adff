#include "drawkit/dxf/dxffile.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "drawkit/dxf/dxfcolor.h"
#include "drawkit/dxf/dxfobject.h"
#include "morv/kana.h"
#include "morv/numbers.h"
#include "morv/text.h"
#include "platform/core/cp932.h"
#include "platform/os/message.h"

IMPLEMENT_DYNAMIC(SDxfFile, CStdioFile)

uint64_t SDxfFile::file_pos = 0;
uint64_t SDxfFile::file_size = 0;
uint32_t SDxfFile::s_progress = 0;

namespace {

constexpr int kEndOfFileLine = 0x7fffffff;
constexpr int kCommentCode = 999;

const char16_t kMsgEndOfFile[] = u"読込の途中でファイルが終了しました。";
const char16_t kMsgEvenCode[] = u"偶数行でグループコードが読み込まれました。";
const char16_t kMsgBadCode[] = u"無効なグループ･コードです。";
const char16_t kMsgBadData[] = u"無効または不完全なDXFデータです。";
const char16_t kMsgBadHandle[] = u"不正なハンドル番号です";

// White space as the wide C runtime classifies it for trimming.
bool IsBlank(char16_t c) { return c == u' ' || (c >= 9 && c <= 13) || c == 0x3000; }

bool IsAscii(const std::string& bytes) {
    for (unsigned char c : bytes)
        if (c >= 0x80) return false;
    return true;
}

CString Trimmed(const CString& s) {
    const char16_t* p = s.GetString();
    int b = 0, e = s.GetLength();
    while (b < e && IsBlank(p[b])) ++b;
    while (e > b && IsBlank(p[e - 1])) --e;
    if (b == 0 && e == s.GetLength()) return s;
    return CString(p + b, e - b);
}

}  // namespace

namespace {

struct VersionName {
    int version;
    const char16_t* name;
};
const VersionName kVersionNames[] = {
    {DXF_VERSION_R12, u"AC1009"},  {DXF_VERSION_R13, u"AC1012"},  {DXF_VERSION_R14, u"AC1014"},
    {DXF_VERSION_2000, u"AC1015"}, {DXF_VERSION_2004, u"AC1018"}, {DXF_VERSION_2007, u"AC1021"},
    {DXF_VERSION_2010, u"AC1024"}, {DXF_VERSION_2013, u"AC1027"}, {DXF_VERSION_2018, u"AC1032"},
};

}  // namespace

const char16_t* DxfVersionName(int version) {
    for (const VersionName& v : kVersionNames)
        if (v.version == version) return v.name;
    return nullptr;
}

int DxfVersionOf(const CString& name) {
    if (name == u"AC1006") return DXF_VERSION_R12;
    for (const VersionName& v : kVersionNames)
        if (name == v.name) return v.version;
    return DXF_VERSION_UNKNOWN;
}

// ---- SDxfException ----------------------------------------------------------

SDxfException::SDxfException(const char16_t* message, const char16_t* section, const char16_t* object, int line)
    : m_message(message ? message : u""), m_section(section ? section : u""), m_object(object ? object : u""),
      m_line(line) {}

void SDxfException::GetErrorMessage(CString& text) const {
    const bool s = !m_section.IsEmpty();
    const bool o = !m_object.IsEmpty();
    if (s && o)
        text.Format(u"%s\n%sセクション, %sオブジェクト, %d行目", m_message.GetString(), m_section.GetString(),
                    m_object.GetString(), m_line);
    else if (s)
        text.Format(u"%s\n%sセクション, %d行目", m_message.GetString(), m_section.GetString(), m_line);
    else if (o)
        text.Format(u"%s\n%sオブジェクト, %d行目", m_message.GetString(), m_object.GetString(), m_line);
    else
        text.Format(u"%s\n%d行目", m_message.GetString(), m_line);
}

bool SDxfException::GetErrorMessage(char16_t* buffer, UINT maxChars, UINT*) const {
    CString text;
    GetErrorMessage(text);
    if (buffer && maxChars > 0) wcscpy16_s(buffer, maxChars, text.GetString());
    return true;
}

CStringW SDxfException::GetMessageText() const {
    CString text;
    GetErrorMessage(text);
    return text;
}

// ---- SDxfFile: construction and state ------------------------------------------

SDxfFile::SDxfFile(int version, unsigned bufferSize) : m_version(version) {
    m_size = std::clamp(bufferSize, 128u, 65536u);
    m_buffer = new unsigned char[m_size + 1];
    m_buffer[0] = 0;
}

SDxfFile::~SDxfFile() { delete[] m_buffer; }

bool SDxfFile::Open(const char16_t* fileName, UINT openFlags, CFileException* error) {
    m_line = 0;
    m_read = 0;
    m_end = 0;
    m_buffer[0] = 0;
    m_utf8 = m_bom = m_unicodeEscapes = false;
    if (!CStdioFile::Open(fileName, openFlags, error)) return false;
    if ((openFlags & (CFile::modeWrite | CFile::modeReadWrite)) == 0) {
        // A byte order mark before the first line marks a UTF-8 file.
        while (m_end < 3 && Refill()) {
        }
        if (m_end >= 3 && std::memcmp(m_buffer, "\xEF\xBB\xBF", 3) == 0) {
            m_read = 3;
            m_utf8 = m_bom = true;
        }
    }
    return true;
}

void SDxfFile::SetTextVersion(const CString& versionName) {
    // "AC" and the release number; anything else names no version.
    int number = 0;
    if (versionName.GetLength() == 6 && versionName[0] == u'A' && versionName[1] == u'C') {
        for (int i = 2; i < 6 && number >= 0; ++i) {
            const char16_t c = versionName[i];
            number = c >= u'0' && c <= u'9' ? number * 10 + (c - u'0') : -1;
        }
    }
    m_utf8 = m_bom || number >= 1021;
    m_unicodeEscapes = number >= 1015 && number < 1021;
}

void SDxfFile::Close() { CStdioFile::Close(); }

ULONGLONG SDxfFile::GetLength() const { return CStdioFile::GetLength(); }

ULONGLONG SDxfFile::GetPosition() const {
    const ULONGLONG pos = CStdioFile::GetPosition();
    const ULONGLONG ahead = m_end - m_read;
    return pos > ahead ? pos - ahead : 0;
}

void SDxfFile::SetDefaultDecimal(int decimals) {
    if (decimals >= 0 && decimals <= 16) m_decimals = decimals;
}

void SDxfFile::SetMessageWnd(HWND wnd) {
    if (wnd != nullptr && !IsWindow(wnd)) return;
    m_wnd = wnd;
}

void SDxfFile::ThrowError(const char16_t* message) const {
    throw SDxfException(message, m_section.GetString(), m_object.GetString(), m_line);
}

// ---- reading ------------------------------------------------------------------

bool SDxfFile::Refill() {
    if (m_read > 0) {
        std::memmove(m_buffer, m_buffer + m_read, m_end - m_read);
        m_end -= m_read;
        m_read = 0;
    }
    UINT got = 0;
    if (m_end < m_size) got = Read(m_buffer + m_end, m_size - m_end);
    m_end += got;
    m_buffer[m_end] = 0;
    return got > 0;
}

bool SDxfFile::ReadRawLine() {
    m_bytes.clear();
    for (;;) {
        bool took = false;
        const unsigned char* start = m_buffer + m_read;
        const unsigned char* stop = m_buffer + m_end;
        const unsigned char* p = start;
        while (p < stop && *p != '\r' && *p != '\n') ++p;
        if (p > start) {
            m_bytes.append(reinterpret_cast<const char*>(start), static_cast<size_t>(p - start));
            took = true;
        }
        m_read = static_cast<uint32_t>(p - m_buffer);
        if (m_read < m_end) {
            const unsigned char c = m_buffer[m_read++];
            if (c == '\r') {
                if (m_read >= m_end) Refill();
                if (m_read < m_end && m_buffer[m_read] == '\n')
                    ++m_read;
                else
                    SetMacFormat(true);
            }
            return true;
        }
        if (!Refill()) return took || !m_bytes.empty();
    }
}

CString SDxfFile::DecodeWide(const char* bytes, int length) const {
    return m_utf8 ? Utf8ToUtf16(bytes, length) : cp932::ToWide(bytes, length);
}

namespace {

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// \U+XXXX (four hexadecimal digits) as the character it stands for, when
// code page 932 holds it and it is no control character (a line end would
// break the line of a value written back) and no backslash (which the text
// decoders would take as the start of a code: a text's own backslash before
// an escape is written so). Others stay as written: the text decoders turn
// some into drawing codes (\U+2205 into %%c), and a name keeps them when
// written back.
void DecodeUnicodeEscapes(CString& text) {
    const int n = text.GetLength();
    const char16_t* p = text.GetString();
    auto escapeAt = [p, n](int i, int& value) {
        if (i + 7 > n || p[i] != u'\\' || p[i + 1] != u'U' || p[i + 2] != u'+') return false;
        value = 0;
        for (int d = 3; d < 7; ++d) {
            const int h = HexDigit(p[i + d]);
            if (h < 0) return false;
            value = value * 16 + h;
        }
        const auto unit = static_cast<char16_t>(value);
        return !IsControlUnit(unit) && unit != u'\\' && cp932::DecodeChar(cp932::EncodeChar(unit)) == unit;
    };
    int value = 0;
    int first = 0;
    while (first < n && !escapeAt(first, value)) ++first;
    if (first == n) return;
    CString out;
    char16_t* q = out.GetBuffer(n);
    int k = 0;
    for (int i = 0; i < n;) {
        if (i >= first && escapeAt(i, value)) {
            q[k++] = static_cast<char16_t>(value);
            i += 7;
        } else {
            q[k++] = p[i++];
        }
    }
    out.ReleaseBufferSetLength(k);
    text = out;
}

}  // namespace

void SDxfFile::DecodeInto(const std::string& bytes, CString& text) const {
    // Plain ASCII lines (nearly all of a DXF file) widen byte by byte.
    if (IsAscii(bytes)) {
        const int n = static_cast<int>(bytes.size());
        char16_t* out = text.GetBufferSetLength(n);
        for (int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
        text.ReleaseBufferSetLength(n);
    } else {
        text = DecodeWide(bytes.data(), static_cast<int>(bytes.size()));
    }
    if (m_unicodeEscapes) DecodeUnicodeEscapes(text);
}

CString SDxfFile::Decode(const std::string& bytes) const {
    CString text;
    DecodeInto(bytes, text);
    return Trimmed(text);
}

BOOL SDxfFile::ReadString(CString& line) {
    if (!ReadRawLine()) return 0;
    DecodeInto(m_bytes, line);
    ++m_line;
    return 1;
}

CString SDxfFile::ReadText() {
    CString line;
    if (ReadString(line) == 0) {
        m_line = kEndOfFileLine;
        ThrowError(kMsgEndOfFile);
    }
    return line;
}

void SDxfFile::ReadLineOrThrow() {
    if (!ReadRawLine()) {
        m_line = kEndOfFileLine;
        ThrowError(kMsgEndOfFile);
    }
    ++m_line;
}

std::string SDxfFile::ReadBytes() {
    ReadLineOrThrow();
    return m_bytes;
}

const char* SDxfFile::ReadNumberLine() {
    ReadLineOrThrow();
    if (!IsAscii(m_bytes)) {
        // Text beyond ASCII takes the wide path, trimmed as wide text.
        const CString text = Trimmed(DecodeWide(m_bytes.data(), static_cast<int>(m_bytes.size())));
        m_number = text.ToUtf8();
        return m_number.c_str();
    }
    size_t b = 0, e = m_bytes.size();
    while (b < e && IsBlank(static_cast<unsigned char>(m_bytes[b]))) ++b;
    while (e > b && IsBlank(static_cast<unsigned char>(m_bytes[e - 1]))) --e;
    m_number.assign(m_bytes, b, e - b);
    return m_number.c_str();
}

unsigned SDxfFile::ReadCode() {
    for (;;) {
        const char* text = ReadNumberLine();
        if ((m_line & 1) == 0) ThrowError(kMsgEvenCode);
        if (*text == 0) ThrowError(kMsgBadCode);
        const int code = AtoI(text);
        if (code < 0) ThrowError(kMsgBadCode);
        if (code != kCommentCode) return static_cast<unsigned>(code);
        ReadLineOrThrow();  // the comment
    }
}

int SDxfFile::ReadInt() {
    const char* text = ReadNumberLine();
    if (*text == 0) ThrowError(kMsgBadData);
    return AtoI(text);
}

double SDxfFile::ReadFloat() {
    const char* text = ReadNumberLine();
    if (*text == 0) ThrowError(kMsgBadData);
    return AtoF(text);
}

unsigned SDxfFile::ReadHex() {
    const char* text = ReadNumberLine();
    if (*text == 0) ThrowError(kMsgBadData);
    uint32_t value = 0;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            ThrowError(kMsgBadHandle);
        value = value * 16 + digit;
    }
    return value;
}

CString SDxfFile::ReadString() { return Trimmed(ReadText()); }

SDxfFile& SDxfFile::operator>>(SDxfColor& color) {
    color.SetColor(ReadInt() & 0x1FF);
    return *this;
}

// ---- writing ------------------------------------------------------------------

std::string SDxfFile::TextBytes(const CString& text, int version) {
    const char16_t* p = text.GetString();
    const int n = text.GetLength();
    bool ascii = true;
    for (int i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
    if (ascii) return std::string(p, p + n);
    CStringA bytes;
    if (version < DXF_VERSION_R12)
        bytes = cp932::ToNarrow(p, n);
    else
        UnicodeToEscapedMBSC(bytes, p, n, kEscapeLookAlikes);
    return std::string(bytes.GetString(), static_cast<size_t>(bytes.GetLength()));
}

std::string SDxfFile::ValueBytes(const CString& text, int version) {
    const char16_t* p = text.GetString();
    for (int i = 0; i < text.GetLength(); ++i)
        if (IsLineEndUnit(p[i])) return TextBytes(EscapeLineEnds(text), version);
    return TextBytes(text, version);
}

void SDxfFile::WriteRaw(std::string& bytes) {
    if (IsMacFormat()) std::replace(bytes.begin(), bytes.end(), '\n', '\r');
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void SDxfFile::WriteString(const CString& text) {
    std::string bytes = TextBytes(text, m_version);
    WriteRaw(bytes);
}

void SDxfFile::WritePair(int code, const std::string& value) {
    m_out.clear();
    m_out.push_back(' ');
    char num[16];
    auto r = std::to_chars(num, num + sizeof num, code);
    m_out.append(num, r.ptr);
    m_out.push_back('\n');
    m_out.append(value);
    m_out.push_back('\n');
    WriteRaw(m_out);
    m_line += 2;
}

void SDxfFile::WriteInt(int code, int value) {
    char num[16];
    auto r = std::to_chars(num, num + sizeof num, value);
    WritePair(code, std::string(num, r.ptr));
}

void SDxfFile::WriteChar(int code, char value) { WriteInt(code, static_cast<int>(value)); }

void SDxfFile::WriteHex(int code, unsigned value) {
    char num[16];
    auto r = std::to_chars(num, num + sizeof num, value, 16);
    std::string s(num, r.ptr);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    WritePair(code, s);
}

std::string SDxfFile::FormatFloat(double value, int decimals) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    // A value that rounds to zero is written without a sign.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    if (decimals >= 2 && s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.push_back('0');
    }
    return s;
}

void SDxfFile::WriteFloat(int code, double value) { WriteFloat(code, value, m_decimals); }

void SDxfFile::WriteFloat(int code, double value, int decimals) {
    WritePair(code, FormatFloat(value, std::clamp(decimals, 0, 300)));
}

CString SDxfFile::ToSymbolName(const CString& text) {
    CString s(text);
    // Only text beyond ASCII can hold half-width katakana or full-width symbols.
    bool ascii = true;
    for (int i = 0; i < s.GetLength() && ascii; ++i) ascii = s[i] < 0x80;
    if (!ascii) {
        SingleToMulti(s, WIDTH_KATAKANA);
        MultiToSingle(s, WIDTH_SYMBOL);
    }
    static constexpr char16_t kToHyphen[] = u"\uFF65:;=+/";
    static constexpr char16_t kToUnderscore[] = u" @()[]{}\uFF62\uFF63#!&%|~^\"'\\";
    const int n = s.GetLength();
    if (n == 0) return s;
    char16_t* p = s.GetBuffer(n);
    for (int i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (std::char_traits<char16_t>::find(kToHyphen, 6, c))
            p[i] = u'-';
        else if (std::char_traits<char16_t>::find(kToUnderscore, 20, c))
            p[i] = u'_';
    }
    s.ReleaseBuffer(n);
    return s;
}

namespace {

// A name holds a line end or a NUL as its escape in the symbol-name form,
// without the backslash that no name may hold.
CString SymbolName(const CString& name) { return SDxfFile::ToSymbolName(EscapeLineEnds(name)); }

}  // namespace

CString SDxfFile::WrittenText(const CString& text, int version, bool symbolName) {
    const std::string bytes = ValueBytes(symbolName ? SymbolName(text) : text, version);
    return cp932::ToWide(bytes.data(), static_cast<int>(bytes.size()));
}

void SDxfFile::WriteString(int code, const CString& text, bool symbolName) {
    WritePair(code, ValueBytes(symbolName ? SymbolName(text) : text, m_version));
}

void SDxfFile::WriteString(int code, const char16_t* text, bool symbolName) {
    WriteString(code, CString(text ? text : u""), symbolName);
}

void SDxfFile::WriteHandle(int code, unsigned handle) {
    if (m_version < DXF_VERSION_R13) return;
    if (m_version == DXF_VERSION_R13)
        handle += 1;
    else if (m_version == DXF_VERSION_R14)
        handle += 23;
    WriteHex(code, handle);
}

void SDxfFile::WriteHandle(const SDxfObject* object, int index) {
    if (m_version < DXF_VERSION_R13 || !object) return;
    WriteHandle(5, object->GetHandle(index));
}

void SDxfFile::WriteComment(const char16_t* text) { WriteString(kCommentCode, text, true); }

SDxfFile& SDxfFile::operator<<(const SDxfColor& color) {
    const int index = static_cast<int>(color);
    if (index == SDxfColor::ByLayer) return *this;
    WriteInt(62, m_version < DXF_VERSION_R12 ? color.GetColor(3) : index);
    return *this;
}

SDxfFile& SDxfFile::operator<<(SDxfObject*& object) {
    object->WriteDxf(*this);
    return *this;
}

// ---- progress -------------------------------------------------------------------

bool SDxfFile::SendReadProgress() const {
    // As SendProgMsg with the position, which is only asked for a send.
    if (m_wnd == nullptr) return true;
    if (!IsWindow(m_wnd)) return false;
    if (s_progress < 500) {
        ++s_progress;
        return true;
    }
    return SendProgMsg(DXF_PROGRESS_READ, static_cast<int>(GetPosition()), static_cast<int>(file_size));
}

bool SDxfFile::SendProgMsg(UINT message, int wParam, int lParam) const {
    if (message < DXF_PROGRESS_READ || message > DXF_PROGRESS_HATCH || m_wnd == nullptr) return true;
    if (!IsWindow(m_wnd)) return false;
    if (s_progress < 500) {
        ++s_progress;
        return true;
    }
    SendMessageW(m_wnd, message, static_cast<WPARAM>(static_cast<uint32_t>(wParam)),
                 static_cast<LPARAM>(static_cast<int32_t>(lParam)));
    MSG msg;
    while (PeekMessageW(&msg, m_wnd, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    s_progress = 0;
    return true;
}
