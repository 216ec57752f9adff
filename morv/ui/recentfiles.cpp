#include "morv/ui/recentfiles.h"

#include <algorithm>

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "morv/registry.h"
#include "platform/core/qstring_conv.h"

namespace {

// Marks the menu's entries of the list, to find them again.
constexpr const char* kEntryProperty = "recentFileEntry";

CStringW ValueName(int index)
{
    CStringW name;
    name.Format(u"File%d", index + 1);
    return name;
}

}  // namespace

CRecentFileList::CRecentFileList(int size) : m_nSize(std::max(1, size)) {}

void CRecentFileList::Add(const CStringW& path)
{
    if (path.IsEmpty())
        return;
    const CStringW full = FromQString(QFileInfo(ToQString(path)).absoluteFilePath());
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(), [&](const CStringW& f) { return f == full; }),
                  m_files.end());
    m_files.insert(m_files.begin(), full);
    if (static_cast<int>(m_files.size()) > m_nSize)
        m_files.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetSize())
        m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList(SRegKey& key)
{
    m_files.clear();
    if (!key.IsOpen())
        return;
    for (int i = 0; i < m_nSize; ++i) {
        const CStringW path = key.GetString(kSection, ValueName(i), u"");
        if (!path.IsEmpty() && std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            m_files.push_back(path);
    }
}

void CRecentFileList::WriteList(SRegKey& key) const
{
    if (!key.IsOpen())
        return;
    for (int i = 0; i < m_nSize; ++i) {
        if (i < GetSize())
            key.WriteString(kSection, ValueName(i), m_files[static_cast<size_t>(i)].GetString());
        else if (key.IsExistKey(kSection, ValueName(i)))
            key.DeleteKey(kSection, ValueName(i));
    }
}

CStringW CRecentFileList::MenuText(int index, const CStringW& path)
{
    CStringW shown = path;
    shown.Replace(u"&", u"&&");
    CStringW text;
    text.Format(u"&%d %s", index + 1, shown.GetString());
    return text;
}

void CRecentFileList::UpdateMenu(QMenu* menu, QAction* before, const std::function<void(int)>& open) const
{
    if (!menu)
        return;
    for (QAction* action : menu->actions())
        if (action->property(kEntryProperty).isValid()) {
            // An entry may be the one whose choice is being handled.
            menu->removeAction(action);
            action->deleteLater();
        }
    auto insert = [&](const QString& text, int index) {
        auto* action = new QAction(text, menu);
        action->setProperty(kEntryProperty, index);
        menu->insertAction(before, action);
        return action;
    };
    if (m_files.empty()) {
        insert(ToQString(CStringW(kEmptyText)), -1)->setEnabled(false);
        return;
    }
    for (int i = 0; i < GetSize(); ++i) {
        QAction* action = insert(ToQString(MenuText(i, m_files[static_cast<size_t>(i)])), i);
        QObject::connect(action, &QAction::triggered, menu, [open, i] {
            if (open)
                open(i);
        });
    }
}
