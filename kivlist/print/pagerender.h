// Statement pages on a device of a given size: the offscreen image, the PDF
// file and the printer take the same drawing calls. A page is laid over the
// whole surface: the column width is the surface width / 136 and a page
// holds as many rows as fit in its height. The view's screen layout (its
// column width and unlimited rows) is put back after each rendering.
#pragma once

#include <QImage>

#include "kivlist/statement/listview.h"
#include "kivlist/statement/pagemap.h"

class SStatementRenderer {
public:
    explicit SStatementRenderer(CEstimationListView& view) : m_view(view) {}

    // Lays the grid over a surface; false (and nothing changed) when the
    // surface is narrower than 136 pixels or lower than one row.
    bool Layout(int width, int height);
    // The sub-pages of a page with the current layout (measured; at least 1
    // for a page that draws anything, 0 for one that does not).
    int CountSubPages(SPageMap* page);
    // Numbers the pages in order: each page's first page number is the sum
    // of the sub-pages before it. Returns the total.
    int NumberPages(const SPageList& pages, int width, int height);

    // One sub-page drawn on white into an image of the size; a null image
    // when the size cannot hold a page.
    QImage RenderToImage(SPageMap* page, int subPage, int width, int height);
    // Draws one sub-page into a device context of the given size that
    // paints elsewhere (a printer page, a widget); returns the rows drawn.
    int RenderToDC(CDC* dc, SPageMap* page, int subPage, int width, int height);
    // Every sub-page of the pages on A4 landscape sheets of a PDF file at
    // the resolution; returns the sheets written (0 when the file cannot be
    // written).
    int WritePdf(const SPageList& pages, const char16_t* path, int dpi = 300);

private:
    struct Saved {
        int columnWidth, rowsPerPage;
    };
    Saved Save() const { return {m_view.GetColumnWidth(), m_view.GetRowsPerPage()}; }
    void Restore(const Saved& s);

    CEstimationListView& m_view;
};
