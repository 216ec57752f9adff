#include "morv/ui/propsheet.h"

void CMorvPropertySheet::PreparePage(CPropertyPage* page) {
    // Pinning the page's current font keeps the sheet's from propagating to it.
    page->setFont(page->font());
    // A page sized by its layout keeps at least that size in the sheet.
    if (page->testAttribute(Qt::WA_Resized)) page->setMinimumSize(page->minimumSize().expandedTo(page->size()));
}
