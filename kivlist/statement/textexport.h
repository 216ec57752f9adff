// Text export of statement pages: the CSV file (fields separated by ",",
// rows ended by CR LF, written in code page 932) and the clipboard
// (separated by a tab, rows ended by CR LF, Unicode text). Both take every
// line of the page's text, empty ones included, as the statement writes it:
// the statement knows its cells and quotes each that needs it (QuoteField)
// and ends each row with the line end it is given. The clipboard is
// replaceable so that tests and headless runs see what was put on it.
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
inline constexpr const char16_t* kCsvLineEnd = u"\r\n";
inline constexpr const char16_t* kClipboardSeparator = u"\t";
inline constexpr const char16_t* kClipboardLineEnd = u"\r\n";

// One field of an exported line: enclosed in double quotes, with inner
// quotes doubled, when it holds the separator, a quote or a line break;
// as it is otherwise.
CStringW QuoteField(const CStringW& field, const char16_t* separator);

// Writes (replacing) the CSV file: the whole text, as it is, in code page
// 932 (row ends and the line breaks inside quoted cells as the text holds
// them, a NUL included); false when it cannot be written.
bool WriteCsvFile(const char16_t* path, const CStringW& text);

}  // namespace statement_export
