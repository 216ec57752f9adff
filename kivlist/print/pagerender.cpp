#include "kivlist/print/pagerender.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/core/qstring_conv.h"
#include "platform/gfx/dc.h"

void SStatementRenderer::Restore(const Saved& s)
{
    m_view.SetColumnWidth(s.columnWidth);
    m_view.SetRowsPerPage(s.rowsPerPage);
}

bool SStatementRenderer::Layout(int width, int height)
{
    const int columnWidth = width / SCellGrid::kColumns;
    if (columnWidth < 1)
        return false;
    const int rowHeight = std::max(columnWidth * 9 / 5, 1);
    if (height < rowHeight)
        return false;
    m_view.SetColumnWidth(columnWidth);
    m_view.SetRowsPerPage(height / rowHeight);
    return true;
}

int SStatementRenderer::CountSubPages(SPageMap* page)
{
    if (!page)
        return 0;
    page->m_nPageCount = 0;
    const int rows = m_view.DrawPage(nullptr, page, 0);
    if (page->m_nPageCount > 0)
        return page->m_nPageCount;
    return rows > 0 ? 1 : 0;
}

int SStatementRenderer::NumberPages(const SPageList& pages, int width, int height)
{
    const Saved saved = Save();
    int total = 0;
    if (Layout(width, height)) {
        for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
            SPageMap* page = pages[i];
            const int count = CountSubPages(page);
            page->m_nFirstPage = total;
            total += count;
        }
    }
    Restore(saved);
    return total;
}

QImage SStatementRenderer::RenderToImage(SPageMap* page, int subPage, int width, int height)
{
    const Saved saved = Save();
    if (!Layout(width, height))
        return QImage();
    CImageDC dc(width, height);
    m_view.DrawPage(&dc, page, subPage);
    QImage image = dc.GetImage();
    m_view.SetDrawDC(nullptr);
    Restore(saved);
    return image;
}

int SStatementRenderer::RenderToDC(CDC* dc, SPageMap* page, int subPage, int width, int height)
{
    if (!dc)
        return 0;
    const Saved saved = Save();
    int rows = 0;
    if (Layout(width, height))
        rows = m_view.DrawPage(dc, page, subPage);
    m_view.SetDrawDC(nullptr);
    Restore(saved);
    return rows;
}

int SStatementRenderer::WritePdf(const SPageList& pages, const char16_t* path, int dpi)
{
    if (!path || !*path)
        return 0;
    QPdfWriter writer(ToQString(path));
    writer.setResolution(dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        return 0;
    const int width = writer.width(), height = writer.height();
    const Saved saved = Save();
    int sheets = 0;
    if (Layout(width, height)) {
        for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
            SPageMap* page = pages[i];
            const int count = CountSubPages(page);
            for (int sub = 0; sub < count; ++sub) {
                if (sheets > 0)
                    writer.newPage();
                CDC dc;
                dc.AttachPainter(&painter, width, height, true, dpi);
                m_view.DrawPage(&dc, page, sub);
                dc.DetachPainter();
                ++sheets;
            }
        }
    }
    painter.end();
    m_view.SetDrawDC(nullptr);
    Restore(saved);
    return sheets;
}
