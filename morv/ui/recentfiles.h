// The list of recently opened files of a program: newest first, at most a
// fixed number of entries, kept under the program's settings key in the
// section "Recent File List" as the string values "File1", "File2", ...
// Its entries go into a menu as "&1 <path>", "&2 <path>", ...; an empty
// list shows one disabled entry. The entries carry no command number, so a
// frame's command updating leaves them as they are.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/cstring.h"

class QAction;
class QMenu;
class SRegKey;

class CRecentFileList {
public:
    // The text of the entry of an empty list.
    static constexpr const char16_t* kEmptyText = u"最近使ったファイル";
    static constexpr const char16_t* kSection = u"Recent File List";

    explicit CRecentFileList(int size = 10);

    // Puts the file at the top (moving it when it is listed already; the
    // oldest entry drops out when the list is full). An empty path is
    // ignored.
    void Add(const CStringW& path);
    void Remove(int index);
    int GetSize() const { return static_cast<int>(m_files.size()); }
    int GetMaxSize() const { return m_nSize; }
    const CStringW& operator[](int index) const { return m_files[static_cast<size_t>(index)]; }

    // Reads "File1" up to the last entry in order, skipping empty and
    // missing values; leaves the list empty when the key is not open.
    void ReadList(SRegKey& key);
    // Writes every entry and deletes the values of entries no longer held.
    void WriteList(SRegKey& key) const;

    // Replaces the entries in the menu (placed before `before`, or at the
    // end); choosing one calls `open` with its index.
    void UpdateMenu(QMenu* menu, QAction* before, const std::function<void(int)>& open) const;
    // The menu text of an entry: "&1 " and the path, '&' doubled.
    static CStringW MenuText(int index, const CStringW& path);

private:
    int m_nSize;
    std::vector<CStringW> m_files;
};
