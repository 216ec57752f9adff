// Documents and views.
#include "platform/ui/document.h"

IMPLEMENT_DYNAMIC(CDocument, CObject)
IMPLEMENT_DYNAMIC(CView, CObject)

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    for (INT_PTR i = 0; i < m_views.GetSize(); ++i)
        static_cast<CView*>(m_views[i])->m_pDocument = nullptr;
}

void CDocument::AddView(CView* view)
{
    if (!view || view->m_pDocument == this)
        return;
    if (view->m_pDocument)
        view->m_pDocument->RemoveView(view);
    m_views.Add(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    for (INT_PTR i = 0; i < m_views.GetSize(); ++i) {
        if (m_views[i] == view) {
            m_views.RemoveAt(i);
            view->m_pDocument = nullptr;
            return;
        }
    }
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A view may detach itself while it is told: walk a copy.
    CPtrArray views;
    views.Copy(m_views);
    for (INT_PTR i = 0; i < views.GetSize(); ++i) {
        auto* view = static_cast<CView*>(views[i]);
        if (view != sender && view->m_pDocument == this)
            view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::SetPathName(const char16_t* path, BOOL)
{
    m_pathName = path ? path : u"";
    const int slash = m_pathName.ReverseFind(u'/');
    const int back = m_pathName.ReverseFind(u'\\');
    m_title = m_pathName.Mid((slash > back ? slash : back) + 1);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_pathName.Empty();
    m_modified = FALSE;
    return TRUE;
}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}
