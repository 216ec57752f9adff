// The project document of the statement viewer: one project at a time, read
// from a .kiv document or a .kivc cabinet holding one, never written. It
// notes the file's last-write time so that the program can offer to read it
// again when the file on disk is newer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/afx.h"

class SProjectData;

// kivlist's own: the perspective viewer has a project document of its own.
namespace kivlist {

class CProjectDoc {
public:
    // The texts the document shows.
    static constexpr const char16_t* kOpenFailed = u"ファイルのオープンに失敗しました。";
    static constexpr const char16_t* kUnknownFormat = u"認識できないファイルの形式です。";
    static constexpr const char16_t* kAskBackup = u"バックアップファイルですが開きますか?";
    static constexpr const char16_t* kAskReload = u"プロジェクトの情報が更新されました。読込みなおしますか？";

    CProjectDoc() = default;
    ~CProjectDoc();
    CProjectDoc(const CProjectDoc&) = delete;
    CProjectDoc& operator=(const CProjectDoc&) = delete;

    // Reads the project of a .kiv or .kivc file (extension compared without
    // case) in place of the one held. Failures are told through the message
    // hook and return false; the document then keeps what it held.
    bool OnOpenDocument(const CStringW& path);
    // Reads the same path again; false (the project read before kept) when
    // it fails.
    bool ReloadProject();
    void Close();
    // Exchanges the projects, paths and file times of two documents.
    void Swap(CProjectDoc& other);

    SProjectData* GetProject() const { return m_pProject.get(); }
    const CStringW& GetPathName() const { return m_strPath; }
    // The file name without its folder.
    CStringW GetTitle() const;

    // True once when the file's last-write time is later than the one noted
    // (the newer time is noted first, so that one change asks only once).
    bool IsFileNewer();
    // The last-write time noted when the file was read, in nanoseconds since
    // 1970; 0 when unknown (no reload check).
    int64_t GetFileTime() const { return m_timeFile; }

private:
    std::unique_ptr<SProjectData> Read(CArchive& ar);
    static int64_t FileTime(const CStringW& path);

    std::unique_ptr<SProjectData> m_pProject;
    CStringW m_strPath;
    int64_t m_timeFile = 0;
};

} // namespace kivlist

using kivlist::CProjectDoc;
