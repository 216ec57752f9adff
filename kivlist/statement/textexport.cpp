#include "kivlist/statement/textexport.h"

#include <QClipboard>
#include <QGuiApplication>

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
    const CStringA bytes = cp932::ToNarrow(text.GetString(), text.GetLength());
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
