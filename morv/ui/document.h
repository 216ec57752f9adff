// The document base of the viewers' project documents: every update of the
// views is bracketed by two hooks that derived documents override.
#pragma once

#include "platform/ui/document.h"

class SDocument : public CDocument {
    DECLARE_DYNCREATE(SDocument)
public:
    SDocument() = default;

    // Hides CDocument::UpdateAllViews: StartUpdate, the views, EndUpdate.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    virtual void StartUpdate() {}
    virtual void EndUpdate() {}
};
