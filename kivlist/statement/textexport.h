// Text export of statement pages: the CSV file (fields separated by ",",
// lines ended by "\n", written in code page 932 with each row's "\n" stored
// as CR LF) and the clipboard (separated by a tab, lines
// ended by "\r\n", Unicode text). Both take every line of the page's text,
// empty ones included. The clipboard is replaceable so that tests and
// headless runs see what was put on it.
#pragma once

#include "platform/core/cstring.h"

class SStatementClipboard {
public:
    virtual ~SStatementClipboard() = default;
    // Replaces the clipboard's contents with the Unicode text; false when
    // the clipboard cannot be reached.
    virtual bool SetText(const CStringW& text) = 0;

    // The system clipboard (reachable only while the application runs with
    // a display) unless another was set. SetCurrent returns the one it
    // replaces; null restores the system clipboard.
    static SStatementClipboard& Current();
    static SStatementClipboard* SetCurrent(SStatementClipboard* clipboard);
};

namespace statement_export {

inline constexpr const char16_t* kCsvSeparator = u",";
inline constexpr const char16_t* kCsvLineEnd = u"\n";
inline constexpr const char16_t* kClipboardSeparator = u"\t";
inline constexpr const char16_t* kClipboardLineEnd = u"\r\n";

// One field of an exported line: enclosed in double quotes, with inner
// quotes doubled, when it holds the separator, a quote or a line break;
// as it is otherwise.
CStringW QuoteField(const CStringW& field, const char16_t* separator);

// Writes (replacing) the CSV file: the whole text in code page 932, each
// "\n" that ends a row stored as CR LF, line breaks inside a quoted cell as
// the cell holds them; false when it cannot be written.
bool WriteCsvFile(const char16_t* path, const CStringW& text);

}  // namespace statement_export
