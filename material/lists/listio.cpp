#include "material/lists/listio.h"

#include <algorithm>
#include <string_view>

#include "morv/text.h"

namespace kivlists {

namespace {
CStringA Narrowed(const CStringW& text) {
    CStringA narrow;
    UnicodeToMBSC(narrow, text.GetString());
    return narrow;
}

CStringW Widened(const CStringA& narrow) {
    CStringW text;
    MBSCToUnicode(text, narrow.GetString());
    return text;
}
}  // namespace

void StoreText(CArchive& ar, const CStringW& text) { ar << Narrowed(text); }

void LoadText(CArchive& ar, CStringW& text) {
    CStringA narrow;
    ar >> narrow;
    text = Widened(narrow);
}

CStringW KeptText(const CStringW& text) { return MBSCRoundTrip(text); }

CStringW KeptName(const CStringW& name) { return Trimmed(MBSCRoundTrip(name)); }

void SerializeIDName(CArchive& ar, DWORD& id, CStringW& name) {
    if (ar.IsStoring()) {
        ar << id;
        StoreText(ar, name);
    } else {
        ar >> id;
        LoadText(ar, name);
    }
}

void SerializeIDNameType(CArchive& ar, DWORD& id, CStringW& name, int& type) {
    SerializeIDName(ar, id, name);
    if (ar.IsStoring())
        ar << type;
    else
        ar >> type;
}

void SerializeRow(CArchive& ar, DWORD& id, CStringW& name, DWORD& flag) {
    SerializeIDName(ar, id, name);
    if (ar.IsStoring())
        ar << flag;
    else
        ar >> flag;
}

void CheckCount(CArchive& ar, ULONGLONG count, ULONGLONG minBytes) {
    // Counts above what an int index can address are damage as well.
    if (count > 0x7ffffffeULL) ar.ThrowArchive(CArchiveException::badIndex);
    ar.CheckCount(count, minBytes);
}

int LoadCount(CArchive& ar, ULONGLONG minBytes) {
    const ULONGLONG n = ar.ReadCount();
    CheckCount(ar, n, minBytes);
    return static_cast<int>(n);
}

int LoadPlainCount(CArchive& ar, ULONGLONG minBytes) {
    DWORD n = 0;
    ar >> n;
    CheckCount(ar, n, minBytes);
    return static_cast<int>(n);
}

CStringW Trimmed(const CStringW& name) {
    CStringW t(name);
    t.Trim();
    return t;
}

// Pieces alternate text and number, starting with a (possibly empty) text
// piece; text compares exactly, numbers by value. Names whose pieces agree
// as far as both go: more pieces sort after, otherwise the first comes
// first, so A01 and A1 each sort before the other.
int CompareNames(const CStringW& a, const CStringW& b) {
    if (a == b) return 0;
    const std::u16string_view sa = a.View(), sb = b.View();
    size_t i = 0, j = 0;
    for (bool text = true;; text = !text) {
        const bool endA = i >= sa.size(), endB = j >= sb.size();
        // A text rest after the last number is a piece only when not empty;
        // the leading text piece always counts.
        if (endA || endB) {
            const bool pieceA = !endA, pieceB = !endB;
            if (pieceA == pieceB) return -1;
            return pieceA ? 1 : -1;
        }
        auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
        size_t ei = i, ej = j;
        while (ei < sa.size() && isDigit(sa[ei]) != text) ++ei;
        while (ej < sb.size() && isDigit(sb[ej]) != text) ++ej;
        const std::u16string_view pa = sa.substr(i, ei - i), pb = sb.substr(j, ej - j);
        if (text) {
            const int c = pa.compare(pb);
            if (c != 0) return c < 0 ? -1 : 1;
        } else {
            // By value: leading zeros dropped, then the longer run is larger.
            const size_t za = std::min(pa.find_first_not_of(u'0'), pa.size());
            const size_t zb = std::min(pb.find_first_not_of(u'0'), pb.size());
            const std::u16string_view va = pa.substr(za), vb = pb.substr(zb);
            if (va.size() != vb.size()) return va.size() > vb.size() ? 1 : -1;
            const int c = va.compare(vb);
            if (c != 0) return c > 0 ? 1 : -1;
        }
        i = ei;
        j = ej;
    }
}

}  // namespace kivlists
