// Documents and their views: the document keeps its views in the order they
// were attached and tells each of them about changes.
#pragma once

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CView;

class CDocument : public CObject {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    // Views in attachment order.
    void AddView(CView* view);
    void RemoveView(CView* view);
    int GetViewCount() const { return static_cast<int>(m_views.GetSize()); }
    CView* GetView(int index) const { return static_cast<CView*>(m_views[index]); }

    // Calls OnUpdate of every view but the sender, in view order.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    BOOL IsModified() const { return m_modified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified; }
    const CStringW& GetPathName() const { return m_pathName; }
    virtual void SetPathName(const char16_t* path, BOOL addToMRU = TRUE);
    const CStringW& GetTitle() const { return m_title; }
    virtual void SetTitle(const char16_t* title) { m_title = title ? title : u""; }

    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}

private:
    CPtrArray m_views;
    CStringW m_pathName;
    CStringW m_title;
    BOOL m_modified = FALSE;
};

class CView : public CObject {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {}

protected:
    CDocument* m_pDocument = nullptr;
    friend class CDocument;
};
