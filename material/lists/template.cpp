#include "material/lists/template.h"

#include <filesystem>
#include <system_error>

#include "morv/registry.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

namespace fs = std::filesystem;

namespace {

CStringW& FolderOverride() {
    static CStringW folder;
    return folder;
}

const char16_t kShellFolders[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char16_t kSubFolder[] = u"/Morv/Templates";

fs::path ToPath(const CStringW& s) { return fs::path(std::u16string(s.View())); }

bool ShellFolder(HKEY root, const char16_t* value, CStringW& folder) {
    CString base;
    if (!SRegKey::GetString(root, CString(kShellFolders) + u"\\" + value, base) || base.IsEmpty()) return false;
    folder = base + kSubFolder;
    return true;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

bool STemplateBase::CheckName(const char16_t* name, UINT mask) {
    if (!name || !*name) return false;
    const std::u16string_view n(name);
    if (n == u"." || n == u"..") return false;
    for (char16_t c : n) {
        if (c < 0x20 || c == 0x7f) return false;
        if ((mask & kWildcard) && (c == u'*' || c == u'?')) return false;
        if ((mask & kSeparator) && (c == u'\\' || c == u':' || c == u'/')) return false;
    }
    return true;
}

bool STemplateBase::SetTemplateFolder(const char16_t* path) {
    if (!path || !*path) {
        FolderOverride().Empty();
        return true;
    }
    if (!CheckName(path, kWildcard) || !ToPath(path).is_absolute()) return false;
    FolderOverride() = path;
    return true;
}

bool STemplateBase::GetTemplateFolder(CStringW& folder, bool raw) {
    if (raw || !FolderOverride().IsEmpty()) {
        folder = FolderOverride();
        return true;
    }
    folder.Empty();
    GetDefaultTemplateFolder(folder);
    return true;
}

bool STemplateBase::GetDefaultTemplateFolder(CStringW& folder) {
    return ShellFolder(HKEY_CURRENT_USER, u"AppData", folder);
}

bool STemplateBase::GetCommonTemplateFolder(CStringW& folder) {
    return ShellFolder(HKEY_LOCAL_MACHINE, u"Common AppData", folder);
}

// A user's folder that cannot be determined is refused rather than taken as
// the root of the file system.
bool STemplateBase::GetTemplateFilePath(CStringW& path, const CStringW& name, const CStringW& extension,
                                        bool common) {
    CStringW folder;
    if (common ? !GetCommonTemplateFolder(folder) : (GetTemplateFolder(folder, false), folder.IsEmpty()))
        return false;
    path.Format(u"%s/%s%s", folder.GetString(), name.GetString(), extension.GetString());
    return true;
}

int STemplateBase::GetTemplateList(CStringArray& names, const CStringW& extension, bool includeCommon) {
    names.RemoveAll();
    const size_t cut = static_cast<size_t>(extension.GetLength());
    auto scan = [&](const CStringW& folder, bool onlyNew) {
        std::error_code ec;
        for (fs::directory_iterator it(ToPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
            const std::u16string file = it->path().filename().u16string();
            if (file.empty() || file[0] == u'.' || file.size() <= cut) continue;  // hidden files
            if (file.compare(file.size() - cut, cut, extension.View()) != 0) continue;
            std::error_code kind;
            if (!it->is_regular_file(kind)) continue;
            const CStringW name(file.substr(0, file.size() - cut).c_str());
            if (onlyNew) {
                bool seen = false;
                for (INT_PTR i = 0; i < names.GetSize() && !seen; ++i) seen = names[i].CompareNoCase(name) == 0;
                if (seen) continue;
            }
            names.Add(name);
        }
    };
    CStringW folder;
    GetTemplateFolder(folder, false);
    if (!folder.IsEmpty()) scan(folder, false);
    if (includeCommon && GetCommonTemplateFolder(folder)) scan(folder, true);
    return static_cast<int>(names.GetSize());
}

bool STemplateBase::IsTemplateExisted(const CStringW& name, bool /*flag*/) const {
    CStringW path;
    return CheckName(name.GetString(), kTemplateName) && GetTemplateFilePath(path, name, GetExtendName(), false) &&
           IsFile(ToPath(path));
}

bool STemplateBase::SaveTemplate(const CStringW& name) {
    CStringW path, folder;
    if (!CheckName(name.GetString(), kTemplateName) || !GetTemplateFilePath(path, name, GetExtendName(), false))
        return false;
    GetTemplateFolder(folder, false);
    std::error_code ec;
    // The whole chain is made: a fresh account has no application folder yet.
    if (!fs::is_directory(ToPath(folder), ec)) fs::create_directories(ToPath(folder), ec);
    try {
        CFile file;
        if (!file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite)) return false;
        CArchive ar(&file, CArchive::store, 4096);
        OnSaveTemplate(ar);
        ar.Close();
        file.Close();
    } catch (const CFileException& e) {
        e.ReportError();
        return false;
    }
    return true;
}

bool STemplateBase::LoadTemplate(const CStringW& name) {
    CStringW path;
    if (!CheckName(name.GetString(), kTemplateName)) return false;
    if (!GetTemplateFilePath(path, name, GetExtendName(), false) || !IsFile(ToPath(path)))
        if (!GetTemplateFilePath(path, name, GetExtendName(), true)) return false;
    try {
        CFile file;
        if (!file.Open(path.GetString(), CFile::modeRead)) return false;
        CArchive ar(&file, CArchive::load, 4096);
        OnLoadTemplate(ar);
    } catch (const CFileException& e) {
        e.ReportError();
        return false;
    }
    return true;
}

bool STemplateBase::RemoveTemplate(const CStringW& name, const CStringW& extension, bool /*toRecycleBin*/) {
    CStringW path;
    if (!CheckName(name.GetString(), kTemplateName) || !GetTemplateFilePath(path, name, extension, false))
        return false;
    std::error_code ec;
    return IsFile(ToPath(path)) && fs::remove(ToPath(path), ec) && !ec;
}
