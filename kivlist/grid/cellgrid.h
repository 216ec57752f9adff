// The statement page grid: 136 columns of one width and numbered rows of
// 9/5 of it, drawn through a device context. Every drawing call names a
// first column, a width in columns, a row, an alignment (0 left, 1 centred,
// 2 right) and one of eight fonts sized in twentieths of the row height.
// Calls that fall outside the columns or the rows of a page draw nothing, so
// that the same page code measures (no device context), draws on the screen
// (one page of unlimited rows) and prints (pages of the printable rows).
#pragma once

#include <functional>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/gfx/dc.h"

class SCellGrid {
public:
    static constexpr int kColumns = 136;
    static constexpr int kFonts = 8;
    // Rows per page on the screen: the page does not end.
    static constexpr int kUnlimitedRows = 0x7fffffff;

    // Face, size in twentieths of the row height and weight of a font.
    struct FontSpec {
        const char16_t* face;
        int twentieths;
        int weight;
    };
    static const FontSpec kFontSpecs[kFonts];

    SCellGrid();
    virtual ~SCellGrid();
    SCellGrid(const SCellGrid&) = delete;
    SCellGrid& operator=(const SCellGrid&) = delete;

    // Sets the column width (at least 1), the row height (9/5 of it) and
    // makes the eight fonts for that row height.
    void SetColumnWidth(int width);
    int GetColumnWidth() const { return m_nColumnWidth; }
    int GetRowHeight() const { return m_nRowHeight; }
    void SetRowsPerPage(int rows) { m_nRowsPerPage = rows < 0 ? 0 : rows; }
    int GetRowsPerPage() const { return m_nRowsPerPage; }
    CFont* GetFont(int index);
    // The device context last drawn into (hit tests convert cell rectangles
    // with it); null before the first drawing.
    CDC* GetDrawDC() const { return m_pDrawDC; }
    void SetDrawDC(CDC* dc) { m_pDrawDC = dc; }

    // The logical rectangle from the page origin. Coordinates beyond the
    // integer range stop at its ends.
    CRect GetCellRect(int column, int width, int row, int rows) const;

    // Draws the text in the cell and returns the columns it occupies; draws
    // nothing and returns 0 without a device context, for a column below 0,
    // a width below 1, column + width beyond 136, a row outside the page or
    // a font outside 0 .. 7.
    int DrawCellText(CDC* dc, int column, int width, int row, const CStringW& text, int format, int font);

    // A unit heading right-aligned in the cell: "(m)" in the font, with the
    // exponent ("2", "3"; none when null or empty) small (font 0) and
    // raised between the "m" and the closing parenthesis.
    void DrawUnitText(CDC* dc, int column, int width, int row, const char16_t* exponent, int font);

    // Draws the text over up to `rows` rows of the cell (see
    // BreakWrappedText) and returns the rows drawn.
    int DrawWrappedText(CDC* dc, int column, int width, int row, int rows, const CStringW& text, int format,
                        int font);

    // `count` evenly spaced lines inside the cell rectangle with a pen of a
    // fourteenth of the column width; nothing (false) when the rectangle
    // leaves the 136 columns or ends below the page's last row.
    bool DrawVerticalRules(CDC* dc, int column, int width, int row, int rows, int count);
    bool DrawHorizontalRules(CDC* dc, int column, int width, int row, int rows, int count);

    // The lines a text takes over at most `rows` rows: a line may end
    // before "(", "[", "{" and after a space, ")", ",", "/", "]", "}"; each
    // line but the last is the longest such piece that fits (trailing
    // spaces dropped, leading spaces of the next line skipped); a piece
    // that does not fit even alone is cut at the last character that fits
    // (at least one); whatever is left goes into the last row.
    static std::vector<CStringW> BreakWrappedText(const CStringW& text, int rows,
                                                  const std::function<bool(const CStringW&)>& fits);

    // How many characters of the text fit in maxCells cells: each character
    // takes one cell, except that every third character below U+0080 takes
    // none (three narrow characters take two cells). cellsUsed (when given)
    // receives the cells the fitting characters take.
    static int FitTextLength(const CStringW& text, int maxCells, int* cellsUsed = nullptr);

protected:
    bool RowsInPage(int row, int rows) const;
    bool ColumnsInPage(int column, int width) const;

    int m_nColumnWidth = 10;
    int m_nRowHeight = 18;
    int m_nRowsPerPage = kUnlimitedRows;
    CFont m_Fonts[kFonts];
    CDC* m_pDrawDC = nullptr;

private:
    bool DrawRules(CDC* dc, int column, int width, int row, int rows, int count, bool vertical);
    void MakeFonts();
};
