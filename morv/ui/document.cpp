#include "morv/ui/document.h"

IMPLEMENT_DYNCREATE(SDocument, CDocument)

void SDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    StartUpdate();
    CDocument::UpdateAllViews(sender, hint, hintObject);
    EndUpdate();
}
