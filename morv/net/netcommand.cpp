#include "morv/net/netcommand.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "morv/numbers.h"
#include "morv/text.h"
#include "platform/core/exceptions.h"

namespace {

bool IsAsciiLetter(unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned c) { return c >= '0' && c <= '9'; }
bool IsKeyChar(unsigned c) { return IsAsciiLetter(c) || IsDigit(c) || c == '_'; }
bool IsNameChar(unsigned c) { return IsKeyChar(c) || c == ' '; }
bool IsWhite(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsStop(char16_t c) {
    return c == ';' || c == ',' || c == '{' || c == '}' || c == '\r' || c == '\n' || c == '\t' || c == '\\' ||
           c == '\'' || c == '"';
}
bool IsNumberChar(char16_t c) { return IsDigit(c) || c == '.' || c == '#' || c == '-'; }

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (FoldCase(*a) != FoldCase(*b)) return false;
    return *a == *b;
}

constexpr const char16_t* kDateFormat = u"%Y-%m-%d %H:%M:%S";

// Lengths and counts read from a stream: never negative, never more than
// the stream still holds.
int ReadLength(CArchive& ar, ULONGLONG minBytes) {
    int n = 0;
    ar >> n;
    if (n < 0) ar.ThrowArchive(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(n), minBytes);
    return n;
}

// Reads n bytes, growing the buffer as they arrive when the stream cannot
// tell its length.
std::string ReadBytes(CArchive& ar, int n) {
    std::string s;
    const size_t step = CArchive::kReadStep;
    while (s.size() < static_cast<size_t>(n)) {
        const size_t chunk = std::min(step, static_cast<size_t>(n) - s.size());
        const size_t at = s.size();
        s.resize(at + chunk);
        ar.EnsureRead(s.data() + at, static_cast<UINT>(chunk));
    }
    return s;
}

// The measuring and writing pass of the text form: copies what fits (with a
// terminator) and returns the whole length.
int CopyOut(const std::u16string& text, char16_t* buffer, int size) {
    if (buffer && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
        buffer[n] = 0;
    }
    return static_cast<int>(text.size());
}

}  // namespace

// ---- SNetCommandInfo::InfoData ------------------------------------------------

SNetCommandInfo::InfoData::~InfoData() {
    delete[] key;
    if (type == TypeText) delete[] value.text;
}

void SNetCommandInfo::InfoData::SetKey(const char* text, size_t length) {
    char* k = new char[length + 1];
    std::memcpy(k, text, length);
    k[length] = 0;
    delete[] key;
    key = k;
}

void SNetCommandInfo::InfoData::SetText(const char16_t* text, size_t length) {
    char16_t* t = new char16_t[length + 1];
    std::copy(text, text + length, t);
    t[length] = 0;
    delete[] value.text;
    value.text = t;
}

SNetCommandInfo::InfoData* SNetCommandInfo::InfoData::Clone() const {
    auto copy = std::make_unique<InfoData>();
    copy->SetKey(key ? key : "", key ? std::strlen(key) : 0);
    copy->type = type;
    if (type == TypeText) {
        if (value.text) copy->SetText(value.text, wcslen16(value.text));
    } else {
        copy->value = value;
    }
    return copy.release();
}

// ---- SNetCommandInfo ------------------------------------------------------------

SNetCommandInfo::~SNetCommandInfo() { RemoveAll(); }

SNetCommandInfo::SNetCommandInfo(const SNetCommandInfo& o) { *this = o; }

SNetCommandInfo& SNetCommandInfo::operator=(const SNetCommandInfo& o) {
    if (this == &o) return *this;
    SArray<InfoData*> copies;
    try {
        for (INT_PTR i = 0; i < o.m_infos.GetSize(); ++i) copies.Add(o.m_infos[i]->Clone());
    } catch (...) {
        for (INT_PTR i = 0; i < copies.GetSize(); ++i) delete copies[i];
        throw;
    }
    RemoveAll();
    m_infos = std::move(copies);
    return *this;
}

void SNetCommandInfo::RemoveAll() {
    for (INT_PTR i = m_infos.GetSize() - 1; i >= 0; --i) delete m_infos[i];
    m_infos.RemoveAll();
}

bool SNetCommandInfo::Find(const char* key, int& index) const {
    if (!key) return false;
    for (INT_PTR i = m_infos.GetSize() - 1; i >= 0; --i)
        if (EqualNoCase(m_infos[i]->key, key)) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

// The entry to set: the existing one of the key (refused when its type
// differs) or a new one appended.
SNetCommandInfo::InfoData* SNetCommandInfo::Prepare(const char* key, BYTE type, bool& refused) {
    refused = false;
    if (!key) key = "";
    int index = 0;
    if (Find(key, index)) {
        if (m_infos[index]->type != type) {
            refused = true;
            return nullptr;
        }
        return m_infos[index];
    }
    auto entry = std::make_unique<InfoData>();
    entry->SetKey(key, std::strlen(key));
    entry->type = type;
    m_infos.Add(entry.get());
    return entry.release();
}

bool SNetCommandInfo::SetCommandInfo(const char* key, int value) {
    bool refused;
    InfoData* e = Prepare(key, TypeInt, refused);
    if (!e) return false;
    e->value.i = value;
    return true;
}

bool SNetCommandInfo::SetCommandInfo(const char* key, DWORD value) {
    return SetCommandInfo(key, static_cast<int>(value));
}

bool SNetCommandInfo::SetCommandInfo(const char* key, double value) {
    bool refused;
    InfoData* e = Prepare(key, TypeDouble, refused);
    if (!e) return false;
    e->value.d = value;
    return true;
}

bool SNetCommandInfo::SetCommandInfo(const char* key, const char16_t* value) {
    bool refused;
    InfoData* e = Prepare(key, TypeText, refused);
    if (!e) return false;
    if (!value) value = u"";
    e->SetText(value, wcslen16(value));
    return true;
}

bool SNetCommandInfo::SetCommandInfo(const char* key, bool value) {
    bool refused;
    InfoData* e = Prepare(key, TypeBool, refused);
    if (!e) return false;
    e->value.b = value;
    return true;
}

bool SNetCommandInfo::SetCommandInfo(const char* key, const COleDateTime& value) {
    const CStringW text = value.Format(kDateFormat);
    return SetCommandInfo(key, text.GetString());
}

bool SNetCommandInfo::GetCommandInfo(const char* key, int& value) const {
    int index = 0;
    if (!Find(key, index) || m_infos[index]->type != TypeInt) return false;
    value = m_infos[index]->value.i;
    return true;
}

bool SNetCommandInfo::GetCommandInfo(const char* key, DWORD& value) const {
    int v = 0;
    if (!GetCommandInfo(key, v)) return false;
    value = static_cast<DWORD>(v);
    return true;
}

bool SNetCommandInfo::GetCommandInfo(const char* key, double& value) const {
    int index = 0;
    if (!Find(key, index) || m_infos[index]->type != TypeDouble) return false;
    value = m_infos[index]->value.d;
    return true;
}

bool SNetCommandInfo::GetCommandInfo(const char* key, CStringW& value) const {
    int index = 0;
    if (!Find(key, index) || m_infos[index]->type != TypeText) return false;
    value = m_infos[index]->value.text ? m_infos[index]->value.text : u"";
    return true;
}

bool SNetCommandInfo::GetCommandInfo(const char* key, bool& value) const {
    int index = 0;
    if (!Find(key, index) || m_infos[index]->type != TypeBool) return false;
    value = m_infos[index]->value.b;
    return true;
}

bool SNetCommandInfo::GetCommandInfo(const char* key, COleDateTime& value) const {
    CStringW text;
    if (!GetCommandInfo(key, text)) return false;
    COleDateTime parsed;
    if (!parsed.ParseDateTime(text)) {
        value = COleDateTime(0.0);
        value.SetStatus(COleDateTime::invalid);
        return false;
    }
    value = parsed;
    return true;
}

void SNetCommandInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_infos.GetSize());
        for (INT_PTR i = 0; i < m_infos.GetSize(); ++i) {
            const InfoData* e = m_infos[i];
            const int keyLength = static_cast<int>(std::strlen(e->key));
            ar << keyLength;
            ar.Write(e->key, static_cast<UINT>(keyLength));
            ar << e->type;
            switch (e->type) {
                case TypeText: {
                    CStringA narrow;
                    UnicodeToMBSC(narrow, e->value.text ? e->value.text : u"");
                    ar << narrow.GetLength();
                    ar.Write(narrow.GetString(), static_cast<UINT>(narrow.GetLength()));
                    break;
                }
                case TypeBool:
                    ar << static_cast<BYTE>(e->value.b ? 1 : 0);
                    break;
                case TypeInt:
                    ar << e->value.i;
                    break;
                case TypeDouble:
                    ar << e->value.d;
                    break;
                default:
                    break;
            }
        }
        return;
    }

    SArray<InfoData*> loaded;
    try {
        // An entry is at least a key length and a type byte.
        const int count = ReadLength(ar, 5);
        for (int i = 0; i < count; ++i) {
            auto e = std::make_unique<InfoData>();
            const std::string key = ReadBytes(ar, ReadLength(ar, 1));
            e->SetKey(key.data(), key.size());
            ar >> e->type;
            switch (e->type) {
                case TypeText: {
                    const std::string bytes = ReadBytes(ar, ReadLength(ar, 1));
                    CStringW wide;
                    MBSCToUnicode(wide, bytes.c_str());
                    e->SetText(wide.GetString(), static_cast<size_t>(wide.GetLength()));
                    break;
                }
                case TypeBool: {
                    BYTE b = 0;
                    ar >> b;
                    e->value.b = b != 0;
                    break;
                }
                case TypeInt:
                    ar >> e->value.i;
                    break;
                case TypeDouble:
                    ar >> e->value.d;
                    break;
                default:
                    break;
            }
            loaded.Add(e.get());
            e.release();
        }
    } catch (...) {
        for (INT_PTR i = loaded.GetSize() - 1; i >= 0; --i) delete loaded[i];
        throw;
    }
    RemoveAll();
    m_infos = std::move(loaded);
}

void SNetCommandInfo::AppendText(std::u16string& out) const {
    out += u'{';
    bool first = true;
    for (INT_PTR i = 0; i < m_infos.GetSize(); ++i) {
        const InfoData* e = m_infos[i];
        std::u16string value;
        switch (e->type) {
            case TypeText:
                value += u'"';
                for (const char16_t* p = e->value.text ? e->value.text : u""; *p; ++p) {
                    switch (*p) {
                        case u'\\': value += u"\\\\"; break;
                        case u'"': value += u"\\\""; break;
                        case u'\n': value += u"\\n"; break;
                        case u'\t': value += u"\\t"; break;
                        case u'\r': break;
                        default: value += *p; break;
                    }
                }
                value += u'"';
                break;
            case TypeBool:
                value = e->value.b ? u"TRUE" : u"FALSE";
                break;
            case TypeInt: {
                CStringW n;
                n.Format(u"%d", e->value.i);
                value = n.View();
                break;
            }
            case TypeDouble: {
                CStringW n;
                n.Format(u"%f", e->value.d);
                value = n.View();
                break;
            }
            default:
                continue;  // an entry of an unknown type has no value to write
        }
        if (!first) out += u", ";
        first = false;
        for (const char* k = e->key; *k; ++k) out += static_cast<char16_t>(static_cast<unsigned char>(*k));
        out += u" = ";
        out += value;
    }
    out += u"}\n";
}

int SNetCommandInfo::WriteCommand(char16_t* buffer, int size) const {
    std::u16string text;
    AppendText(text);
    return CopyOut(text, buffer, size);
}

bool SNetCommandInfo::WriteCommand(CStringW& text) const {
    std::u16string line;
    AppendText(line);
    text = CStringW(std::u16string_view(line));
    return true;
}

// ---- SNetCommand ----------------------------------------------------------------

SNetCommand::SNetCommand(const char* name) { SetCommand(name); }

SNetCommand::~SNetCommand() { RemoveAll(); }

SNetCommand::SNetCommand(const SNetCommand& o) { *this = o; }

SNetCommand& SNetCommand::operator=(const SNetCommand& o) {
    if (this == &o) return *this;
    SArray<SNetCommandInfo*> copies;
    try {
        for (INT_PTR i = 0; i < o.m_infos.GetSize(); ++i) copies.Add(new SNetCommandInfo(*o.m_infos[i]));
    } catch (...) {
        for (INT_PTR i = 0; i < copies.GetSize(); ++i) delete copies[i];
        throw;
    }
    RemoveAll();
    m_infos = std::move(copies);
    m_strCommand = o.m_strCommand;
    return *this;
}

bool SNetCommand::SetCommand(const char* name) {
    if (!name) name = "";
    for (const char* p = name; *p; ++p)
        if (!IsNameChar(static_cast<unsigned char>(*p))) return false;
    m_strCommand = name;
    return true;
}

CStringA SNetCommand::GetCommand(int index) const {
    if (index < 0) AfxThrowInvalidArgException();
    CStringA name = m_strCommand;
    name.Remove('\r');
    name.Replace('\t', ' ');
    name.Replace('\n', ' ');
    name.Trim(' ');
    while (name.Replace("  ", " ") > 0) {
    }
    CArray<CStringA, const CStringA&> words;
    if (!name.IsEmpty()) DivideString(words, name, " ", false);
    return index < words.GetSize() ? words[index] : CStringA();
}

bool SNetCommand::AddCommandInfo(SNetCommandInfo* group) {
    m_infos.Add(group);
    return true;
}

void SNetCommand::RemoveAt(int index) {
    if (index < 0 || index >= m_infos.GetSize()) AfxThrowInvalidArgException();
    delete m_infos[index];
    m_infos.RemoveAt(index);
}

void SNetCommand::RemoveAll() {
    for (INT_PTR i = m_infos.GetSize() - 1; i >= 0; --i) delete m_infos[i];
    m_infos.RemoveAll();
}

void SNetCommand::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strCommand;
        ar << static_cast<int>(m_infos.GetSize());
        for (INT_PTR i = 0; i < m_infos.GetSize(); ++i) m_infos[i]->Serialize(ar);
        return;
    }
    RemoveAll();
    ar >> m_strCommand;
    // A group is at least its entry count.
    const int count = ReadLength(ar, 4);
    try {
        for (int i = 0; i < count; ++i) {
            auto group = std::make_unique<SNetCommandInfo>();
            group->Serialize(ar);
            m_infos.Add(group.get());
            group.release();
        }
    } catch (...) {
        RemoveAll();
        throw;
    }
}

std::u16string SNetCommand::Text() const {
    std::u16string text;
    for (const char* p = m_strCommand.GetString(); *p; ++p) text += static_cast<char16_t>(static_cast<unsigned char>(*p));
    text += u";\n";
    for (INT_PTR i = 0; i < m_infos.GetSize(); ++i) m_infos[i]->AppendText(text);
    return text;
}

int SNetCommand::WriteCommand(char16_t* buffer, int size) const { return CopyOut(Text(), buffer, size); }

bool SNetCommand::WriteCommand(CStringW& text) const {
    const std::u16string t = Text();
    text = CStringW(std::u16string_view(t));
    return true;
}

bool SNetCommand::ReadCommand(const char16_t* text) {
    if (!text) return false;
    const char16_t* p = text;
    auto skipWhite = [&] {
        while (*p && IsWhite(*p)) ++p;
    };

    // The name, ended by a semicolon.
    const char16_t* start = p;
    while (*p && !IsStop(*p)) ++p;
    if (*p != u';') return false;
    CStringA name;
    for (const char16_t* q = start; q < p; ++q) {
        if (*q >= 0x80) return false;  // not a name character in any case
        name.AppendChar(static_cast<char>(*q));
    }
    if (!SetCommand(name)) return false;
    ++p;

    skipWhite();
    while (*p) {
        if (*p != u'{') return false;
        ++p;
        auto group = std::make_unique<SNetCommandInfo>();
        skipWhite();
        if (*p != u'}') {
            for (;;) {
                skipWhite();
                CStringA key;
                while (*p && *p < 0x80 && IsKeyChar(static_cast<unsigned>(*p))) key.AppendChar(static_cast<char>(*p++));
                skipWhite();
                if (*p != u'=') return false;
                ++p;
                skipWhite();
                bool stored = false;
                if (*p == u'"') {
                    ++p;
                    std::u16string value;
                    for (;;) {
                        if (!*p) return false;  // no closing quote
                        if (*p == u'"') {
                            ++p;
                            break;
                        }
                        if (*p == u'\\' && p[1]) {
                            const char16_t next = p[1];
                            if (next == u'"' || next == u'\\') {
                                value += next;
                                p += 2;
                                continue;
                            }
                            if (next == u'n' || next == u't') {
                                value += next == u'n' ? u'\n' : u'\t';
                                p += 2;
                                continue;
                            }
                            // Any other escape keeps the backslash as it stands.
                        }
                        if (*p != u'\r' && *p != u'\n' && *p != u'\t') value += *p;
                        ++p;
                    }
                    stored = group->SetCommandInfo(key, value.c_str());
                } else if (IsNumberChar(*p)) {
                    std::u16string number;
                    while (*p && IsNumberChar(*p)) number += *p++;
                    if (number.find(u'.') != std::u16string::npos)
                        stored = group->SetCommandInfo(key, AtoF(number.c_str()));
                    else
                        stored = group->SetCommandInfo(key, AtoI(number.c_str()));
                } else {
                    std::u16string token;
                    while (*p && !IsStop(*p)) token += *p++;
                    const std::u16string_view t(token);
                    if (t.size() <= 4 && std::u16string_view(u"TRUE").substr(0, t.size()) == t)
                        stored = group->SetCommandInfo(key, true);
                    else if (t.size() <= 5 && std::u16string_view(u"FALSE").substr(0, t.size()) == t)
                        stored = group->SetCommandInfo(key, false);
                    else
                        return false;
                }
                if (!stored) return false;
                skipWhite();
                if (*p == u',' && p[1]) {
                    ++p;
                    continue;
                }
                break;
            }
            skipWhite();
            if (*p != u'}') return false;
        }
        ++p;
        skipWhite();
        m_infos.Add(group.get());
        group.release();
    }
    return true;
}
