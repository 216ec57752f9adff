#include "morv/ui/propsheet.h"

void CMorvPropertySheet::PreparePage(CPropertyPage* page) {
    // Pin the page's current font, every attribute set explicitly, so that
    // the sheet's font does not propagate to it.
    QFont f = page->font();
    f.setFamilies(f.families().isEmpty() ? QStringList{f.family()} : f.families());
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF());
    else
        f.setPixelSize(f.pixelSize());
    f.setWeight(f.weight());
    f.setItalic(f.italic());
    f.setUnderline(f.underline());
    page->setFont(f);
    // A page sized by its layout keeps at least that size in the sheet.
    if (page->testAttribute(Qt::WA_Resized)) page->setMinimumSize(page->minimumSize().expandedTo(page->size()));
}
