#include "morv/suitefolder.h"

#include <unistd.h>

#include "morv/registry.h"
#include "platform/core/file.h"
#include "platform/os/settings.h"

namespace {

constexpr const char16_t* kCurrentFolder = u"Software\\Morv\\Kivsuite\\Settings\\CurrentFolder";

}  // namespace

void EnterSuiteFolder()
{
    CString folder;
    if (!SRegKey::GetString(HKEY_CURRENT_USER, kCurrentFolder, folder) || folder.IsEmpty())
        folder = CStringW::FromUtf8(platform::os::XdgDocumentsDir().c_str());
    if (!folder.IsEmpty())
        (void)::chdir(CFile::SystemPath(folder.GetString()).c_str());
}

void KeepSuiteFolder()
{
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer))
        SRegKey::WriteString(HKEY_CURRENT_USER, kCurrentFolder, CStringW::FromUtf8(buffer));
}
