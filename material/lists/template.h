// Named templates of schedule rows: a row saves part of its settings as a
// file in the user's template folder and loads them back into another row.
// The derived class writes and reads the body and names the file extension
// of its kind (".dec.kivt" for finish types, for example).
//
// Folders: the user's folder is the folder set with SetTemplateFolder, or
// else "Morv/Templates" under the per-user application-data folder; the
// same sub-folder under the machine-wide application-data folder is read as
// a fallback when loading and listing, and never written.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/collections.h"
#include "platform/core/cstring.h"

class STemplateBase {
public:
    // Character classes for CheckName: wildcards (* ?) and separators (\ : /).
    enum : UINT { kWildcard = 4, kSeparator = 8, kTemplateName = kWildcard | kSeparator };

    virtual ~STemplateBase() = default;
    virtual void OnLoadTemplate(CArchive& ar) = 0;
    virtual void OnSaveTemplate(CArchive& ar) = 0;
    virtual CStringW GetExtendName() const = 0;

    // False for a null or empty name and for a name with a character of the
    // classes in the mask. Control characters and the names "." and ".."
    // are refused whatever the mask, so no name leaves its folder.
    static bool CheckName(const char16_t* name, UINT mask);
    // An empty path restores the default folder; a relative path or one with
    // wildcards is refused. The folder need not exist.
    static bool SetTemplateFolder(const char16_t* path);
    // raw: the folder set with SetTemplateFolder, possibly empty.
    static bool GetTemplateFolder(CStringW& folder, bool raw);
    static bool GetDefaultTemplateFolder(CStringW& folder);
    static bool GetCommonTemplateFolder(CStringW& folder);

    // The names of this kind's templates (file names without the
    // extension), with those of the common folder that the user's folder
    // does not have (compared without case).
    int GetTemplateList(CStringArray& names, bool includeCommon) const {
        return GetTemplateList(names, GetExtendName(), includeCommon);
    }
    // Whether the user's folder has the template (the flag has no effect).
    bool IsTemplateExisted(const CStringW& name, bool flag) const;
    bool SaveTemplate(const CStringW& name);
    bool LoadTemplate(const CStringW& name);
    bool DeleteTemplate(const CStringW& name) { return RemoveTemplate(name, GetExtendName(), false); }

protected:
    STemplateBase() = default;
    STemplateBase(const STemplateBase&) = default;
    STemplateBase& operator=(const STemplateBase&) = default;

    static bool GetTemplateFilePath(CStringW& path, const CStringW& name, const CStringW& extension, bool common);
    static int GetTemplateList(CStringArray& names, const CStringW& extension, bool includeCommon);
    // There is no recycle bin here: with toRecycleBin the file is deleted too.
    static bool RemoveTemplate(const CStringW& name, const CStringW& extension, bool toRecycleBin);
};
