// The settings store: a type-preserving registry of keys and values.
//
// Callers use the familiar registry calls (RegOpenKeyExW, RegQueryValueExW,
// ...) on HKEY handles; on Linux the keys live in a store of our own, kept as
// registry-export text:
//   user scope (HKEY_CURRENT_USER):     ${XDG_CONFIG_HOME:-~/.config}/morv/registry/user.reg
//   machine scope (HKEY_LOCAL_MACHINE): ${MORV_MACHINE_REGISTRY_DIR:-/etc/xdg/morv/registry}/machine.reg
// Key and value names compare without case and keep their case; every name
// is kept as given (a name that a line of UTF-8 cannot hold, with a line
// break, a control character or half of a surrogate pair, is written with
// \uXXXX escapes between quotes). Writes go to memory and are flushed by
// Flush() and at exit: under a lock file the file is re-read, this process's
// changes are applied to it (last writer wins per value), and it is replaced
// atomically (temporary file, fsync, rename). Changes that cannot be written
// stay pending for the next flush, and the user is told once through the UI
// hook (again only after a flush has succeeded since); what the last flush at
// exit cannot write is told on the standard error.
//
// The shell-folder values ("AppData", "Personal", "Common AppData" under
// Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders) are
// computed from the XDG folders on reading and never stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"
#include "platform/os/winerror.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u)))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

// Registry calls. Results are Win32 error codes (ERROR_SUCCESS on success).
LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, DWORD access, HKEY* result);
LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                     DWORD access, void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// data null: the size needed goes to *size. A buffer too small gives
// ERROR_MORE_DATA with the size needed in *size.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
// Deletes a key without subkeys (its values go with it).
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Other computers' registries are not reachable: always ERROR_BAD_NETPATH
// for a computer name, the local root for none.
LONG RegConnectRegistryW(LPCWSTR machine, HKEY root, HKEY* result);
// Deletes the key only when it has neither subkeys nor values.
LONG SHDeleteEmptyKeyW(HKEY root, LPCWSTR subKey);

namespace platform::os {

// Number of subkeys and values of an open key.
LONG RegKeyCounts(HKEY key, DWORD* subKeys, DWORD* values);
// Key handles currently open (leak checks).
size_t OpenKeyHandles();

// The store behind the calls above.
class SettingsStore {
public:
    enum Scope { User = 0, Machine = 1 };

    static SettingsStore& Instance();

    // The files of the two scopes. Setting them drops what was loaded
    // (unflushed changes are written first). Empty restores the defaults.
    void SetFiles(const std::string& userFile, const std::string& machineFile);
    std::string FileOf(Scope scope) const;
    // Writes every scope that has unflushed changes; false when one failed
    // (its changes stay pending, and the first failure is told).
    bool Flush();
    // What the user is told when a settings file cannot be written: the
    // first line, and the whole text for a file.
    static constexpr const char16_t* kCannotSave = u"設定を保存できません。";
    static std::u16string CannotSaveText(const std::string& file);
    // Whether this process may write the scope's file (the machine scope is
    // normally root's). The registry calls refuse a write access without it;
    // for the user's own file that is a failure to save, told once as above.
    bool MayWrite(Scope scope);
    // Forgets what was loaded (unflushed changes are lost); the next access reads the files again.
    void Reload();

    // Path-level access; paths are below the scope's root, '\\'-separated.
    bool KeyExists(Scope scope, std::u16string_view path);
    bool CreateKey(Scope scope, std::u16string_view path, bool* created = nullptr);
    bool QueryValue(Scope scope, std::u16string_view path, std::u16string_view name, DWORD& type,
                    std::vector<BYTE>& data);
    bool SetValue(Scope scope, std::u16string_view path, std::u16string_view name, DWORD type,
                  const BYTE* data, DWORD size);
    // ERROR_SUCCESS, ERROR_FILE_NOT_FOUND ...
    LONG DeleteValue(Scope scope, std::u16string_view path, std::u16string_view name);
    LONG DeleteKey(Scope scope, std::u16string_view path, bool onlyWhenEmpty);
    bool Counts(Scope scope, std::u16string_view path, DWORD& subKeys, DWORD& values);

    // The registry-export text of one scope (for tests and diagnostics).
    std::string ExportText(Scope scope);
    // Parses registry-export text (UTF-8 or UTF-16LE with a byte-order mark)
    // into a scope; false, with the reason in *error and the scope as it was,
    // when the text is not an export.
    bool ImportText(Scope scope, const std::string& bytes, std::u16string* error = nullptr);

    ~SettingsStore();

private:
    SettingsStore();
    static void TellCannotSave(const std::string& file);
    struct Impl;
    Impl* impl_;
};

// XDG folders used by the store and by the shell-folder values.
std::string XdgConfigHome();
std::string XdgDataHome();
std::string XdgStateHome();
std::string XdgDocumentsDir();
std::string XdgFirstDataDir();
std::string HomeDir();
// Creates a folder and its parents (mode for the new ones); true when it exists afterwards.
bool MakeFolders(const std::string& path, unsigned mode = 0700);
// Replaces a file by writing a temporary file beside it, syncing and renaming.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode = 0600);
bool ReadWholeFile(const std::string& path, std::string& bytes);
// The lines of a text (split at LF, without it).
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace platform::os
