// SRegKey: the settings of every program, kept in the registry under
// root\Software\<company>\<application>\<section>.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/os/settings.h"

class SRegKey {
public:
    SRegKey();
    ~SRegKey();
    SRegKey(const SRegKey&) = delete;
    SRegKey& operator=(const SRegKey&) = delete;

    // Opens or creates root\Software\company\application. A computer name
    // asks for another computer's registry, which is not reachable here
    // (false). An open object is closed first.
    bool Open(const char16_t* application, const char16_t* company, HKEY root, const char16_t* computer = nullptr);
    // Closes the keys and writes the changes to the store.
    void Close();
    bool IsOpen() const { return m_hKey != nullptr; }

    UINT GetInt(CString section, CString name, UINT defaultValue);
    double GetDouble(CString section, CString name, double defaultValue);
    CString GetString(CString section, CString name, const char16_t* defaultValue);
    DWORD GetBinary(CString section, CString name, void* data, DWORD size);
    CPoint GetPoint(CString section, CString name, CPoint defaultValue);
    CRect GetRect(CString section, CString name, CRect defaultValue);

    bool WriteInt(CString section, CString name, UINT value);
    bool WriteDouble(CString section, CString name, double value);
    bool WriteString(CString section, CString name, const char16_t* value);
    bool WriteBinary(CString section, CString name, const void* data, DWORD size);
    bool WritePoint(CString section, CString name, CPoint value);
    bool WriteRect(CString section, CString name, CRect value);

    bool IsExistKey(CString section, CString name);
    bool DeleteKey(CString section, CString name);

    // Full paths below root; the last component names the value (or the key
    // for DeleteKey and RemoveEmptyKey).
    static bool GetInt(HKEY root, CString path, UINT& value);
    static bool GetString(HKEY root, CString path, CString& value);
    static DWORD GetBinary(HKEY root, CString path, void* data, DWORD size);
    static bool WriteInt(HKEY root, CString path, UINT value);
    static bool WriteString(HKEY root, CString path, CString value);
    static DWORD WriteBinary(HKEY root, CString path, const void* data, DWORD size);
    static bool IsExistKey(HKEY root, const char16_t* keyPath);
    static bool IsExistValue(HKEY root, const char16_t* keyPath, const char16_t* name);
    static bool DeleteKey(HKEY root, CString path, bool removeEmptyParents);
    static bool DeleteValue(HKEY root, const char16_t* keyPath, const char16_t* name, bool removeEmptyKey);
    // Deletes the key when it holds neither subkeys nor values, then its
    // parent the same way, up to the first key that still holds something.
    // True when the first key was deleted.
    static bool RemoveEmptyKey(HKEY root, CString path);

private:
    // The section key with read and write access, created when missing.
    HKEY OpenSection(const CString& section);
    // Reads a value of the section: type and bytes; false when missing.
    bool Query(const CString& section, const CString& name, DWORD& type, std::vector<BYTE>& data);
    bool Write(const CString& section, const CString& name, DWORD type, const void* data, DWORD size);

    HKEY m_hKey;
    HKEY m_hRemote;
};
