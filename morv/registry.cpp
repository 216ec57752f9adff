#include "morv/registry.h"

#include <cstring>
#include <vector>

#include "morv/numbers.h"

using platform::os::SettingsStore;

namespace {

constexpr DWORD kSectionAccess = KEY_READ | KEY_WRITE;  // 0x2001F

// Splits "A\B\Name" into the key path "A\B" and the last component "Name".
void SplitPath(const CString& path, CString& key, CString& last) {
    int slash = path.ReverseFind(u'\\');
    if (slash < 0) {
        key.Empty();
        last = path;
    } else {
        key = path.Left(slash);
        last = path.Mid(slash + 1);
    }
}

// A REG_SZ value's text: UTF-16LE units up to the first terminator.
CString TextOfBytes(const BYTE* d, size_t size) {
    CString text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        char16_t c = static_cast<char16_t>(d[i] | (d[i + 1] << 8));
        if (!c) break;
        text.AppendChar(c);
    }
    return text;
}

}  // namespace

SRegKey::SRegKey() : m_hKey(nullptr), m_hRemote(nullptr) {}

SRegKey::~SRegKey() { Close(); }

bool SRegKey::Open(const char16_t* application, const char16_t* company, HKEY root, const char16_t* computer) {
    // Reopening must not leak the keys of the previous Open.
    Close();
    if (computer && *computer) {
        if (RegConnectRegistryW(computer, root, &m_hRemote) != ERROR_SUCCESS) {
            m_hRemote = nullptr;
            return false;
        }
        root = m_hRemote;
    }
    HKEY software = nullptr, comp = nullptr;
    if (RegOpenKeyExW(root, u"Software", 0, KEY_READ | KEY_WRITE, &software) != ERROR_SUCCESS &&
        RegCreateKeyExW(root, u"Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                        &software, nullptr) != ERROR_SUCCESS)
        return false;
    DWORD disposition = 0;
    if (RegCreateKeyExW(software, company ? company : u"", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                        nullptr, &comp, &disposition) == ERROR_SUCCESS) {
        RegCreateKeyExW(comp, application ? application : u"", 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &m_hKey, &disposition);
        RegCloseKey(comp);
    }
    RegCloseKey(software);
    return m_hKey != nullptr;
}

void SRegKey::Close() {
    if (m_hKey) {
        RegCloseKey(m_hKey);
        m_hKey = nullptr;
        SettingsStore::Instance().Flush();
    }
    if (m_hRemote) {
        RegCloseKey(m_hRemote);
        m_hRemote = nullptr;
    }
}

HKEY SRegKey::OpenSection(const CString& section) {
    if (!m_hKey) return nullptr;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(m_hKey, section, 0, nullptr, REG_OPTION_NON_VOLATILE, kSectionAccess, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

bool SRegKey::Query(const CString& section, const CString& name, DWORD& type, std::vector<BYTE>& data) {
    HKEY key = OpenSection(section);
    if (!key) return false;
    DWORD size = 0;
    bool ok = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        data.assign(size, 0);
        ok = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
        data.resize(size);
    }
    RegCloseKey(key);
    return ok;
}

bool SRegKey::Write(const CString& section, const CString& name, DWORD type, const void* data, DWORD size) {
    HKEY key = OpenSection(section);
    if (!key) return false;
    bool ok = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    // The value is only kept once the store file holds it: a store that cannot
    // be written (a full disk, a folder that cannot be made) fails the write.
    return SettingsStore::Instance().Flush() && ok;
}

UINT SRegKey::GetInt(CString section, CString name, UINT defaultValue) {
    DWORD type = 0;
    std::vector<BYTE> d;
    if (!Query(section, name, type, d) || type != REG_DWORD || d.size() != 4) return defaultValue;
    UINT v;
    std::memcpy(&v, d.data(), 4);
    return v;
}

double SRegKey::GetDouble(CString section, CString name, double defaultValue) {
    DWORD type = 0;
    std::vector<BYTE> d;
    if (!Query(section, name, type, d)) return defaultValue;
    if (type == REG_SZ) {
        return AtoF(TextOfBytes(d.data(), d.size()).GetString());
    }
    if (type == REG_BINARY && d.size() == 8) {
        double v;
        std::memcpy(&v, d.data(), 8);
        return v;
    }
    return defaultValue;
}

CString SRegKey::GetString(CString section, CString name, const char16_t* defaultValue) {
    DWORD type = 0;
    std::vector<BYTE> d;
    if (!Query(section, name, type, d) || type != REG_SZ) return CString(defaultValue ? defaultValue : u"");
    return TextOfBytes(d.data(), d.size());
}

DWORD SRegKey::GetBinary(CString section, CString name, void* data, DWORD size) {
    DWORD type = 0;
    std::vector<BYTE> d;
    if (!Query(section, name, type, d) || type != REG_BINARY || d.size() > size) return 0;
    if (!d.empty() && data) std::memcpy(data, d.data(), d.size());
    return static_cast<DWORD>(d.size());
}

CPoint SRegKey::GetPoint(CString section, CString name, CPoint defaultValue) {
    DWORD type = 0;
    std::vector<BYTE> d;
    if (Query(section, name, type, d)) {
        if (type != REG_BINARY || d.size() != 8) return defaultValue;
        CPoint p;
        std::memcpy(&p.x, d.data(), 4);
        std::memcpy(&p.y, d.data() + 4, 4);
        return p;
    }
    return CPoint(static_cast<LONG>(GetInt(section, name + u"_x", static_cast<UINT>(defaultValue.x))),
                  static_cast<LONG>(GetInt(section, name + u"_y", static_cast<UINT>(defaultValue.y))));
}

CRect SRegKey::GetRect(CString section, CString name, CRect defaultValue) {
    DWORD type = 0;
    std::vector<BYTE> d;
    if (Query(section, name, type, d)) {
        if (type != REG_BINARY || d.size() != 16) return defaultValue;
        LONG v[4];
        std::memcpy(v, d.data(), 16);
        return CRect(v[0], v[1], v[2], v[3]);
    }
    CRect r;
    r.left = static_cast<LONG>(GetInt(section, name + u"_Left", static_cast<UINT>(defaultValue.left)));
    r.right = static_cast<LONG>(GetInt(section, name + u"_Right", static_cast<UINT>(defaultValue.right)));
    r.top = static_cast<LONG>(GetInt(section, name + u"_Top", static_cast<UINT>(defaultValue.top)));
    r.bottom = static_cast<LONG>(GetInt(section, name + u"_Bottom", static_cast<UINT>(defaultValue.bottom)));
    return r;
}

bool SRegKey::WriteInt(CString section, CString name, UINT value) {
    BYTE b[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                 static_cast<BYTE>(value >> 24)};
    return Write(section, name, REG_DWORD, b, 4);
}

bool SRegKey::WriteDouble(CString section, CString name, double value) {
    return WriteBinary(section, name, &value, sizeof value);
}

bool SRegKey::WriteString(CString section, CString name, const char16_t* value) {
    CString v(value ? value : u"");
    std::vector<BYTE> b;
    for (int i = 0; i <= v.GetLength(); ++i) {
        char16_t c = v.GetAt(i);
        b.push_back(static_cast<BYTE>(c & 0xff));
        b.push_back(static_cast<BYTE>(c >> 8));
    }
    return Write(section, name, REG_SZ, b.data(), static_cast<DWORD>(b.size()));
}

bool SRegKey::WriteBinary(CString section, CString name, const void* data, DWORD size) {
    return Write(section, name, REG_BINARY, data, size);
}

bool SRegKey::WritePoint(CString section, CString name, CPoint value) {
    for (const char16_t* suffix : {u"_x", u"_y"})
        if (IsExistKey(section, name + suffix)) DeleteKey(section, name + suffix);
    BYTE b[8];
    std::memcpy(b, &value.x, 4);
    std::memcpy(b + 4, &value.y, 4);
    return WriteBinary(section, name, b, 8);
}

bool SRegKey::WriteRect(CString section, CString name, CRect value) {
    for (const char16_t* suffix : {u"_Left", u"_Right", u"_Top", u"_Bottom"})
        if (IsExistKey(section, name + suffix)) DeleteKey(section, name + suffix);
    LONG v[4] = {value.left, value.top, value.right, value.bottom};
    return WriteBinary(section, name, v, 16);
}

bool SRegKey::IsExistKey(CString section, CString name) {
    DWORD type = 0;
    std::vector<BYTE> d;
    return Query(section, name, type, d);
}

bool SRegKey::DeleteKey(CString section, CString name) {
    HKEY key = OpenSection(section);
    if (!key) return false;
    bool ok = RegDeleteValueW(key, name) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

// ---- full paths ----

bool SRegKey::GetInt(HKEY root, CString path, UINT& value) {
    CString keyPath, name;
    SplitPath(path, keyPath, name);
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    BYTE buf[4];
    std::memcpy(buf, &value, 4);
    DWORD size = 4, type = 0;
    bool ok = RegQueryValueExW(key, name, nullptr, &type, buf, &size) == ERROR_SUCCESS;
    if (ok) std::memcpy(&value, buf, 4);
    RegCloseKey(key);
    return ok;
}

bool SRegKey::GetString(HKEY root, CString path, CString& value) {
    CString keyPath, name;
    SplitPath(path, keyPath, name);
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0, type = 0;
    bool ok = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        std::vector<BYTE> d(size);
        ok = RegQueryValueExW(key, name, nullptr, &type, d.data(), &size) == ERROR_SUCCESS;
        if (ok) value = TextOfBytes(d.data(), size);
    }
    RegCloseKey(key);
    return ok;
}

DWORD SRegKey::GetBinary(HKEY root, CString path, void* data, DWORD size) {
    CString keyPath, name;
    SplitPath(path, keyPath, name);
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    DWORD type = 0, got = size;
    std::vector<BYTE> buf(size);
    bool ok = RegQueryValueExW(key, name, nullptr, &type, buf.data(), &got) == ERROR_SUCCESS && type == REG_BINARY;
    RegCloseKey(key);
    if (!ok) return 0;
    if (got && data) std::memcpy(data, buf.data(), got);
    return got;
}

static bool WriteFull(HKEY root, const CString& path, DWORD type, const void* data, DWORD size) {
    CString keyPath, name;
    SplitPath(path, keyPath, name);
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(root, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, &disposition) !=
        ERROR_SUCCESS)
        return false;
    bool ok = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return SettingsStore::Instance().Flush() && ok;
}

bool SRegKey::WriteInt(HKEY root, CString path, UINT value) { return WriteFull(root, path, REG_DWORD, &value, 4); }

bool SRegKey::WriteString(HKEY root, CString path, CString value) {
    return WriteFull(root, path, REG_SZ, value.GetString(), static_cast<DWORD>((value.GetLength() + 1) * 2));
}

DWORD SRegKey::WriteBinary(HKEY root, CString path, const void* data, DWORD size) {
    return WriteFull(root, path, REG_BINARY, data, size) ? 1 : 0;
}

bool SRegKey::IsExistKey(HKEY root, const char16_t* keyPath) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool SRegKey::IsExistValue(HKEY root, const char16_t* keyPath, const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = 0;
    bool ok = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool SRegKey::DeleteKey(HKEY root, CString path, bool removeEmptyParents) {
    CString parent, last;
    SplitPath(path, parent, last);
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, parent, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    bool ok = RegDeleteKeyW(key, last) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (ok && removeEmptyParents && !parent.IsEmpty()) RemoveEmptyKey(root, parent);
    SettingsStore::Instance().Flush();
    return ok;
}

bool SRegKey::DeleteValue(HKEY root, const char16_t* keyPath, const char16_t* name, bool removeEmptyKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    bool ok = RegDeleteValueW(key, name) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (ok && removeEmptyKey) RemoveEmptyKey(root, CString(keyPath));
    SettingsStore::Instance().Flush();
    return ok;
}

bool SRegKey::RemoveEmptyKey(HKEY root, CString path) {
    bool first = false;
    CString current = path;
    for (bool firstKey = true; !current.IsEmpty(); firstKey = false) {
        if (SHDeleteEmptyKeyW(root, current) != ERROR_SUCCESS) break;
        if (firstKey) first = true;
        CString parent, last;
        SplitPath(current, parent, last);
        current = parent;
    }
    SettingsStore::Instance().Flush();
    return first;
}
