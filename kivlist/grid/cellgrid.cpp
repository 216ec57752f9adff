#include "kivlist/grid/cellgrid.h"

#include <algorithm>
#include <climits>
#include <cstring>

const SCellGrid::FontSpec SCellGrid::kFontSpecs[kFonts] = {
    {u"ＭＳ Ｐ明朝", 7, 400},       {u"ＭＳ Ｐ明朝", 16, 400},      {u"ＭＳ Ｐ明朝", 18, 400},
    {u"ＭＳ Ｐ明朝", 20, 700},      {u"ＭＳ Ｐ明朝", 22, 700},      {u"ＭＳ Ｐゴシック", 18, 400},
    {u"ＭＳ Ｐゴシック", 22, 400}, {u"ＭＳ Ｐゴシック", 24, 400},
};

namespace {

int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

bool IsBreakBefore(char16_t c) { return c == u'(' || c == u'[' || c == u'{'; }

bool IsBreakAfter(char16_t c)
{
    return c == u' ' || c == u')' || c == u',' || c == u'/' || c == u']' || c == u'}';
}

CStringW TrimTrailingSpaces(const CStringW& s)
{
    int n = s.GetLength();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.Left(n);
}

// Selects a font and a transparent background for one text and puts the
// former ones back afterwards.
class TextScope {
public:
    TextScope(CDC* dc, CFont* font) : dc_(dc), old_(dc->SelectObject(font)), mode_(dc->SetBkMode(TRANSPARENT)) {}
    ~TextScope()
    {
        dc_->SetBkMode(mode_);
        if (old_)
            dc_->SelectObject(old_);
    }
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    CDC* dc_;
    CFont* old_;
    int mode_;
};

}  // namespace

SCellGrid::SCellGrid() { MakeFonts(); }

SCellGrid::~SCellGrid() = default;

void SCellGrid::SetColumnWidth(int width)
{
    m_nColumnWidth = std::max(width, 1);
    m_nRowHeight = std::max(m_nColumnWidth * 9 / 5, 1);
    MakeFonts();
}

void SCellGrid::MakeFonts()
{
    for (int i = 0; i < kFonts; ++i) {
        LOGFONTW lf{};
        // The size is the height of the font's whole line (its cell), so
        // that a font as high as a row keeps its line inside the row with
        // any face, as with the statement's own face, whose cell is its em.
        lf.lfHeight = std::max(m_nRowHeight * kFontSpecs[i].twentieths / 20, 1);
        lf.lfWeight = kFontSpecs[i].weight;
        lf.lfCharSet = 128;  // SHIFTJIS_CHARSET
        std::u16string_view face(kFontSpecs[i].face);
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        lf.lfFaceName[face.size()] = 0;
        m_Fonts[i].DeleteObject();
        m_Fonts[i].CreateFontIndirect(&lf);
    }
}

CFont* SCellGrid::GetFont(int index) { return index >= 0 && index < kFonts ? &m_Fonts[index] : nullptr; }

CRect SCellGrid::GetCellRect(int column, int width, int row, int rows) const
{
    const long long cw = m_nColumnWidth, rh = m_nRowHeight;
    return CRect(ClampToInt(column * cw), ClampToInt(row * rh), ClampToInt((static_cast<long long>(column) + width) * cw),
                 ClampToInt((static_cast<long long>(row) + rows) * rh));
}

bool SCellGrid::ColumnsInPage(int column, int width) const
{
    return column >= 0 && width >= 1 && static_cast<long long>(column) + width <= kColumns;
}

bool SCellGrid::RowsInPage(int row, int rows) const
{
    return row >= 0 && rows >= 0 && static_cast<long long>(row) + rows <= m_nRowsPerPage;
}

int SCellGrid::DrawCellText(CDC* dc, int column, int width, int row, const CStringW& text, int format, int font)
{
    if (!dc || !ColumnsInPage(column, width) || !RowsInPage(row, 1) || font < 0 || font >= kFonts)
        return 0;
    m_pDrawDC = dc;
    CRect rect = GetCellRect(column, width, row, 1);
    TextScope scope(dc, &m_Fonts[font]);
    int extent = text.IsEmpty() ? 0 : dc->GetTextExtent(text).cx;
    dc->DrawText(text, &rect, static_cast<UINT>(format & 3) | DT_SINGLELINE | DT_NOPREFIX);
    return (extent + m_nColumnWidth - 1) / m_nColumnWidth;
}

void SCellGrid::DrawUnitText(CDC* dc, int column, int width, int row, const char16_t* exponent, int font)
{
    if (!exponent || !*exponent) {
        DrawCellText(dc, column, width, row, u"(m)", 2, font);
        return;
    }
    if (!dc || !ColumnsInPage(column, width) || !RowsInPage(row, 1) || font < 0 || font >= kFonts)
        return;
    m_pDrawDC = dc;
    // ")" at the cell's right edge, the exponent before it at the top of
    // the row and "(m" before that: "(m" + exponent + ")" right-aligned.
    const CRect rect = GetCellRect(column, width, row, 1);
    const UINT format = DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX;
    const CStringW digits(exponent);
    int closing = 0, raised = 0;
    {
        TextScope scope(dc, &m_Fonts[0]);
        raised = dc->GetTextExtent(digits).cx;
        CRect cell = rect;
        {
            TextScope unit(dc, &m_Fonts[font]);
            closing = dc->GetTextExtent(CStringW(u")")).cx;
        }
        cell.right -= closing;
        dc->DrawText(digits, &cell, format);
    }
    TextScope scope(dc, &m_Fonts[font]);
    CRect cell = rect;
    dc->DrawText(CStringW(u")"), &cell, format);
    cell.right -= closing + raised;
    dc->DrawText(CStringW(u"(m"), &cell, format);
}

std::vector<CStringW> SCellGrid::BreakWrappedText(const CStringW& text, int rows,
                                                  const std::function<bool(const CStringW&)>& fits)
{
    std::vector<CStringW> lines;
    if (rows <= 0)
        return lines;
    CStringW rest = text;
    while (static_cast<int>(lines.size()) + 1 < rows && !rest.IsEmpty() && !fits(rest)) {
        const int length = rest.GetLength();
        int cut = 0;
        for (int p = 1; p < length; ++p) {
            if (!IsBreakBefore(rest[p]) && !IsBreakAfter(rest[p - 1]))
                continue;
            CStringW piece = TrimTrailingSpaces(rest.Left(p));
            if (piece.IsEmpty())
                continue;
            if (!fits(piece))
                break;
            cut = p;
        }
        if (cut == 0) {
            // No piece fits: cut the word, keeping at least one character
            // after any leading spaces.
            int lead = 0;
            while (lead < length && rest[lead] == u' ')
                ++lead;
            cut = std::min(lead + 1, length);
            while (cut < length && fits(rest.Left(cut + 1)))
                ++cut;
        }
        lines.push_back(TrimTrailingSpaces(rest.Left(cut)));
        int next = cut;
        while (next < length && rest[next] == u' ')
            ++next;
        rest = rest.Mid(next);
    }
    if (!rest.IsEmpty())
        lines.push_back(rest);
    return lines;
}

int SCellGrid::DrawWrappedText(CDC* dc, int column, int width, int row, int rows, const CStringW& text, int format,
                               int font)
{
    if (!dc || !ColumnsInPage(column, width) || !RowsInPage(row, 1) || font < 0 || font >= kFonts)
        return 0;
    const long long cellWidth = static_cast<long long>(width) * m_nColumnWidth;
    std::vector<CStringW> lines;
    {
        TextScope scope(dc, &m_Fonts[font]);
        lines = BreakWrappedText(text, rows, [&](const CStringW& s) { return dc->GetTextExtent(s).cx <= cellWidth; });
    }
    int drawn = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (static_cast<long long>(row) + static_cast<long long>(i) >= m_nRowsPerPage)
            break;
        DrawCellText(dc, column, width, row + static_cast<int>(i), lines[i], format, font);
        ++drawn;
    }
    return drawn;
}

bool SCellGrid::DrawRules(CDC* dc, int column, int width, int row, int rows, int count, bool vertical)
{
    if (!dc || count <= 0 || !ColumnsInPage(column, width) || !RowsInPage(row, rows))
        return false;
    m_pDrawDC = dc;
    CRect rect = GetCellRect(column, width, row, rows);
    CPen pen(PS_SOLID, m_nColumnWidth / 14, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    for (int i = 1; i <= count; ++i) {
        if (vertical) {
            int x = ClampToInt(rect.left + static_cast<long long>(rect.Width()) * i / (count + 1));
            dc->MoveTo(x, rect.top);
            dc->LineTo(x, rect.bottom);
        } else {
            int y = ClampToInt(rect.top + static_cast<long long>(rect.Height()) * i / (count + 1));
            dc->MoveTo(rect.left, y);
            dc->LineTo(rect.right, y);
        }
    }
    if (old)
        dc->SelectObject(old);
    return true;
}

bool SCellGrid::DrawVerticalRules(CDC* dc, int column, int width, int row, int rows, int count)
{
    return DrawRules(dc, column, width, row, rows, count, true);
}

bool SCellGrid::DrawHorizontalRules(CDC* dc, int column, int width, int row, int rows, int count)
{
    return DrawRules(dc, column, width, row, rows, count, false);
}

int SCellGrid::FitTextLength(const CStringW& text, int maxCells, int* cellsUsed)
{
    int cells = 0, narrow = 0, count = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        int cost = 1;
        int nextNarrow = narrow;
        if (text[i] < 0x80) {
            ++nextNarrow;
            if (nextNarrow % 3 == 0)
                cost = 0;
        }
        if (cells + cost > maxCells)
            break;
        cells += cost;
        narrow = nextNarrow;
        ++count;
    }
    if (cellsUsed)
        *cellsUsed = cells;
    return count;
}
