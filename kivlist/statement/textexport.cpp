#include "kivlist/statement/textexport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <string>

#include "platform/core/afx.h"
#include "platform/core/cp932.h"
#include "platform/core/qstring_conv.h"
#include "platform/core/stdiofile.h"

namespace {

class SystemClipboard : public SStatementClipboard {
public:
    bool SetText(const CStringW& text) override
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return false;
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return false;
        clipboard->setText(ToQString(text));
        return true;
    }
};

SystemClipboard g_system;
SStatementClipboard* g_current = nullptr;

}  // namespace

SStatementClipboard& SStatementClipboard::Current() { return g_current ? *g_current : g_system; }

SStatementClipboard* SStatementClipboard::SetCurrent(SStatementClipboard* clipboard)
{
    SStatementClipboard* old = g_current;
    g_current = clipboard;
    return old;
}

namespace statement_export {

CStringW QuoteField(const CStringW& field, const char16_t* separator)
{
    bool quote = false;
    for (int i = 0; i < field.GetLength() && !quote; ++i) {
        char16_t c = field[i];
        quote = c == u'"' || c == u'\r' || c == u'\n' || (separator && *separator && c == *separator);
    }
    if (!quote)
        return field;
    CStringW out = u"\"";
    for (int i = 0; i < field.GetLength(); ++i) {
        if (field[i] == u'"')
            out += u'"';
        out += field[i];
    }
    out += u'"';
    return out;
}

bool WriteCsvFile(const char16_t* path, const CStringW& text)
{
    if (!path || !*path)
        return false;
    // A row's end is stored as CR LF; a line break inside a quoted cell stays
    // as the cell holds it, and so does every other character of it (a NUL
    // included). A cell is quoted when it starts with a quote; a quote inside
    // a cell written as it is (a name some statements do not quote) is text.
    std::u16string lines;
    lines.reserve(static_cast<size_t>(text.GetLength()) + 64);
    bool cellStart = true, quoted = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.GetLength() && text[i + 1] == u'"') {
                lines += u"\"\"";  // a quote of the cell's own
                ++i;
                continue;
            }
            quoted = c != u'"';
        } else if (c == u'"' && cellStart) {
            quoted = true;
        } else if (c == u'\n') {
            lines += u'\r';
        }
        cellStart = !quoted && (c == u'\n' || c == *kCsvSeparator);
        lines += c;
    }
    const CStringA bytes = cp932::ToNarrow(lines.data(), static_cast<int>(lines.size()));
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    try {
        file.Write(bytes.GetString(), static_cast<UINT>(bytes.GetLength()));
        file.Close();
    } catch (const CException&) {
        file.Abort();
        return false;
    }
    return true;
}

}  // namespace statement_export
