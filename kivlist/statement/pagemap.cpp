#include "kivlist/statement/pagemap.h"

#include <type_traits>

IMPLEMENT_DYNAMIC(SPageMap, CObject)
IMPLEMENT_DYNAMIC(SPageMaps, SPageMap)
IMPLEMENT_DYNAMIC(STitlePage, SPageMap)
IMPLEMENT_DYNAMIC(SIndexPage, SPageMap)
IMPLEMENT_DYNAMIC(SFloorPage, SPageMaps)
IMPLEMENT_DYNAMIC(SSpanPage, SPageMaps)
IMPLEMENT_DYNAMIC(SStatementPage, SPageMap)
IMPLEMENT_DYNAMIC(SOpeningPage, SPageMap)
IMPLEMENT_DYNAMIC(SDrainPage, SPageMap)
IMPLEMENT_DYNAMIC(SEntityPage, SPageMap)
IMPLEMENT_DYNAMIC(SExcavationPage, SPageMap)
IMPLEMENT_DYNAMIC(SBackFillPage, SPageMap)
IMPLEMENT_DYNAMIC(SHeapFillPage, SPageMap)
IMPLEMENT_DYNAMIC(SLevelingGroundPage, SPageMap)
IMPLEMENT_DYNAMIC(SBrokenStonePage, SPageMap)
IMPLEMENT_DYNAMIC(SLevelingConcretePage, SPageMap)
IMPLEMENT_DYNAMIC(SUnderSlabPage, SPageMap)
IMPLEMENT_DYNAMIC(SRubblePage, SPageMap)
IMPLEMENT_DYNAMIC(SGirderBottomPage, SPageMap)
IMPLEMENT_DYNAMIC(SSheathingPage, SPageMap)

DWORD SPageMap::GetSpanID() const { return m_pParent ? m_pParent->GetSpanID() : kAnyPageID; }

DWORD SPageMap::GetFloorID() const { return m_pParent ? m_pParent->GetFloorID() : kAnyPageID; }

SPageMap* SPageMap::GetRoot()
{
    SPageMap* node = this;
    while (node->m_pParent)
        node = node->m_pParent;
    return node;
}

SPageMaps::~SPageMaps() { RemoveAll(); }

void SPageMaps::RemoveAll()
{
    for (INT_PTR i = 0; i < m_Children.GetSize(); ++i)
        delete m_Children[i];
    m_Children.RemoveAll();
}

bool SPageMaps::IsChecked() const
{
    for (INT_PTR i = 0; i < m_Children.GetSize(); ++i)
        if (m_Children.GetAt(i)->IsChecked())
            return true;
    return false;
}

int SPageMaps::Add(SPageMap* child)
{
    if (!child)
        return -1;
    child->m_pParent = this;
    return static_cast<int>(m_Children.Add(child));
}

bool SPageMaps::Matches(DWORD, DWORD) const { return true; }

bool SFloorPage::Matches(DWORD, DWORD floorID) const
{
    return floorID == kAnyPageID || floorID == m_dwFloorID;
}

bool SSpanPage::Matches(DWORD spanID, DWORD) const { return spanID == kAnyPageID || spanID == m_dwSpanID; }

void SPageMaps::CollectPages(SPageList& out, DWORD spanID, DWORD floorID, bool checkedOnly) const
{
    for (INT_PTR i = 0; i < m_Children.GetSize(); ++i) {
        SPageMap* child = m_Children.GetAt(i);
        if (checkedOnly && !child->IsChecked())
            continue;
        if (child->IsGroup()) {
            auto* group = static_cast<SPageMaps*>(child);
            if (group->Matches(spanID, floorID))
                group->CollectPages(out, spanID, floorID, checkedOnly);
        } else if (CollectsLeaves()) {
            out.Add(child);
        }
    }
}

SPageList SPageMaps::GetPages(DWORD spanID, DWORD floorID, bool checkedOnly) const
{
    SPageList pages;
    if (Matches(spanID, floorID))
        CollectPages(pages, spanID, floorID, checkedOnly);
    return pages;
}

template <class T>
void SPageMaps::CollectGroups(SPageList& out, DWORD id, bool checkedOnly) const
{
    for (INT_PTR i = 0; i < m_Children.GetSize(); ++i) {
        SPageMap* child = m_Children.GetAt(i);
        if (!child->IsGroup() || (checkedOnly && !child->IsChecked()))
            continue;
        auto* group = static_cast<SPageMaps*>(child);
        if (auto* typed = dynamic_cast<T*>(group)) {
            DWORD own = std::is_same_v<T, SFloorPage> ? typed->GetFloorID() : typed->GetSpanID();
            if (id == kAnyPageID || id == own)
                out.Add(typed);
        }
        group->CollectGroups<T>(out, id, checkedOnly);
    }
}

SPageList SPageMaps::GetFloorPages(DWORD floorID, bool checkedOnly) const
{
    SPageList pages;
    CollectGroups<SFloorPage>(pages, floorID, checkedOnly);
    return pages;
}

SPageList SPageMaps::GetSpanPages(DWORD spanID, bool checkedOnly) const
{
    SPageList pages;
    CollectGroups<SSpanPage>(pages, spanID, checkedOnly);
    return pages;
}

SPageMap* SPageMaps::FindPage(DWORD spanID, DWORD floorID, int id, bool checkedOnly) const
{
    SPageList pages = GetPages(spanID, floorID, checkedOnly);
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        SPageMap* page = pages[i];
        if (page->m_nID == id && (page->IsKindOf(RUNTIME_CLASS(SStatementPage)) ||
                                  page->IsKindOf(RUNTIME_CLASS(SEntityPage))))
            return page;
    }
    return nullptr;
}

STitlePage* SPageMaps::GetTitlePage() const
{
    for (INT_PTR i = 0; i < m_Children.GetSize(); ++i)
        if (auto* title = dynamic_cast<STitlePage*>(m_Children.GetAt(i)))
            return title;
    return nullptr;
}
