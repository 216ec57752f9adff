// The property sheet whose pages keep the font and size of their own layout.
#pragma once

#include "platform/ui/propsheet.h"

class CMorvPropertySheet : public CPropertySheet {
public:
    CMorvPropertySheet() = default;
    CMorvPropertySheet(UINT captionId, QWidget* parent = nullptr, UINT selectPage = 0)
        : CPropertySheet(captionId, parent, selectPage) {}
    CMorvPropertySheet(const char16_t* caption, QWidget* parent = nullptr, UINT selectPage = 0)
        : CPropertySheet(caption, parent, selectPage) {}
    // Forms with watermark and header bitmaps (and a palette): the bitmaps
    // belong to wizard pages, which this sheet does not draw.
    CMorvPropertySheet(UINT captionId, QWidget* parent, UINT selectPage, HBITMAP watermark, HPALETTE palette = nullptr,
                       HBITMAP header = nullptr)
        : CPropertySheet(captionId, parent, selectPage) {}
    CMorvPropertySheet(const char16_t* caption, QWidget* parent, UINT selectPage, HBITMAP watermark,
                       HPALETTE palette = nullptr, HBITMAP header = nullptr)
        : CPropertySheet(caption, parent, selectPage) {}

protected:
    // The page is taken as it is: its own font and its own minimum size.
    void PreparePage(CPropertyPage* page) override;
};
