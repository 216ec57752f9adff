// The file dialog whose file-name extension follows the chosen file type.
#pragma once

#include <vector>

#include <QFileDialog>

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

#ifndef OFN_READONLY
#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_ALLOWMULTISELECT 0x00000200u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_EXPLORER 0x00080000u
#endif

// Keeps the size, type and date columns of a (non-native) file dialog's
// detail view as wide as what they show, whenever a folder is read.
void FitFileDialogColumns(QFileDialog* dialog);

class CMorvFileDialog : public QFileDialog {
public:
    // filter: "description|pattern|description|pattern||"; patterns may list
    // several wildcards separated by ";".
    CMorvFileDialog(BOOL openFileDialog, const char16_t* defExt = nullptr, const char16_t* fileName = nullptr,
                    DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char16_t* filter = nullptr,
                    QWidget* parent = nullptr);

    // IDOK or IDCANCEL.
    INT_PTR DoModal();
    // What DoModal does before the dialog runs: the filter entry whose
    // extension the initial file name has (the last one when several do)
    // becomes the selected filter and gives the default extension.
    void PrepareModal();

    // The extension of each filter entry, in filter order: the first
    // pattern's from its first "." (".kiv", ".*"), or "." and the pattern.
    static std::vector<CStringW> ExtensionsOfFilter(const char16_t* filter);
    // The name in the file-name box after a change to a type with extension
    // newExt: a name without "." gets it, a name ending in one of the
    // listed extensions (ignoring case) has it replaced, others stay.
    static CStringW RenameForType(const CStringW& name, const CStringW& newExt, const std::vector<CStringW>& exts);

    CStringW GetPathName() const;
    CStringW GetFileName() const;
    CStringW GetFileExt() const;
    CStringW GetFileTitle() const;
    // 1-based index of the selected filter entry (0: none).
    DWORD GetFilterIndex() const { return m_nFilterIndex; }
    CStringW GetDefExt() const { return m_strDefExt; }
    const std::vector<CStringW>& GetExtensions() const { return m_arrExt; }

    // When not empty, the dialog's title.
    CStringW m_strCaption;

protected:
    virtual void OnInitDone();
    virtual void OnTypeChange();

private:
    void SetDefExt(const CStringW& ext);
    int FilterPosition(const QString& nameFilter) const;

    std::vector<CStringW> m_arrExt;
    QStringList m_qtFilters;
    CStringW m_strDefExt;
    CStringW m_strFileName;
    DWORD m_nFilterIndex = 0;
    DWORD m_dwFlags = 0;
    CStringW m_strNameBeforeChange;
    bool m_bNameNoted = false;
    // Notes the name box when the user starts to choose a type.
    struct TypeWatch : QObject {
        CMorvFileDialog* dialog = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override;
    } m_typeWatch;
};
