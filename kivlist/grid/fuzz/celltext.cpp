// Cell texts from any text of a model: wrapping keeps every character but
// the spaces at breaks, stays within the rows and the cell, and the fitting
// rule never passes its cell count; an exported field quoted for a line
// reads back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kivlist/grid/cellgrid.h"
#include "kivlist/statement/textexport.h"

namespace {

CStringW WithoutSpaces(const CStringW& s)
{
    CStringW out;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] != u' ')
            out += s[i];
    return out;
}

// Reads one field written by QuoteField back.
CStringW Unquote(const CStringW& s)
{
    if (s.GetLength() < 2 || s[0] != u'"')
        return s;
    CStringW out;
    for (int i = 1; i < s.GetLength() - 1; ++i) {
        out += s[i];
        if (s[i] == u'"')
            ++i;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int rows = data[0] % 6;
    const int cells = data[1] % 12;
    CStringW text;
    for (size_t i = 2; i + 1 < size && text.GetLength() < 400; i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        text += c == 0 ? u' ' : c;
    }

    auto fits = [&](const CStringW& s) { return s.GetLength() <= cells; };
    std::vector<CStringW> lines = SCellGrid::BreakWrappedText(text, rows, fits);
    if (static_cast<int>(lines.size()) > rows)
        abort();
    CStringW joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line that does not fit is one character cut from a word (after
        // any leading spaces).
        if (i + 1 < lines.size() && (lines[i].IsEmpty() || (!fits(lines[i]) && WithoutSpaces(lines[i]).GetLength() > 1)))
            abort();
        joined += lines[i];
    }
    if (rows > 0 && WithoutSpaces(joined) != WithoutSpaces(text))
        abort();

    int used = -1;
    const int fit = SCellGrid::FitTextLength(text, cells, &used);
    if (fit < 0 || fit > text.GetLength() || used < 0 || used > cells)
        abort();

    for (const char16_t* separator : {u",", u"\t"}) {
        CStringW quoted = statement_export::QuoteField(text, separator);
        if (Unquote(quoted) != text)
            abort();
    }
    return 0;
}
