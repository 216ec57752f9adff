#include "morv/mail/mailcontent.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "morv/eventlog.h"
#include "morv/mail/encoders.h"
#include "morv/text.h"
#include "morv/window.h"
#include "platform/core/exceptions.h"

IMPLEMENT_DYNAMIC(SMailContent, CObject)

namespace {

namespace fs = std::filesystem;

fs::path ToPath(const CStringW& path) { return fs::path(std::u16string(path.GetString(), path.GetLength())); }

bool FileExists(const CStringW& path) {
    std::error_code ec;
    return !path.IsEmpty() && fs::is_regular_file(ToPath(path), ec);
}

FILE* OpenFile(const CStringW& path, const char* mode) { return std::fopen(ToPath(path).c_str(), mode); }

CStringA Narrow(const CStringW& w) {
    CStringA a;
    UnicodeToMBSC(a, w.GetString());
    return a;
}

CStringW Wide(const char* a) {
    CStringW w;
    MBSCToUnicode(w, a);
    return w;
}

// The error of the C runtime, reported to the application's event log.
void ReportCrtError(int error) {
    SEventLog::ReportEventW(nullptr, nullptr, 1 /* error */, 3, 0, Wide(std::strerror(error)).GetString());
}

enum TextMode { modeOther, modeUtf8, modeJis };

TextMode ModeOf(const CStringW& charset) {
    if (charset.CompareNoCase(u"utf-8") == 0) return modeUtf8;
    if (charset.CompareNoCase(u"iso-2022-jp") == 0) return modeJis;
    return modeOther;
}

// Bytes of a text part as wide text by its charset.
CStringW DecodeText(CStringA bytes, TextMode mode) {
    CStringW w;
    if (mode == modeUtf8) {
        UTF8ToUnicode(w, bytes.GetString());
    } else {
        if (mode == modeJis) JisToShiftJis(bytes);
        MBSCToUnicode(w, bytes.GetString());
    }
    return w;
}

CStringA EncodeText(const CStringW& text, TextMode mode) {
    CStringA a;
    if (mode == modeUtf8) {
        UnicodeToUTF8(a, text.GetString());
    } else {
        UnicodeToMBSC(a, text.GetString());
        if (mode == modeJis) ShiftJisToJis(a);
    }
    return a;
}

void Put(const char* text, FILE* fp) {
    if (std::fputs(text, fp) < 0) AfxThrowFileException(CFileException::diskFull, errno);
}

CStringW FindElement(const CStringArray& list, const char16_t* name) {
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
        const CStringW& e = list[i];
        const int eq = e.Find(u'=');
        if (eq < 1 || e.Left(eq).CompareNoCase(name) != 0) continue;
        CStringA value = Narrow(e.Mid(eq + 1));
        DecodeHeader(value);
        value.Trim('"');
        return Wide(value.GetString());
    }
    return CStringW();
}

// Base64 of a file in blocks of 4050 bytes, each followed by CR LF.
bool WriteFileBlocks(const CStringW& path, const std::function<void(const CStringA&)>& sink) {
    FILE* in = OpenFile(path, "rb");
    if (in == nullptr) {
        ReportCrtError(errno);
        return false;
    }
    unsigned char block[4050];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, in);
        if (n > 0) {
            CStringA b64;
            ByteToBase64(b64, block, static_cast<int>(n), 100);
            b64 += "\r\n";
            sink(b64);
        }
        if (n < sizeof block) break;
    }
    const bool failed = std::ferror(in) != 0;
    const int error = errno;
    std::fclose(in);
    if (failed) {
        ReportCrtError(error);
        return false;
    }
    return true;
}

}  // namespace

SMailContent::~SMailContent() {
    DeleteChildren();
    ReleaseData();
}

void SMailContent::DeleteChildren() {
    for (INT_PTR i = m_aContent.GetSize() - 1; i >= 0; --i) delete m_aContent[i];
    m_aContent.RemoveAll();
}

void SMailContent::ReleaseData() {
    if (m_nKind == kindFile && m_bOwnFile && !m_strBody.IsEmpty()) {
        std::error_code ec;
        fs::remove(ToPath(m_strBody), ec);
    }
    m_strBody.Empty();
    m_bOwnFile = false;
}

bool SMailContent::CreateText(const CStringW& text, const CStringW& subtype, const CStringW& charset) {
    ReleaseData();
    m_strType = u"text";
    m_strSubtype = subtype;
    m_strEncoding = u"7bit";
    m_nKind = kindText;
    m_strBody = text;
    CStringW p;
    p.Format(u"charset=\"%s\"", charset.GetString());
    m_aParameter.RemoveAll();
    m_aParameter.Add(p);
    return true;
}

bool SMailContent::CreateMultipart(int count) {
    static const char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ()<>[]{}/*-+_";
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    CStringW boundary = u"separate";
    for (int i = 0; i < 16; ++i) boundary += static_cast<char16_t>(kChars[std::rand() % 75]);
    m_strType = u"multipart";
    m_strSubtype = u"mixed";
    CStringW p;
    p.Format(u"boundary=\"%s\"", boundary.GetString());
    m_aParameter.RemoveAll();
    m_aParameter.Add(p);
    // Children the entity already had are released, not leaked.
    DeleteChildren();
    for (int i = 0; i < count; ++i) m_aContent.Add(new SMailContent);
    m_nKind = kindMultipart;
    m_strBody = u"This is a multi-part message in MIME format.";
    return true;
}

bool SMailContent::CreateApplication(const CStringW& path, bool deleteWhenReleased) {
    if (!FileExists(path)) return false;
    ReleaseData();
    const std::u16string file = ToPath(path).filename().u16string();
    CStringA name = Narrow(CStringW(file.data(), static_cast<int>(file.size())));
    EncodeHeader(name, "iso-2022-jp");
    const CStringW encoded = Wide(name.GetString());
    m_strType = u"application";
    m_strSubtype = u"octet-stream";
    m_strEncoding = u"base64";
    m_nKind = kindFile;
    m_strBody = path;
    m_bOwnFile = deleteWhenReleased;
    CStringW e;
    m_aDisposition.RemoveAll();
    m_aDisposition.Add(CStringW(u"attachment;"));
    e.Format(u"filename=\"%s\"", encoded.GetString());
    m_aDisposition.Add(e);
    e.Format(u"name=\"%s\"", encoded.GetString());
    m_aParameter.RemoveAll();
    m_aParameter.Add(e);
    return true;
}

SMailContent* SMailContent::GetContent(const char16_t* type, const char16_t* subtype, const SMailContent* after) {
    std::vector<SMailContent*> order;
    std::vector<SMailContent*> stack{this};
    while (!stack.empty()) {
        SMailContent* c = stack.back();
        stack.pop_back();
        order.push_back(c);
        for (INT_PTR i = c->m_aContent.GetSize() - 1; i >= 0; --i) stack.push_back(c->m_aContent[i]);
    }
    size_t i = 0;
    if (after != nullptr) {
        while (i < order.size() && order[i] != after) ++i;
        if (i == order.size()) return nullptr;
        ++i;
    }
    for (; i < order.size(); ++i) {
        SMailContent* c = order[i];
        if ((type == nullptr || *type == 0 || c->m_strType.CompareNoCase(type) == 0) &&
            (subtype == nullptr || *subtype == 0 || c->m_strSubtype.CompareNoCase(subtype) == 0))
            return c;
    }
    return nullptr;
}

CStringW SMailContent::GetParameter(const char16_t* name) const { return FindElement(m_aParameter, name); }
CStringW SMailContent::GetDisposition(const char16_t* name) const { return FindElement(m_aDisposition, name); }

CStringW SMailContent::GetText() const { return m_nKind == kindText ? m_strBody : CStringW(); }

bool SMailContent::IsDataValid() const {
    switch (m_nKind) {
        case kindMultipart:
        case kindText: return !m_strBody.IsEmpty();
        case kindData: return m_aData.GetSize() > 0;
        case kindFile: return FileExists(m_strBody);
        default: return false;
    }
}

bool SMailContent::SaveData(const CStringW& path, bool overwrite) {
    if (path.IsEmpty()) return false;
    std::error_code ec;
    const bool exists = fs::exists(ToPath(path), ec);
    switch (m_nKind) {
        case kindMultipart:
        case kindText: {
            if (m_strBody.IsEmpty() || (!overwrite && exists)) return false;
            CStringA text = Narrow(m_strBody);
            std::string out;
            for (int i = 0; i < text.GetLength(); ++i) {
                if (text[i] == '\n') out += '\r';
                out += text[i];
            }
            FILE* fp = OpenFile(path, "wb");
            if (fp == nullptr) return false;
            const bool ok = std::fwrite(out.data(), 1, out.size(), fp) == out.size();
            std::fclose(fp);
            if (!ok) AfxThrowFileException(CFileException::diskFull, errno, path.GetString());
            return true;
        }
        case kindData: {
            if (m_aData.GetSize() == 0 || (!overwrite && exists)) return false;
            FILE* fp = OpenFile(path, "wb");
            if (fp == nullptr) return false;
            const size_t n = static_cast<size_t>(m_aData.GetSize());
            const bool ok = std::fwrite(m_aData.GetData(), 1, n, fp) == n;
            std::fclose(fp);
            if (!ok) AfxThrowFileException(CFileException::diskFull, errno, path.GetString());
            return true;
        }
        case kindFile: {
            if (m_strBody.IsEmpty()) return false;
            const auto opt = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
            return fs::copy_file(ToPath(m_strBody), ToPath(path), opt, ec) && !ec;
        }
        default: return true;
    }
}

// ---- archive form ------------------------------------------------------------------

namespace {

void WriteStrings(CArchive& ar, const CStringArray& list, int version) {
    if (version >= 12)
        ar.WriteCount(static_cast<DWORD_PTR>(list.GetSize()));
    else
        ar << static_cast<int>(list.GetSize());
    for (INT_PTR i = 0; i < list.GetSize(); ++i) ar << list[i];
}

DWORD_PTR ReadCount(CArchive& ar, int version) {
    if (version >= 12) return ar.ReadCount();
    int n = 0;
    ar >> n;
    if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    return static_cast<DWORD_PTR>(n);
}

void ReadStrings(CArchive& ar, CStringArray& list, int version) {
    const DWORD_PTR n = ReadCount(ar, version);
    ar.CheckCount(n, 1);
    list.RemoveAll();
    for (DWORD_PTR i = 0; i < n; ++i) {
        CStringW s;
        ar >> s;
        list.Add(s);
    }
}

}  // namespace

void SMailContent::WriteData(CArchive& ar, int version) {
    ar << m_strType << m_strSubtype;
    WriteStrings(ar, m_aParameter, version);
    ar << m_strEncoding << m_strDescription;
    WriteStrings(ar, m_aDisposition, version);
    ar << m_nKind;
    switch (m_nKind) {
        case kindMultipart:
        case kindText: ar << m_strBody; break;
        case kindData:
            // Stored with its size in front so that a reader finds its end.
            ar << static_cast<int64_t>(m_aData.GetSize());
            if (m_aData.GetSize() > 0) ar.Write(m_aData.GetData(), static_cast<UINT>(m_aData.GetSize()));
            break;
        case kindFile: {
            FILE* in = OpenFile(m_strBody, "rb");
            if (in == nullptr) AfxThrowFileException(CFileException::genericException, errno, m_strBody.GetString());
            std::fseek(in, 0, SEEK_END);
            const long size = std::ftell(in);
            std::fseek(in, 0, SEEK_SET);
            ar << static_cast<int64_t>(size < 0 ? 0 : size);
            unsigned char block[4096];
            long left = size;
            while (left > 0) {
                const size_t want = left < 4096 ? static_cast<size_t>(left) : sizeof block;
                const size_t n = std::fread(block, 1, want, in);
                if (n != want) {
                    const int error = errno;
                    std::fclose(in);
                    AfxThrowFileException(CFileException::genericException, error, m_strBody.GetString());
                }
                ar.Write(block, static_cast<UINT>(n));
                left -= static_cast<long>(n);
            }
            std::fclose(in);
            break;
        }
        default: break;
    }
    if (version >= 12)
        ar.WriteCount(static_cast<DWORD_PTR>(m_aContent.GetSize()));
    else
        ar << static_cast<int>(m_aContent.GetSize());
    for (INT_PTR i = 0; i < m_aContent.GetSize(); ++i) m_aContent[i]->WriteData(ar, version);
}

void SMailContent::ReadData(CArchive& ar, int version) { ReadDataAt(ar, version, 0); }

void SMailContent::ReadDataAt(CArchive& ar, int version, int depth) {
    ReleaseData();
    DeleteChildren();
    m_aData.RemoveAll();
    ar >> m_strType >> m_strSubtype;
    ReadStrings(ar, m_aParameter, version);
    ar >> m_strEncoding >> m_strDescription;
    ReadStrings(ar, m_aDisposition, version);
    int kind = 0;
    ar >> kind;
    m_nKind = kind;
    switch (kind) {
        case kindMultipart:
        case kindText: ar >> m_strBody; break;
        case kindData: {
            int64_t size = 0;
            ar >> size;
            if (size < 0 || size > 0x7fffffff) AfxThrowArchiveException(CArchiveException::badIndex);
            ar.CheckCount(static_cast<ULONGLONG>(size), 1);
            m_aData.SetSize(static_cast<INT_PTR>(size));
            if (size > 0) ar.EnsureRead(m_aData.GetData(), static_cast<UINT>(size));
            break;
        }
        case kindFile: {
            int64_t size = 0;
            ar >> size;
            if (size < 0) AfxThrowArchiveException(CArchiveException::badIndex);
            CStringW path;
            if (!GetTempFilePath(path, u"tmp")) AfxThrowFileException(CFileException::genericException, errno);
            // The entity owns the file from here, so a failure below removes it.
            m_strBody = path;
            m_bOwnFile = true;
            FILE* out = OpenFile(path, "wb");
            if (out == nullptr) AfxThrowFileException(CFileException::genericException, errno, path.GetString());
            unsigned char block[4096];
            int64_t left = size;
            try {
                while (left > 0) {
                    const UINT want = left < 4096 ? static_cast<UINT>(left) : 4096u;
                    ar.EnsureRead(block, want);
                    if (std::fwrite(block, 1, want, out) != want)
                        AfxThrowFileException(CFileException::diskFull, errno, path.GetString());
                    left -= want;
                }
            } catch (...) {
                std::fclose(out);
                throw;
            }
            std::fclose(out);
            break;
        }
        default: break;
    }
    const DWORD_PTR n = ReadCount(ar, version);
    ar.CheckCount(n, 8);
    // No reader makes a tree deeper than the nesting limit.
    if (n > 0 && depth >= kMaxNesting) AfxThrowArchiveException(CArchiveException::genericException);
    for (DWORD_PTR i = 0; i < n; ++i) {
        auto* child = new SMailContent;
        m_aContent.Add(child);
        child->ReadDataAt(ar, version, depth + 1);
    }
}

// ---- MIME text form ------------------------------------------------------------------

CStringA SMailContent::Boundary() const {
    return Narrow(GetParameter(u"boundary"));
}

void SMailContent::WriteHeaderBlock(CStringA& out) const {
    out.AppendFormat("Content-Type: %s/%s;", Narrow(m_strType).GetString(), Narrow(m_strSubtype).GetString());
    for (INT_PTR i = 0; i < m_aParameter.GetSize(); ++i) out.AppendFormat(" %s", Narrow(m_aParameter[i]).GetString());
    out += "\r\n";
    if (!m_strEncoding.IsEmpty()) out.AppendFormat("Content-Transfer-Encoding: %s\r\n", Narrow(m_strEncoding).GetString());
    if (!m_strDescription.IsEmpty())
        out.AppendFormat("Content-Description: %s\r\n", Narrow(m_strDescription).GetString());
    if (m_aDisposition.GetSize() > 0) {
        out += "Content-Disposition:";
        for (INT_PTR i = 0; i < m_aDisposition.GetSize(); ++i)
            out.AppendFormat(" %s", Narrow(m_aDisposition[i]).GetString());
        out += "\r\n";
    }
    out += "\r\n";
}

bool SMailContent::WriteMessage(CStringA& text) {
    WriteHeaderBlock(text);
    bool result = true;
    if ((m_nKind == kindMultipart || m_nKind == kindText) && !m_strBody.IsEmpty()) {
        const CStringA body = EncodeText(m_strBody, ModeOf(GetParameter(u"charset")));
        text += body;
        if (body.IsEmpty() || body[body.GetLength() - 1] != '\n') text += "\r\n";
    } else if (m_nKind == kindData && m_aData.GetSize() > 0) {
        CStringA b64;
        ByteToBase64(b64, m_aData.GetData(), static_cast<int>(m_aData.GetSize()), 100);
        text += b64;
    } else if (m_nKind == kindFile && !m_strBody.IsEmpty()) {
        result = WriteFileBlocks(m_strBody, [&](const CStringA& block) { text += block; });
        if (!result) return false;
    }
    if (m_nKind == kindMultipart) {
        const CStringA boundary = Boundary();
        for (INT_PTR i = 0; i < m_aContent.GetSize(); ++i) {
            text.AppendFormat("--%s\r\n", boundary.GetString());
            m_aContent[i]->WriteMessage(text);
            text += "\r\n";
        }
        text.AppendFormat("--%s--\r\n", boundary.GetString());
    }
    return result;
}

bool SMailContent::WriteFile(FILE* fp) {
    CStringA header;
    WriteHeaderBlock(header);
    Put(header, fp);
    if ((m_nKind == kindMultipart || m_nKind == kindText) && !m_strBody.IsEmpty()) {
        const CStringW& b = m_strBody;
        int start = 0;
        const int n = b.GetLength();
        while (start < n) {
            int end = start;
            while (end < n && b[end] != u'\r' && b[end] != u'\n') ++end;
            CStringA line = EncodeText(b.Mid(start, end - start), modeJis);
            line += "\r\n";
            Put(line, fp);
            if (end < n && b[end] == u'\r' && end + 1 < n && b[end + 1] == u'\n') ++end;
            start = end + 1;
        }
    } else if (m_nKind == kindData && m_aData.GetSize() > 0) {
        if (m_strEncoding.CompareNoCase(u"base64") != 0) return false;
        const int size = static_cast<int>(m_aData.GetSize());
        for (int i = 0; i < size; i += 75) {
            CStringA b64;
            ByteToBase64(b64, m_aData.GetData() + i, size - i < 75 ? size - i : 75, 0);
            b64 += "\r\n";
            Put(b64, fp);
        }
    } else if (m_nKind == kindFile && !m_strBody.IsEmpty() && m_strEncoding.CompareNoCase(u"base64") == 0) {
        if (!WriteFileBlocks(m_strBody, [&](const CStringA& block) { Put(block, fp); })) return false;
    }
    if (m_nKind == kindMultipart) {
        const CStringA boundary = Boundary();
        CStringA line;
        for (INT_PTR i = 0; i < m_aContent.GetSize(); ++i) {
            line.Format("--%s\r\n", boundary.GetString());
            Put(line, fp);
            m_aContent[i]->WriteFile(fp);
            Put("\r\n", fp);
        }
        line.Format("--%s--\r\n", boundary.GetString());
        Put(line, fp);
    }
    return true;
}

bool SMailContent::ReadHeader(CStringA name, CStringA value) {
    if (name.CompareNoCase("Content-Type") == 0) {
        if (value.IsEmpty()) AfxThrowInvalidArgException();
        CArray<CStringA, const CStringA&> pieces;
        DivideString(pieces, value, ";", true);
        if (pieces.GetSize() == 0) return false;
        CArray<CStringA, const CStringA&> type;
        DivideString(type, pieces[0], "/", true);
        if (type.GetSize() != 2) return false;
        m_aParameter.RemoveAll();
        for (INT_PTR i = 1; i < pieces.GetSize(); ++i) m_aParameter.Add(Wide(pieces[i]));
        m_strType = Wide(type[0]);
        m_strSubtype = Wide(type[1]);
        return true;
    }
    if (name.CompareNoCase("Content-Transfer-Encoding") == 0) {
        m_strEncoding = Wide(value);
    } else if (name.CompareNoCase("Content-Description") == 0) {
        m_strDescription = Wide(value);
    } else if (name.CompareNoCase("Content-Disposition") == 0) {
        CArray<CStringA, const CStringA&> pieces;
        DivideString(pieces, value, ";", true);
        for (INT_PTR i = 0; i < pieces.GetSize(); ++i) m_aDisposition.Add(Wide(pieces[i]));
    }
    return true;
}

bool SMailContent::ReadFields(const CArray<CStringA, const CStringA&>& lines) {
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const int colon = lines[i].Find(':');
        if (colon < 0) return false;
        CStringA name = lines[i].Left(colon);
        CStringA value = lines[i].Mid(colon + 1);
        name.Trim(' ');
        value.Trim(' ');
        if (!ReadHeader(name, value)) return false;
    }
    return true;
}

bool SMailContent::ReadMessage(const CStringA& text) {
    return ReadPart(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())), 0);
}

// Works on views of the caller's text, so that each level costs its own
// length and nothing is copied but the leaves' bodies.
bool SMailContent::ReadPart(std::string_view text, int depth) {
    constexpr size_t npos = std::string_view::npos;
    if (text.find('\n') == npos) return false;
    // Header lines, continuation lines joined with one space.
    CArray<CStringA, const CStringA&> lines;
    size_t pos = 0;
    size_t bodyStart = text.size();
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        const size_t next = lf == npos ? text.size() : lf + 1;
        if (lf == npos) lf = text.size();
        std::string_view line = text.substr(pos, lf - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = next;
        if (line.empty()) {
            bodyStart = pos;
            break;
        }
        if (line[0] == ' ' || line[0] == '\t') {
            if (lines.GetSize() == 0) AfxThrowInvalidArgException();
            CStringA& last = lines[lines.GetSize() - 1];
            last += ' ';
            last.Append(line.data() + 1, static_cast<int>(line.size() - 1));
        } else {
            lines.Add(CStringA(line.data(), static_cast<int>(line.size())));
        }
        bodyStart = pos;
    }
    if (lines.GetSize() == 0) return false;
    if (!ReadFields(lines)) return false;
    const std::string_view body = text.substr(bodyStart);
    if (m_strType.CompareNoCase(u"multipart") != 0)
        return ReadContent(CStringA(body.data(), static_cast<int>(body.size())));
    if (depth >= kMaxNesting) {
        // Too deep to split: the body is kept as it stands.
        m_nKind = kindData;
        m_aData.SetSize(static_cast<INT_PTR>(body.size()));
        if (!body.empty()) std::memcpy(m_aData.GetData(), body.data(), body.size());
        return true;
    }

    const CStringA boundary = Boundary();
    if (boundary.IsEmpty()) return false;
    const std::string delimiter = "--" + std::string(boundary.GetString(), static_cast<size_t>(boundary.GetLength()));
    const std::string closing = delimiter + "--";
    size_t at = body.find(delimiter);
    if (at == npos) return true;
    if (!ReadContent(CStringA(body.data(), static_cast<int>(at)))) return false;
    for (;;) {
        if (body.compare(at, closing.size(), closing) == 0) return true;
        const size_t lf = body.find('\n', at + delimiter.size());
        if (lf == npos) return false;
        const size_t partStart = lf + 1;
        auto* child = new SMailContent;
        m_aContent.Add(child);
        const size_t nextAt = body.find(delimiter, partStart);
        if (nextAt == npos) return child->ReadPart(body.substr(partStart), depth + 1);
        if (!child->ReadPart(body.substr(partStart, nextAt - partStart), depth + 1)) return false;
        at = nextAt;
    }
}

bool SMailContent::ReadContent(const CStringA& body) {
    if (m_strType.CompareNoCase(u"text") == 0 || m_strType.CompareNoCase(u"message") == 0 ||
        m_strType.CompareNoCase(u"multipart") == 0)
        m_nKind = kindText;
    else if (m_strType.CompareNoCase(u"image") == 0 || m_strType.CompareNoCase(u"audio") == 0 ||
             m_strType.CompareNoCase(u"video") == 0 || m_strType.CompareNoCase(u"application") == 0)
        m_nKind = kindData;
    CStringA bytes;
    if (m_strEncoding.IsEmpty() || m_strEncoding.CompareNoCase(u"7bit") == 0) {
        bytes = body;
    } else if (m_strEncoding.CompareNoCase(u"base64") == 0) {
        const int size = Base64ToByte(nullptr, 0, body);
        if (size < 0) return false;
        const int got = Base64ToByte(reinterpret_cast<unsigned char*>(bytes.GetBuffer(size + 1)), size, body);
        bytes.ReleaseBuffer(got < 0 ? 0 : (got < size ? got : size));
        if (got < 0) return false;
    } else {
        ReleaseData();
        m_nKind = kindEmpty;
        return true;
    }
    if (m_nKind == kindText) {
        m_strBody = DecodeText(bytes, ModeOf(GetParameter(u"charset")));
    } else if (m_nKind == kindData) {
        m_aData.SetSize(bytes.GetLength());
        if (bytes.GetLength() > 0) std::memcpy(m_aData.GetData(), bytes.GetString(), static_cast<size_t>(bytes.GetLength()));
    }
    return true;
}

bool SMailContent::ReadString(CStringA& line, FILE* fp, bool strip) {
    char buffer[4096];
    if (std::fgets(buffer, sizeof buffer, fp) == nullptr) {
        if (std::ferror(fp)) AfxThrowFileException(CFileException::genericException, errno);
        return false;
    }
    int n = static_cast<int>(std::strlen(buffer));
    if (strip) {
        if (n > 0 && buffer[n - 1] == '\n') --n;
        if (n > 0 && buffer[n - 1] == '\r') --n;
    }
    line.SetString(buffer, n);
    return true;
}

void SMailContent::WriteString(const char* text, FILE* fp) {
    if (text == nullptr) AfxThrowInvalidArgException();
    Put(text, fp);
}

bool SMailContent::ReadFile(FILE* fp, const char* enclosing, int* end) { return ReadFileAt(fp, enclosing, end, 0); }

bool SMailContent::ReadFileAt(FILE* fp, const char* enclosing, int* end, int depth) {
    ReleaseData();
    CArray<CStringA, const CStringA&> lines;
    CStringA line;
    while (ReadString(line, fp, true) && !line.IsEmpty()) {
        if ((line[0] == ' ' || line[0] == '\t') && lines.GetSize() > 0)
            lines[lines.GetSize() - 1].AppendFormat(" %s", line.Mid(1).GetString());
        else
            lines.Add(line);
    }
    if (lines.GetSize() == 0) return false;
    if (!ReadFields(lines)) return false;
    bool base64 = m_strEncoding.CompareNoCase(u"base64") == 0;
    if (m_strType.CompareNoCase(u"multipart") == 0)
        m_nKind = kindMultipart;
    else if (m_strType.CompareNoCase(u"text") == 0 || m_strType.CompareNoCase(u"message") == 0)
        m_nKind = kindText;
    else if (m_strType.CompareNoCase(u"image") == 0 || m_strType.CompareNoCase(u"audio") == 0 ||
             m_strType.CompareNoCase(u"video") == 0 || m_strType.CompareNoCase(u"application") == 0)
        m_nKind = kindFile;
    if (m_nKind == kindMultipart && depth >= kMaxNesting) {
        // Too deep to split: the body's lines are kept as they stand, in a file.
        m_nKind = kindFile;
        base64 = false;
    }
    const CStringA own = m_nKind == kindMultipart ? Boundary() : CStringA();
    const TextMode mode = ModeOf(GetParameter(u"charset"));
    FILE* out = nullptr;
    if (m_nKind == kindFile) {
        CStringW path;
        if (!GetTempFilePath(path, u"att")) return false;
        m_strBody = path;
        m_bOwnFile = true;
        out = OpenFile(path, "wb");
        if (out == nullptr) {
            ReportCrtError(errno);
            return false;
        }
    }
    struct Closer {
        FILE*& f;
        ~Closer() {
            if (f != nullptr) std::fclose(f);
        }
    } closer{out};
    const size_t enclosingLength = enclosing != nullptr ? std::strlen(enclosing) : 0;
    auto isDelimiter = [](const CStringA& l, const char* b, size_t len) {
        return b != nullptr && len > 0 && l.GetLength() >= 2 + static_cast<int>(len) && l[0] == '-' && l[1] == '-' &&
               std::strncmp(l.GetString() + 2, b, len) == 0;
    };
    while (ReadString(line, fp, false)) {
        if (isDelimiter(line, own.GetString(), static_cast<size_t>(own.GetLength()))) {
            // The parts of this multipart follow.
            for (;;) {
                auto* child = new SMailContent;
                m_aContent.Add(child);
                int childEnd = 0;
                if (!child->ReadFileAt(fp, own.GetString(), &childEnd, depth + 1)) return false;
                if (childEnd) break;
            }
            while (ReadString(line, fp, false)) {
                if (isDelimiter(line, enclosing, enclosingLength)) {
                    if (end != nullptr && line.Mid(2 + static_cast<int>(enclosingLength)) == "--\r\n") *end = 1;
                    return true;
                }
            }
            if (end != nullptr) *end = 1;
            return true;
        }
        if (isDelimiter(line, enclosing, enclosingLength)) {
            if (end != nullptr && line.Mid(2 + static_cast<int>(enclosingLength)) == "--\r\n") *end = 1;
            return true;
        }
        CStringA bytes = line;
        if (base64) {
            // Decoded on the heap: this frame repeats once per nesting level.
            const int n = Base64ToByte(reinterpret_cast<unsigned char*>(bytes.GetBuffer(4096)), 4096, line);
            bytes.ReleaseBuffer(n < 0 ? 0 : (n < 4096 ? n : 4096));
            if (n < 0) {
                if (m_nKind == kindFile) ReportCrtError(EINVAL);
                return false;
            }
        }
        if (m_nKind == kindMultipart || m_nKind == kindText) {
            m_strBody += DecodeText(bytes, mode);
        } else if (m_nKind == kindFile && bytes.GetLength() > 0) {
            if (std::fwrite(bytes.GetString(), 1, static_cast<size_t>(bytes.GetLength()), out) !=
                static_cast<size_t>(bytes.GetLength())) {
                ReportCrtError(errno);
                return false;
            }
        }
    }
    if (end != nullptr) *end = 1;
    return true;
}
