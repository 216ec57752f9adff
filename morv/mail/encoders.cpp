#include "morv/mail/encoders.h"

#include <string>

#include "morv/kana.h"
#include "morv/text.h"
#include "platform/core/collections.h"
#include "platform/core/cp932.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DecodeChar(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int SizePass(const CStringA& text) {
    const char* p = text.GetString();
    const int n = text.GetLength();
    int count = 0;
    int i = 0;
    while (i < n) {
        if (p[i] == '\r' || p[i] == '\n') {
            ++i;
            continue;
        }
        // A group cut short by the end of the text counts what it can give.
        const int avail = n - i;
        if (avail < 4) {
            if (avail >= 2 && p[i + 1] == '=') return -1;
            return count + (avail >= 2 ? avail - 1 : 0);
        }
        if (p[i + 1] == '=') return -1;
        if (p[i + 2] == '=') return count + 1;
        if (p[i + 3] == '=') return count + 2;
        count += 3;
        i += 4;
    }
    return count;
}

}  // namespace

int ByteToBase64(CStringA& out, const unsigned char* data, int size, int lineLength) {
    int length = ((size + 2) / 3) * 4;
    if (lineLength != 0 && length > 0) length += (length - 1) / lineLength * 2;
    if (size < 1) return length < 0 ? 0 : length;
    std::string s;
    s.reserve(static_cast<size_t>(length));
    int line = 0;
    for (int i = 0; i < size; i += 3) {
        if (lineLength != 0 && line == lineLength) {
            s += "\r\n";
            line = 0;
        }
        const int left = size - i;
        const unsigned v = (unsigned(data[i]) << 16) | (left > 1 ? unsigned(data[i + 1]) << 8 : 0u) |
                           (left > 2 ? unsigned(data[i + 2]) : 0u);
        s += kAlphabet[(v >> 18) & 63];
        s += kAlphabet[(v >> 12) & 63];
        s += left > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        s += left > 2 ? kAlphabet[v & 63] : '=';
        line += 4;
    }
    out.SetString(s.data(), static_cast<int>(s.size()));
    return length;
}

int Base64ToByte(unsigned char* dest, int destSize, const CStringA& text) {
    if (text.IsEmpty()) return 0;
    if (dest == nullptr) return SizePass(text);
    int count = 0;
    unsigned group = 0;
    int gathered = 0;
    auto put = [&](unsigned char b) {
        if (count < destSize) dest[count] = b;
        ++count;
    };
    const char* p = text.GetString();
    for (int i = 0, n = text.GetLength(); i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '\r' || c == '\n') continue;
        if (c == '=') {
            if (gathered == 2) {
                put(static_cast<unsigned char>(group >> 4));
                return count;
            }
            if (gathered == 3) {
                put(static_cast<unsigned char>(group >> 10));
                put(static_cast<unsigned char>(group >> 2));
                return count;
            }
            return -1;
        }
        const int v = DecodeChar(c);
        if (v < 0) return -1;  // outside the alphabet: rejected
        group = (group << 6) | static_cast<unsigned>(v);
        if (++gathered == 4) {
            put(static_cast<unsigned char>(group >> 16));
            put(static_cast<unsigned char>(group >> 8));
            put(static_cast<unsigned char>(group));
            group = 0;
            gathered = 0;
        }
    }
    return gathered == 0 ? count : -1;
}

int Base64ToByte(unsigned char* dest, const CStringA& text) { return Base64ToByte(dest, 0x7fffffff, text); }

bool EncodeHeader(CStringA& text, const CStringA& charset) {
    if (charset.CompareNoCase("iso-2022-jp") != 0) return true;
    CStringA jis = text;
    SingleToMulti(jis, 8);
    ShiftJisToJis(jis);
    CStringA b64;
    ByteToBase64(b64, reinterpret_cast<const unsigned char*>(jis.GetString()), jis.GetLength(), 0);
    text.Format("=?%s?B?%s?=", charset.GetString(), b64.GetString());
    return true;
}

bool DecodeHeader(CStringA& text) {
    int p = text.Find("=?");
    if (p < 0) return true;
    CStringA result;
    int last = 0;
    while (p >= 0) {
        result += text.Mid(last, p - last);
        const int end = text.Find("?=", p + 2);
        if (end < 0) return false;
        CArray<CStringA, const CStringA&> pieces;
        DivideString(pieces, text.Mid(p + 2, end - p - 2), "?", true);
        if (pieces.GetSize() != 3 || pieces[1].CompareNoCase("B") != 0 ||
            pieces[0].CompareNoCase("iso-2022-jp") != 0)
            return false;
        const CStringA& b64 = pieces[2];
        const int size = Base64ToByte(nullptr, 0, b64);
        if (size < 0) return false;
        CStringA bytes;
        const int got = Base64ToByte(reinterpret_cast<unsigned char*>(bytes.GetBuffer(size + 1)), size, b64);
        if (got < 0) {
            bytes.ReleaseBuffer(0);
            return false;
        }
        bytes.ReleaseBuffer(got < size ? got : size);
        JisToShiftJis(bytes);
        result += bytes;
        last = end + 2;
        p = text.Find("=?", last);
    }
    result += text.Mid(last);
    text = result;
    return true;
}

void ShiftJisToJis(CStringA& text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.GetString());
    const int n = text.GetLength();
    std::string out;
    out.reserve(static_cast<size_t>(n) + 8);
    bool twoByte = false;
    for (int i = 0; i < n;) {
        const unsigned c = p[i];
        if (_ismbblead(c) && i + 1 < n) {
            if (!twoByte) {
                out += "\x1b$B";
                twoByte = true;
            }
            const unsigned jis = _mbcjmstojis((c << 8) | p[i + 1]);
            if (jis != 0) {
                out += static_cast<char>(jis >> 8);
                out += static_cast<char>(jis & 0xFF);
            }
            i += 2;
            continue;
        }
        if (twoByte) {
            out += "\x1b(B";
            twoByte = false;
        }
        if (c != '\r') out += static_cast<char>(c);
        ++i;
    }
    if (twoByte) out += "\x1b(B";
    text.SetString(out.data(), static_cast<int>(out.size()));
}

void JisToShiftJis(CStringA& text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.GetString());
    const int n = text.GetLength();
    std::string out;
    out.reserve(static_cast<size_t>(n));
    bool twoByte = false;
    for (int i = 0; i < n;) {
        const unsigned c = p[i];
        if (c == 0x1b && i + 2 < n && p[i + 1] == '$' && p[i + 2] == 'B') {
            twoByte = true;
            i += 3;
            continue;
        }
        if (c == 0x1b && i + 2 < n && p[i + 1] == '(' && p[i + 2] == 'B') {
            twoByte = false;
            i += 3;
            continue;
        }
        if (twoByte && c >= 0x21 && c <= 0x7D && i + 1 < n) {
            const unsigned sj = _mbcjistojms((c << 8) | p[i + 1]);
            if (sj != 0) {
                out += static_cast<char>(sj >> 8);
                out += static_cast<char>(sj & 0xFF);
            }
            i += 2;
            continue;
        }
        if (c != '\r') out += static_cast<char>(c);
        ++i;
    }
    text.SetString(out.data(), static_cast<int>(out.size()));
}
