// Drawing of the plan objects' drawing caches through the view.
#include "drawkit/plan/document.h"
#include "drawkit/plan/view.h"

void SPlanObject::Draw(HDC, SPlanView&, bool) {}

void SPlanObject::DrawWithOpenGL(SPlanView&, bool) {}

void SPlanObjects::Draw(HDC dc, SPlanView& view, bool selected) {
    for (int i = GetSize() - 1; i >= 0; --i) m_Children[i]->Draw(dc, view, selected);
}

void SPlanObjects::DrawWithOpenGL(SPlanView& view, bool selected) {
    for (int i = GetSize() - 1; i >= 0; --i) m_Children[i]->DrawWithOpenGL(view, selected);
}

namespace {
bool IsLayerDrawn(const SPlanObject* child, const SPlanView& view) {
    const SPlanLayer* layer = dynamic_cast<const SPlanLayer*>(child);
    if (!layer) return false;
    return view.IsPrinting() ? layer->IsPrint() : layer->IsShow();
}
}  // namespace

void SDrawkit::Draw(HDC dc, SPlanView& view, bool selected) {
    for (int i = GetSize() - 1; i >= 0; --i)
        if (IsLayerDrawn(m_Children[i], view)) m_Children[i]->Draw(dc, view, selected);
}

void SDrawkit::DrawWithOpenGL(SPlanView& view, bool selected) {
    for (int i = GetSize() - 1; i >= 0; --i)
        if (IsLayerDrawn(m_Children[i], view)) m_Children[i]->DrawWithOpenGL(view, selected);
}

void SPlanView::Initialize(const SDrawkit*) {}

void SPlanView::ReleaseObjects() {}

#include "drawkit/plan/text.h"

void SPlanText::Draw(HDC dc, SPlanView& view, bool selected) { SPlanObject::Draw(dc, view, selected); }
