#include "platform/os/settings.h"
#include "platform/core/surrogates.h"

#include "platform/os/paths.h"
#include "platform/os/uihook.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace platform::os {

// ---------------------------------------------------------------- folders --

std::string HomeDir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    struct passwd pw {};
    struct passwd* res = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_dir) return res->pw_dir;
    return "/tmp";
}

static std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // The XDG rules ignore relative values.
    if (v && v[0] == '/') return v;
    return fallback;
}

std::string XdgConfigHome() { return EnvOr("XDG_CONFIG_HOME", HomeDir() + "/.config"); }
std::string XdgDataHome() { return EnvOr("XDG_DATA_HOME", HomeDir() + "/.local/share"); }
std::string XdgStateHome() { return EnvOr("XDG_STATE_HOME", HomeDir() + "/.local/state"); }

std::string XdgFirstDataDir() {
    const char* v = std::getenv("XDG_DATA_DIRS");
    if (v && *v) {
        std::string s(v);
        std::string first = s.substr(0, s.find(':'));
        if (!first.empty() && first[0] == '/') return first;
    }
    return "/usr/local/share";
}

std::string XdgDocumentsDir() {
    const std::string home = HomeDir();
    std::string text;
    if (ReadWholeFile(XdgConfigHome() + "/user-dirs.dirs", text)) {
        for (const std::string& line : SplitLines(text)) {
            const std::string key = "XDG_DOCUMENTS_DIR=";
            if (line.compare(0, key.size(), key) != 0) continue;
            std::string val = line.substr(key.size());
            if (val.size() >= 2 && val.front() == '"' && val.back() == '"') val = val.substr(1, val.size() - 2);
            if (val.compare(0, 5, "$HOME") == 0) val = home + val.substr(5);
            if (!val.empty() && val[0] == '/') return val;
        }
    }
    return home + "/Documents";
}

bool MakeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), mode)) return false;
    if (mkdir(path.c_str(), mode) == 0) return true;
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bytes.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    if (!MakeFolders(dir, 0700)) return false;
    std::string tmpl = path + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);  // created exclusively, mode 0600
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok) ok = fchmod(fd, mode) == 0 && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok) ok = rename(name.data(), path.c_str()) == 0;
    if (!ok) unlink(name.data());
    if (ok) SyncFolderOf(path);
    return ok;
}

// ------------------------------------------------------------ text helpers --

// The text as it stands: QString::fromUtf16 would take a leading U+FEFF for
// a byte-order mark and drop it, leaving an empty part in a key path.
static QString Text(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

static std::u16string Fold(std::u16string_view s) {
    const QString upper = Text(s).toUpper();
    return std::u16string(reinterpret_cast<const char16_t*>(upper.utf16()), static_cast<size_t>(upper.size()));
}

static std::u16string NormalizePath(std::u16string_view p) {
    std::u16string out;
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find(u'\\', i);
        if (j == std::u16string_view::npos) j = p.size();
        if (j > i) {
            if (!out.empty()) out += u'\\';
            out.append(p.substr(i, j - i));
        }
        i = j + 1;
    }
    return out;
}

static std::string ToUtf8(std::u16string_view s) {
    return Text(s).toStdString();
}

static const char16_t kShellFolders[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// ------------------------------------------------------------------ store --

namespace {

struct Value {
    std::u16string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    std::u16string path;
    std::vector<Value> values;
};

using Tree = std::map<std::u16string, Key>;  // by folded path

struct Op {
    enum Kind { Set, DelValue, MakeKey, DelKey, DelEmptyKey } kind;
    std::u16string path, name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct ScopeData {
    bool loaded = false;
    std::string file;
    Tree tree;
    std::vector<Op> ops;
};

Value* FindValue(Key& k, std::u16string_view name) {
    std::u16string f = Fold(name);
    for (auto& v : k.values)
        if (Fold(v.name) == f) return &v;
    return nullptr;
}

bool HasSubKeys(const Tree& t, const std::u16string& folded) {
    std::u16string prefix = folded.empty() ? u"" : folded + u"\\";
    auto it = t.lower_bound(prefix);
    for (; it != t.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        if (it->first.size() > prefix.size()) return true;
    }
    return false;
}

DWORD CountSubKeys(const Tree& t, const std::u16string& folded) {
    std::u16string prefix = folded.empty() ? u"" : folded + u"\\";
    DWORD n = 0;
    for (auto it = t.lower_bound(prefix); it != t.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        if (it->first.size() > prefix.size() && it->first.find(u'\\', prefix.size()) == std::u16string::npos) ++n;
    }
    return n;
}

Key& MakeKey(Tree& t, const std::u16string& path, bool* created) {
    if (created) *created = false;
    size_t i = 0;
    Key* last = nullptr;
    for (;;) {
        size_t j = path.find(u'\\', i);
        std::u16string part = path.substr(0, j);
        auto [it, inserted] = t.try_emplace(Fold(part));
        if (inserted) {
            it->second.path = part;
            if (created) *created = true;
        }
        last = &it->second;
        if (j == std::u16string::npos) break;
        i = j + 1;
    }
    return *last;
}

void ApplySet(Tree& t, const std::u16string& path, const std::u16string& name, DWORD type, std::vector<BYTE> data) {
    Key& k = MakeKey(t, path, nullptr);
    if (Value* v = FindValue(k, name)) {
        v->type = type;
        v->data = std::move(data);
    } else {
        k.values.push_back(Value{name, type, std::move(data)});
    }
}

LONG ApplyDeleteValue(Tree& t, const std::u16string& path, const std::u16string& name) {
    auto it = t.find(Fold(path));
    if (it == t.end()) return ERROR_FILE_NOT_FOUND;
    std::u16string f = Fold(name);
    auto& vals = it->second.values;
    for (auto v = vals.begin(); v != vals.end(); ++v)
        if (Fold(v->name) == f) {
            vals.erase(v);
            return ERROR_SUCCESS;
        }
    return ERROR_FILE_NOT_FOUND;
}

LONG ApplyDeleteKey(Tree& t, const std::u16string& path, bool onlyEmpty) {
    if (path.empty()) return ERROR_ACCESS_DENIED;
    std::u16string f = Fold(path);
    auto it = t.find(f);
    if (it == t.end()) return ERROR_FILE_NOT_FOUND;
    if (HasSubKeys(t, f)) return ERROR_ACCESS_DENIED;
    if (onlyEmpty && !it->second.values.empty()) return ERROR_KEY_HAS_CHILDREN;
    t.erase(it);
    return ERROR_SUCCESS;
}

void Replay(Tree& t, const Op& op) {
    switch (op.kind) {
    case Op::Set: ApplySet(t, op.path, op.name, op.type, op.data); break;
    case Op::DelValue: ApplyDeleteValue(t, op.path, op.name); break;
    case Op::MakeKey: MakeKey(t, op.path, nullptr); break;
    case Op::DelKey: ApplyDeleteKey(t, op.path, false); break;
    case Op::DelEmptyKey: ApplyDeleteKey(t, op.path, true); break;
    }
}

// ---- registry-export text ----

const char* RootName(int scope) { return scope == 0 ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE"; }

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7f; }

// Whether a name can stand in the text as it is: on one line, in UTF-8.
bool PlainName(std::u16string_view s) {
    for (char16_t c : s)
        if (IsControl(c)) return false;
    return LoneSurrogate(s) == std::u16string_view::npos;
}

// Text between quotes: backslash and quote escaped. With `names`, also what a
// line of UTF-8 cannot hold (control characters, a surrogate without its
// partner) as \uXXXX, a form that the store never wrote before and that a
// Windows export never holds. Values never need it: a string holding such
// characters is written as hex(1).
std::string Escape(std::u16string_view s, bool names = false) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        const bool paired = c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
        if (paired) {
            out += c;
            out += s[++i];
        } else if (names && (IsControl(c) || (c >= 0xD800 && c <= 0xDFFF))) {
            char code[8];
            snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out.append(code, code + 6);
        } else {
            if (c == u'\\' || c == u'"') out += u'\\';
            out += c;
        }
    }
    return ToUtf8(out);
}

// A REG_SZ that can be written as quoted text: whole units, one terminator at
// the end, no control characters and no lone surrogates.
bool PlainText(const std::vector<BYTE>& d, std::u16string& text) {
    if (d.size() < 2 || d.size() % 2) return false;
    size_t n = d.size() / 2;
    text.clear();
    for (size_t i = 0; i < n; ++i) text += static_cast<char16_t>(d[2 * i] | (d[2 * i + 1] << 8));
    if (text.back() != 0) return false;
    text.pop_back();
    for (char16_t c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return LoneSurrogate(text) == std::u16string_view::npos;
}

void AppendHex(std::string& line, std::string& out, const std::vector<BYTE>& d) {
    static const char* hex = "0123456789abcdef";
    for (size_t i = 0; i < d.size(); ++i) {
        line += hex[d[i] >> 4];
        line += hex[d[i] & 15];
        if (i + 1 < d.size()) {
            line += ',';
            if (line.size() > 76) {
                out += line + "\\\n";
                line = "  ";
            }
        }
    }
    out += line + "\n";
}

std::string Serialize(const Tree& t, int scope) {
    std::string out = "Windows Registry Editor Version 5.00\n";
    for (const auto& [folded, key] : t) {
        const std::string full = std::string(RootName(scope)) + (key.path.empty() ? "" : "\\" + ToUtf8(key.path));
        // A key path that a line cannot hold as it is goes between quotes,
        // with the escapes of a value name.
        if (PlainName(key.path))
            out += "\n[" + full + "]\n";
        else
            out += "\n[\"" + Escape(QString::fromLatin1(RootName(scope)).toStdU16String() + u"\\" + key.path, true) +
                   "\"]\n";
        for (const Value& v : key.values) {
            std::string line = v.name.empty() ? "@=" : "\"" + Escape(v.name, true) + "\"=";
            std::u16string text;
            if (v.type == REG_SZ && PlainText(v.data, text)) {
                out += line + "\"" + Escape(text) + "\"\n";
            } else if (v.type == REG_DWORD && v.data.size() == 4) {
                char buf[16];
                uint32_t x = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<uint32_t>(v.data[3]) << 24);
                snprintf(buf, sizeof buf, "dword:%08x", x);
                out += line + buf + "\n";
            } else {
                if (v.type == REG_BINARY) {
                    line += "hex:";
                } else {
                    char buf[24];
                    snprintf(buf, sizeof buf, "hex(%x):", v.type);
                    line += buf;
                }
                AppendHex(line, out, v.data);
            }
        }
    }
    return out;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Parses a quoted text starting at s[i] == '"'; i ends after the closing quote.
// A backslash takes the next character as it is; in `names`, \uXXXX (four hex
// digits) is the unit it gives.
bool ParseQuoted(const std::u16string& s, size_t& i, std::u16string& out, bool names = false) {
    if (i >= s.size() || s[i] != u'"') return false;
    out.clear();
    for (++i; i < s.size(); ++i) {
        char16_t c = s[i];
        if (names && c == u'\\' && i + 5 < s.size() && s[i + 1] == u'u' && HexDigit(s[i + 2]) >= 0 &&
            HexDigit(s[i + 3]) >= 0 && HexDigit(s[i + 4]) >= 0 && HexDigit(s[i + 5]) >= 0) {
            out += static_cast<char16_t>(HexDigit(s[i + 2]) << 12 | HexDigit(s[i + 3]) << 8 | HexDigit(s[i + 4]) << 4 |
                                         HexDigit(s[i + 5]));
            i += 5;
        } else if (c == u'\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (c == u'"') {
            ++i;
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

bool ParseHexBytes(std::u16string_view s, std::vector<BYTE>& out) {
    out.clear();
    int cur = -1, digits = 0;
    for (char16_t c : s) {
        if (c == u',' || c == u' ' || c == u'\t') {
            if (digits) out.push_back(static_cast<BYTE>(cur));
            cur = -1;
            digits = 0;
            continue;
        }
        int d = HexDigit(c);
        if (d < 0 || digits == 2) return false;
        cur = digits ? cur * 16 + d : d;
        ++digits;
    }
    if (digits) out.push_back(static_cast<BYTE>(cur));
    return true;
}

// Parses registry-export text into t; false when it is not an export.
bool ParseExport(const std::string& bytes, Tree& t) {
    QString text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string u;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            u += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        text = Text(u);
    } else {
        size_t skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        text = QString::fromUtf8(bytes.data() + skip, static_cast<qsizetype>(bytes.size() - skip));
    }
    std::u16string all(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    // Byte-order marks left before the header (a file saved twice with one)
    // are no part of the text.
    while (!all.empty() && all[0] == 0xFEFF) all.erase(0, 1);
    // Split into logical lines (a trailing backslash continues a hex line).
    std::vector<std::u16string> lines;
    std::u16string cur;
    size_t i = 0;
    while (i <= all.size()) {
        size_t j = all.find(u'\n', i);
        if (j == std::u16string::npos) j = all.size();
        std::u16string line = all.substr(i, j - i);
        i = j + 1;
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        if (!cur.empty()) {
            size_t k = line.find_first_not_of(u" \t");
            line = k == std::u16string::npos ? u"" : line.substr(k);
        }
        cur += line;
        if (!cur.empty() && cur.back() == u'\\' && cur.find(u"=hex") != std::u16string::npos && cur.front() != u'[') {
            cur.pop_back();
            continue;
        }
        lines.push_back(std::move(cur));
        cur.clear();
    }
    bool header = false;
    Key* key = nullptr;
    for (const std::u16string& line : lines) {
        if (line.empty() || line[0] == u';') continue;
        if (!header) {
            if (line == u"Windows Registry Editor Version 5.00" || line == u"REGEDIT4") {
                header = true;
                continue;
            }
            return false;
        }
        if (line[0] == u'[') {
            key = nullptr;
            std::u16string full;
            if (line.size() > 1 && line[1] == u'"') {
                size_t q = 1;
                if (!ParseQuoted(line, q, full, true) || q >= line.size() || line[q] != u']') continue;
            } else {
                size_t close = line.rfind(u']');
                if (close == std::u16string::npos || line.size() < 2 || line[1] == u'-') continue;
                full = line.substr(1, close - 1);
            }
            size_t slash = full.find(u'\\');
            std::u16string path = slash == std::u16string::npos ? u"" : NormalizePath(full.substr(slash + 1));
            key = &MakeKey(t, path, nullptr);
            continue;
        }
        if (!key) continue;
        size_t p = 0;
        std::u16string name;
        if (line[0] == u'@') {
            p = 1;
        } else if (!ParseQuoted(line, p, name, true)) {
            continue;
        }
        if (p >= line.size() || line[p] != u'=') continue;
        ++p;
        std::u16string rest = line.substr(p);
        Value v{name, REG_NONE, {}};
        if (!rest.empty() && rest[0] == u'"') {
            size_t q = 0;
            std::u16string val;
            if (!ParseQuoted(rest, q, val)) continue;
            v.type = REG_SZ;
            for (char16_t c : val) {
                v.data.push_back(static_cast<BYTE>(c & 0xff));
                v.data.push_back(static_cast<BYTE>(c >> 8));
            }
            v.data.push_back(0);
            v.data.push_back(0);
        } else if (rest.compare(0, 6, u"dword:") == 0) {
            uint32_t x = 0;
            std::u16string hex = rest.substr(6);
            if (hex.empty() || hex.size() > 8) continue;
            bool ok = true;
            for (char16_t c : hex) {
                int d = HexDigit(c);
                if (d < 0) ok = false;
                x = x * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
            }
            if (!ok) continue;
            v.type = REG_DWORD;
            v.data = {static_cast<BYTE>(x), static_cast<BYTE>(x >> 8), static_cast<BYTE>(x >> 16), static_cast<BYTE>(x >> 24)};
        } else if (rest.compare(0, 4, u"hex:") == 0) {
            v.type = REG_BINARY;
            if (!ParseHexBytes(std::u16string_view(rest).substr(4), v.data)) continue;
        } else if (rest.compare(0, 4, u"hex(") == 0) {
            size_t close = rest.find(u"):");
            if (close == std::u16string::npos) continue;
            DWORD type = 0;
            bool ok = close > 4;
            for (size_t k = 4; k < close; ++k) {
                int d = HexDigit(rest[k]);
                if (d < 0) ok = false;
                type = type * 16 + static_cast<DWORD>(d < 0 ? 0 : d);
            }
            if (!ok || !ParseHexBytes(std::u16string_view(rest).substr(close + 2), v.data)) continue;
            v.type = type;
        } else {
            continue;  // "-" (deletion) and anything unknown
        }
        if (Value* old = FindValue(*key, v.name)) *old = std::move(v);
        else key->values.push_back(std::move(v));
    }
    return header;
}

}  // namespace

// The store's records are this file's own (the unnamed namespace above).
// Compiled in a batch, the file counts as a header to g++, which would warn
// that a class of the library holds them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif
struct SettingsStore::Impl {
    std::recursive_mutex mutex;
    ScopeData scopes[2];
    std::string userOverride, machineOverride;
    // The user was told that a scope's changes cannot be saved; told again
    // only after a flush of it has succeeded since.
    bool told[2] = {false, false};

    // Flushes both scopes; the files of those that failed and have not been
    // told yet go to *untold.
    bool FlushAll(std::vector<std::string>* untold) {
        bool ok = true;
        for (int s : {User, Machine}) {
            const bool pending = scopes[s].loaded && !scopes[s].ops.empty();
            if (FlushScope(s)) {
                if (pending) told[s] = false;
                continue;
            }
            ok = false;
            if (untold && !told[s]) {
                told[s] = true;
                untold->push_back(scopes[s].file);
            }
        }
        return ok;
    }

    std::string DefaultFile(int s) const {
        if (s == User) return userOverride.empty() ? XdgConfigHome() + "/morv/registry/user.reg" : userOverride;
        if (!machineOverride.empty()) return machineOverride;
        return EnvOr("MORV_MACHINE_REGISTRY_DIR", "/etc/xdg/morv/registry") + "/machine.reg";
    }

    ScopeData& Get(int s) {
        ScopeData& d = scopes[s];
        if (!d.loaded) {
            d.file = DefaultFile(s);
            d.tree.clear();
            std::string bytes;
            if (ReadWholeFile(d.file, bytes)) ParseExport(bytes, d.tree);
            d.loaded = true;
        }
        return d;
    }

    bool FlushScope(int s) {
        ScopeData& d = scopes[s];
        if (!d.loaded || d.ops.empty()) return true;
        size_t slash = d.file.find_last_of('/');
        if (slash != std::string::npos && !MakeFolders(d.file.substr(0, slash), s == User ? 0700 : 0755)) return false;
        std::string lockName = d.file + ".lock";
        int lock = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0) return false;
        while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
        }
        Tree fresh;
        std::string bytes;
        if (ReadWholeFile(d.file, bytes)) ParseExport(bytes, fresh);
        for (const Op& op : d.ops) Replay(fresh, op);
        bool ok = WriteFileAtomically(d.file, Serialize(fresh, s), s == User ? 0600 : 0644);
        flock(lock, LOCK_UN);
        close(lock);
        if (ok) {
            d.tree = std::move(fresh);
            d.ops.clear();
        }
        return ok;
    }
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::u16string SettingsStore::CannotSaveText(const std::string& file) {
    return std::u16string(kCannotSave) + u"\n" + QString::fromStdString(file).toStdU16String() +
           u"\nに書き込めるようになるまで、ウィンドウの位置や最近使ったファイルなどの変更は保存されません。";
}

SettingsStore::SettingsStore() : impl_(new Impl) {}
SettingsStore::~SettingsStore() {
    // At exit the program's windows and its message hook may be gone: what
    // cannot be saved now is told on the standard error.
    std::vector<std::string> failed;
    {
        std::lock_guard lock(impl_->mutex);
        for (int s : {User, Machine})
            if (!impl_->FlushScope(s)) failed.push_back(impl_->scopes[s].file);
    }
    for (const std::string& file : failed)
        std::fprintf(stderr, "%s\n", QString::fromStdU16String(CannotSaveText(file)).toStdString().c_str());
    delete impl_;
}

SettingsStore& SettingsStore::Instance() {
    static SettingsStore store;
    return store;
}

void SettingsStore::SetFiles(const std::string& userFile, const std::string& machineFile) {
    // The old files are written and the new ones taken under one lock: a
    // value set by another thread meanwhile lands in one or the other.
    std::vector<std::string> untold;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->FlushAll(&untold);
        impl_->userOverride = userFile;
        impl_->machineOverride = machineFile;
        for (auto& d : impl_->scopes) d = ScopeData{};
        impl_->told[User] = impl_->told[Machine] = false;
    }
    for (const std::string& file : untold) TellCannotSave(file);
}

std::string SettingsStore::FileOf(Scope scope) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->DefaultFile(scope);
}

bool SettingsStore::Flush() {
    std::vector<std::string> untold;
    bool ok;
    {
        std::lock_guard lock(impl_->mutex);
        ok = impl_->FlushAll(&untold);
    }
    // Told outside the lock: the message waits for the user, and other
    // threads keep their settings meanwhile.
    for (const std::string& file : untold) TellCannotSave(file);
    return ok;
}

bool SettingsStore::MayWrite(Scope scope) {
    const std::string file = FileOf(scope);
    bool may = MayAccess(file, W_OK);
    if (!may && errno == ENOENT) {
        std::string dir = file.substr(0, file.find_last_of('/'));
        while (!dir.empty()) {
            if (MayAccess(dir, F_OK)) {
                may = MayAccess(dir, W_OK | X_OK);
                break;
            }
            size_t s = dir.find_last_of('/');
            if (s == std::string::npos) break;
            dir = dir.substr(0, s);
        }
    }
    if (may || scope != User) return may;
    bool tell;
    {
        std::lock_guard lock(impl_->mutex);
        tell = !impl_->told[User];
        impl_->told[User] = true;
    }
    if (tell) TellCannotSave(file);
    return false;
}

void SettingsStore::TellCannotSave(const std::string& file) {
    platform::ui::MessageBox(CStringW(CannotSaveText(file).c_str()), platform::os::ApplicationName(),
                             MB_OK | MB_ICONWARNING);
}

void SettingsStore::Reload() {
    std::lock_guard lock(impl_->mutex);
    for (auto& d : impl_->scopes) d = ScopeData{};
    impl_->told[User] = impl_->told[Machine] = false;
}

static bool IsShellFolders(SettingsStore::Scope, const std::u16string& path) {
    return Fold(path) == Fold(kShellFolders);
}

bool SettingsStore::KeyExists(Scope scope, std::u16string_view path) {
    std::lock_guard lock(impl_->mutex);
    std::u16string p = NormalizePath(path);
    if (p.empty() || IsShellFolders(scope, p)) return true;
    ScopeData& d = impl_->Get(scope);
    return d.tree.count(Fold(p)) != 0;
}

bool SettingsStore::CreateKey(Scope scope, std::u16string_view path, bool* created) {
    std::lock_guard lock(impl_->mutex);
    std::u16string p = NormalizePath(path);
    ScopeData& d = impl_->Get(scope);
    if (created) *created = false;
    if (p.empty()) return true;
    MakeKey(d.tree, p, created);
    d.ops.push_back(Op{Op::MakeKey, p, {}, 0, {}});
    return true;
}

bool SettingsStore::QueryValue(Scope scope, std::u16string_view path, std::u16string_view name, DWORD& type,
                               std::vector<BYTE>& data) {
    std::lock_guard lock(impl_->mutex);
    std::u16string p = NormalizePath(path);
    if (IsShellFolders(scope, p)) {
        std::u16string f = Fold(name);
        std::string folder;
        if (scope == User && f == u"APPDATA") folder = XdgDataHome();
        else if (scope == User && f == u"PERSONAL") folder = XdgDocumentsDir();
        else if (scope == Machine && f == u"COMMON APPDATA") folder = XdgFirstDataDir();
        else return false;
        std::u16string u = QString::fromStdString(folder).toStdU16String();
        type = REG_SZ;
        data.clear();
        for (char16_t c : u) {
            data.push_back(static_cast<BYTE>(c & 0xff));
            data.push_back(static_cast<BYTE>(c >> 8));
        }
        data.push_back(0);
        data.push_back(0);
        return true;
    }
    ScopeData& d = impl_->Get(scope);
    auto it = d.tree.find(Fold(p));
    if (it == d.tree.end()) return false;
    Value* v = FindValue(it->second, name);
    if (!v) return false;
    type = v->type;
    data = v->data;
    return true;
}

bool SettingsStore::SetValue(Scope scope, std::u16string_view path, std::u16string_view name, DWORD type,
                             const BYTE* data, DWORD size) {
    std::lock_guard lock(impl_->mutex);
    std::u16string p = NormalizePath(path);
    ScopeData& d = impl_->Get(scope);
    std::vector<BYTE> bytes(data, data + (data ? size : 0));
    ApplySet(d.tree, p, std::u16string(name), type, bytes);
    d.ops.push_back(Op{Op::Set, p, std::u16string(name), type, std::move(bytes)});
    return true;
}

LONG SettingsStore::DeleteValue(Scope scope, std::u16string_view path, std::u16string_view name) {
    std::lock_guard lock(impl_->mutex);
    std::u16string p = NormalizePath(path);
    ScopeData& d = impl_->Get(scope);
    LONG r = ApplyDeleteValue(d.tree, p, std::u16string(name));
    if (r == ERROR_SUCCESS) d.ops.push_back(Op{Op::DelValue, p, std::u16string(name), 0, {}});
    return r;
}

LONG SettingsStore::DeleteKey(Scope scope, std::u16string_view path, bool onlyWhenEmpty) {
    std::lock_guard lock(impl_->mutex);
    std::u16string p = NormalizePath(path);
    ScopeData& d = impl_->Get(scope);
    LONG r = ApplyDeleteKey(d.tree, p, onlyWhenEmpty);
    if (r == ERROR_SUCCESS) d.ops.push_back(Op{onlyWhenEmpty ? Op::DelEmptyKey : Op::DelKey, p, {}, 0, {}});
    return r;
}

bool SettingsStore::Counts(Scope scope, std::u16string_view path, DWORD& subKeys, DWORD& values) {
    std::lock_guard lock(impl_->mutex);
    std::u16string p = NormalizePath(path);
    ScopeData& d = impl_->Get(scope);
    std::u16string f = Fold(p);
    auto it = d.tree.find(f);
    if (!p.empty() && it == d.tree.end()) return false;
    subKeys = CountSubKeys(d.tree, f);
    values = it == d.tree.end() ? 0 : static_cast<DWORD>(it->second.values.size());
    return true;
}

std::string SettingsStore::ExportText(Scope scope) {
    std::lock_guard lock(impl_->mutex);
    return Serialize(impl_->Get(scope).tree, scope);
}

bool SettingsStore::ImportText(Scope scope, const std::string& bytes, std::u16string* error) {
    std::lock_guard lock(impl_->mutex);
    Tree t;
    if (!ParseExport(bytes, t)) {
        if (error) *error = u"レジストリのエクスポート ファイルではありません。";
        return false;
    }
    if (error) error->clear();
    ScopeData& d = impl_->Get(scope);
    d.tree = std::move(t);
    return true;
}

// ---------------------------------------------------------- handle table --

namespace {

struct OpenKey {
    int scope;
    std::u16string path;
    DWORD access;
};

std::mutex gKeyMutex;
std::map<uintptr_t, OpenKey> gKeys;
uintptr_t gNextKey = 0x10000;

bool Resolve(HKEY key, OpenKey& out) {
    auto v = reinterpret_cast<uintptr_t>(key);
    if (v == 0x80000001u) {
        out = {SettingsStore::User, u"", KEY_ALL_ACCESS};
        return true;
    }
    if (v == 0x80000002u) {
        out = {SettingsStore::Machine, u"", KEY_ALL_ACCESS};
        return true;
    }
    std::lock_guard lock(gKeyMutex);
    auto it = gKeys.find(v);
    if (it == gKeys.end()) return false;
    out = it->second;
    return true;
}

std::u16string Join(const std::u16string& a, LPCWSTR b) {
    std::u16string sub = b ? NormalizePath(std::u16string_view(b)) : std::u16string();
    if (a.empty()) return sub;
    if (sub.empty()) return a;
    return a + u"\\" + sub;
}

HKEY NewHandle(const OpenKey& k) {
    std::lock_guard lock(gKeyMutex);
    uintptr_t id = gNextKey++;
    gKeys[id] = k;
    return reinterpret_cast<HKEY>(id);
}

}  // namespace

size_t OpenKeyHandles() {
    std::lock_guard lock(gKeyMutex);
    return gKeys.size();
}

LONG RegKeyCounts(HKEY key, DWORD* subKeys, DWORD* values) {
    OpenKey k;
    if (!Resolve(key, k)) return ERROR_INVALID_HANDLE;
    DWORD s = 0, v = 0;
    if (!SettingsStore::Instance().Counts(static_cast<SettingsStore::Scope>(k.scope), k.path, s, v))
        return ERROR_FILE_NOT_FOUND;
    if (subKeys) *subKeys = s;
    if (values) *values = v;
    return ERROR_SUCCESS;
}

}  // namespace platform::os

using platform::os::SettingsStore;

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD, DWORD access, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    platform::os::OpenKey k;
    if (!platform::os::Resolve(root, k)) return ERROR_INVALID_HANDLE;
    std::u16string path = platform::os::Join(k.path, subKey);
    if (!SettingsStore::Instance().KeyExists(static_cast<SettingsStore::Scope>(k.scope), path))
        return ERROR_FILE_NOT_FOUND;
    if ((access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) && !SettingsStore::Instance().MayWrite(static_cast<SettingsStore::Scope>(k.scope)))
        return ERROR_ACCESS_DENIED;
    *result = platform::os::NewHandle({k.scope, path, access});
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD, LPWSTR, DWORD, DWORD access, void*, HKEY* result,
                     DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    platform::os::OpenKey k;
    if (!platform::os::Resolve(root, k)) return ERROR_INVALID_HANDLE;
    std::u16string path = platform::os::Join(k.path, subKey);
    auto scope = static_cast<SettingsStore::Scope>(k.scope);
    bool exists = SettingsStore::Instance().KeyExists(scope, path);
    if ((!exists || (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY))) && !SettingsStore::Instance().MayWrite(static_cast<SettingsStore::Scope>(k.scope)))
        return ERROR_ACCESS_DENIED;
    bool created = false;
    if (!exists && !SettingsStore::Instance().CreateKey(scope, path, &created)) return ERROR_INVALID_PARAMETER;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = platform::os::NewHandle({k.scope, path, access});
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    auto v = reinterpret_cast<uintptr_t>(key);
    if (v >= 0x80000000u && v <= 0x80000003u) return ERROR_SUCCESS;
    std::lock_guard lock(platform::os::gKeyMutex);
    return platform::os::gKeys.erase(v) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    platform::os::OpenKey k;
    if (!platform::os::Resolve(key, k)) return ERROR_INVALID_HANDLE;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    DWORD t = 0;
    std::vector<BYTE> bytes;
    std::u16string_view n = name ? std::u16string_view(name) : std::u16string_view();
    if (!SettingsStore::Instance().QueryValue(static_cast<SettingsStore::Scope>(k.scope), k.path, n, t, bytes))
        return ERROR_FILE_NOT_FOUND;
    if (type) *type = t;
    DWORD need = static_cast<DWORD>(bytes.size());
    if (!data) {
        if (size) *size = need;
        return ERROR_SUCCESS;
    }
    if (*size < need) {
        *size = need;
        return ERROR_MORE_DATA;
    }
    if (need) std::memcpy(data, bytes.data(), need);
    *size = need;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    platform::os::OpenKey k;
    if (!platform::os::Resolve(key, k)) return ERROR_INVALID_HANDLE;
    if (!(k.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (!data && size) return ERROR_INVALID_PARAMETER;
    std::u16string_view n = name ? std::u16string_view(name) : std::u16string_view();
    if (!SettingsStore::Instance().SetValue(static_cast<SettingsStore::Scope>(k.scope), k.path, n, type, data, size))
        return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
    platform::os::OpenKey k;
    if (!platform::os::Resolve(key, k)) return ERROR_INVALID_HANDLE;
    if (!(k.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    std::u16string_view n = name ? std::u16string_view(name) : std::u16string_view();
    return SettingsStore::Instance().DeleteValue(static_cast<SettingsStore::Scope>(k.scope), k.path, n);
}

static LONG DeleteKeyCommon(HKEY root, LPCWSTR subKey, bool onlyEmpty) {
    platform::os::OpenKey k;
    if (!platform::os::Resolve(root, k)) return ERROR_INVALID_HANDLE;
    if (!SettingsStore::Instance().MayWrite(static_cast<SettingsStore::Scope>(k.scope))) return ERROR_ACCESS_DENIED;
    std::u16string path = platform::os::Join(k.path, subKey);
    return SettingsStore::Instance().DeleteKey(static_cast<SettingsStore::Scope>(k.scope), path, onlyEmpty);
}

LONG RegDeleteKeyW(HKEY root, LPCWSTR subKey) { return DeleteKeyCommon(root, subKey, false); }
LONG SHDeleteEmptyKeyW(HKEY root, LPCWSTR subKey) { return DeleteKeyCommon(root, subKey, true); }

LONG RegConnectRegistryW(LPCWSTR machine, HKEY root, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (machine && *machine) return ERROR_BAD_NETPATH;
    *result = root;
    return ERROR_SUCCESS;
}
