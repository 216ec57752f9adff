// Conversions between the layer's strings and QString, for Qt code only
// (platform_core itself does not link Qt). QString is UTF-16 like CStringW,
// so the wide forms copy code units unchanged; narrow text goes through CP932.
#pragma once

#include <QString>

#include "platform/core/cp932.h"
#include "platform/core/cstring.h"

inline QString ToQString(const CStringW& s) {
    return QString(reinterpret_cast<const QChar*>(s.GetString()), s.GetLength());
}

inline QString ToQString(const char16_t* s) {
    return s ? QString::fromUtf16(s, static_cast<qsizetype>(wcslen16(s))) : QString();
}

inline QString ToQString(const CStringA& s) { return ToQString(cp932::ToWide(s.GetString(), s.GetLength())); }

inline CStringW FromQString(const QString& s) {
    return CStringW(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}

inline CStringA FromQStringA(const QString& s) {
    return cp932::ToNarrow(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}
