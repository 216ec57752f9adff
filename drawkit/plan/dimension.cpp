#include "drawkit/plan/dimension.h"

#include "drawkit/plan/document.h"
#include "drawkit/plan/view.h"
#include "platform/core/exceptions.h"
#include "platform/gfx/gdi.h"

IMPLEMENT_SERIAL(SPlanDimension, SPlanObject, kPlanSchema)

SPlanDimension::SPlanDimension() : SPlanObject(kPlanNoID, SPlanColor(0)) {}

SPlanDimension::SPlanDimension(DWORD lineTypeID, SPlanColor color) : SPlanObject(lineTypeID, color) {}

SPlanDimension::SPlanDimension(const SPlanDimension& other) : SPlanObject(other) { CopyFields(other); }

SPlanDimension::~SPlanDimension() = default;

void SPlanDimension::CopyFields(const SPlanDimension& o) {
    if (&o == this) return;
    m_Points = o.m_Points;
    m_TextOffsets = o.m_TextOffsets;
    m_Texts.Copy(o.m_Texts);
    m_dTextHeight = o.m_dTextHeight;
    m_dWidthFactor = o.m_dWidthFactor;
    m_nFocusPointID = o.m_nFocusPointID;
    m_nFlags = o.m_nFlags;
    m_dTotalOffset = o.m_dTotalOffset;
    m_dRatio = o.m_dRatio;
    m_nStyleID = o.m_nStyleID;
}

SPlanObject& SPlanDimension::operator=(const SPlanObject& other) {
    if (const auto* d = dynamic_cast<const SPlanDimension*>(&other)) CopyFields(*d);
    return SPlanObject::operator=(other);
}

void SPlanDimension::Copy(const SPlanObject* other) {
    if (!other || other == this) return;
    if (const auto* d = dynamic_cast<const SPlanDimension*>(other)) CopyFields(*d);
    SPlanObject::Copy(other);
}

void SPlanDimension::AdjustScale(double ratio) {
    m_dTextHeight *= ratio;
    m_dTotalOffset *= ratio;
    for (int i = 0; i < m_TextOffsets.GetSize(); ++i) {
        m_TextOffsets[i].x *= ratio;
        m_TextOffsets[i].y *= ratio;
    }
}

CString SPlanDimension::GetText(DWORD id) const {
    const DWORD j = id & kDimIndexMask;
    if (j >= static_cast<DWORD>(m_Texts.GetSize())) return CString();
    return m_Texts[j];
}

bool SPlanDimension::SetText(DWORD id, const CString& text) {
    const DWORD j = id & kDimIndexMask;
    if (j >= static_cast<DWORD>(m_Texts.GetSize())) return false;
    CString trimmed = PlanKeptText(text);
    trimmed.Trim();
    if (trimmed.FindOneOf(u"\n\r\t") >= 0) return false;
    m_Texts[j] = trimmed;
    return true;
}

void SPlanDimension::SetShowTotal(bool on) {
    if (IsShowTotal() == on) return;
    const int n = GetSize();
    if (on) {
        if (n > 0) {
            m_Texts[n - 1] = GetDefaultText();
            m_TextOffsets[n - 1] = DefaultTextOffset();
        }
        m_nFlags |= kShowTotal;
        return;
    }
    m_nFlags &= ~static_cast<DWORD>(kShowTotal);
    if (n > 0 && m_nFocusPointID == kDimTextHandle + static_cast<DWORD>(n - 1)) m_nFocusPointID = 0;
    if (m_nFocusPointID == kDimTotalLine) m_nFocusPointID = kDimLine;
}

void SPlanDimension::SetSize(int n) {
    if (n < 0) n = 0;
    const int old = GetSize();
    const CString def = GetDefaultText();
    if (old == 0 || n == 0) {
        m_Points.SetSize(n);
        m_TextOffsets.SetSize(n);
        m_Texts.SetSize(n);
        for (int i = 0; i < n; ++i) {
            m_Points[i] = LPoint2d();
            m_Texts[i] = def;
            m_TextOffsets[i] = DefaultTextOffset();
        }
        return;
    }
    const CString keptText = m_Texts[old - 1];
    const GPoint2d keptOffset = m_TextOffsets[old - 1];
    m_Points.SetSize(n);
    m_TextOffsets.SetSize(n);
    m_Texts.SetSize(n);
    for (int i = old; i < n; ++i) m_Points[i] = LPoint2d();
    for (int i = old - 1; i <= n - 2; ++i) {
        m_Texts[i] = def;
        m_TextOffsets[i] = DefaultTextOffset();
    }
    m_Texts[n - 1] = keptText;
    m_TextOffsets[n - 1] = keptOffset;
}

bool SPlanDimension::InsertAt(int index, const LPoint2d& point) {
    // An index past the last point would put the new point behind the
    // total's text; it is refused like one below 1.
    if (index < 1 || index > GetSize() - 1) return false;
    m_Points.InsertAt(index, point);
    m_Texts.InsertAt(index, GetDefaultText());
    m_TextOffsets.InsertAt(index, DefaultTextOffset());
    m_Texts[index - 1] = GetDefaultText();
    m_TextOffsets[index - 1] = DefaultTextOffset();
    return true;
}

bool SPlanDimension::AddChainPoint(DWORD id, const GPoint2d& point) {
    const int index = static_cast<int>(id & kDimIndexMask) + 1;
    const GBase base = GetParentBase();
    LPoint2d p;
    p.GlobalTo(point, base, base.GetNearestID(point));
    if (!InsertAt(index, p)) return false;
    m_nFocusPointID = static_cast<DWORD>(index);
    return true;
}

SPlanDimension* SPlanDimension::CopyInParent() const {
    auto* copy = static_cast<SPlanDimension*>(GetRuntimeClass()->CreateObject());
    copy->Copy(this);
    copy->m_nObjectID = kPlanNoID;
    copy->m_pParent = m_pParent;  // the coordinates stay under the same base
    return copy;
}

void SPlanDimension::CopyPieceSettings(SPlanDimension& piece) const {
    piece.m_dTextHeight = m_dTextHeight;
    piece.m_dTotalOffset = m_dTotalOffset;
    piece.m_nFlags = m_nFlags & ~static_cast<DWORD>(kShowTotal);
}

bool SPlanDimension::AppendClipped(const SArray<BYTE>& inside, const GPoints2d& clipped, SPArray<SPlanObject>& out,
                                   const std::function<SPlanDimension*(int, int)>& makePiece) const {
    const int n = static_cast<int>(inside.GetSize());
    int count = 0;
    for (int i = 0; i < n; ++i) count += inside[i] ? 1 : 0;
    if (count == 0) return false;
    const GBase base = GetParentBase();
    if (count == n) {
        SPlanDimension* copy = CopyInParent();
        for (int i = 0; i < n; ++i) copy->m_Points[i].GlobalTo(clipped[i], base);
        out.Add(copy);
        return true;
    }
    const auto kept = [&](int i) { return inside[i] || (i > 0 && inside[i - 1]) || (i + 1 < n && inside[i + 1]); };
    for (int first = 0; first < n;) {
        if (!kept(first)) {
            ++first;
            continue;
        }
        int last = first;
        while (last + 1 < n && kept(last + 1)) ++last;
        SPlanDimension* piece = makePiece(first, last);
        for (int m = 0; m <= last - first; ++m) {
            piece->m_Points[m].GlobalTo(clipped[first + m], base);
            piece->m_Texts[m] = m_Texts[first + m];
            piece->m_TextOffsets[m] = m_TextOffsets[first + m];
        }
        out.Add(piece);
        first = last + 1;
    }
    return true;
}

bool SPlanDimension::RemoveAt(int index) {
    const int n = GetSize();
    if (n < 3) return false;
    if (index < 0 || index >= n) AfxThrowInvalidArgException();
    m_Points.RemoveAt(index);
    if (index == n - 1) {
        m_Texts.RemoveAt(index - 1);
        m_TextOffsets.RemoveAt(index - 1);
        return true;
    }
    m_Texts.RemoveAt(index);
    m_TextOffsets.RemoveAt(index);
    if (index > 0) {
        m_Texts[index - 1] = GetDefaultText();
        m_TextOffsets[index - 1] = DefaultTextOffset();
    }
    return true;
}

void SPlanDimension::Update() {
    SPlanObject::Update();
    const SDrawkit* doc = GetDrawkit();
    m_pDrawData->textStyle = doc ? doc->GetStyle(m_nStyleID) : nullptr;
    m_pDrawData->textHeight = m_dTextHeight;
    m_pDrawData->textWidth = m_dWidthFactor;
    m_pDrawData->pointRadius = 0.3;
}

COLORREF SPlanDimension::ChangedTextBrushColor(COLORREF text, COLORREF back) {
    text &= 0xFFFFFF;
    back &= 0xFFFFFF;
    COLORREF brush = 0x808080;
    COLORREF alternative = 0xC0C0C0;
    if (text == 0x808080) {
        brush = 0xC0C0C0;
        alternative = 0xFFFFFF;
    } else if (text == 0xC0C0C0) {
        alternative = 0xFFFFFF;
    }
    return brush == back ? alternative : brush;
}

void SPlanDimension::Draw(HDC dc, SPlanView& view, bool selected) {
    if (!m_pDrawData || view.IsPrinting() || selected) {
        SPlanObject::Draw(dc, view, selected);
        return;
    }
    const COLORREF color =
        ChangedTextBrushColor(view.GetColor(m_pDrawData->textColor, false), SPlanView::GetBackColor());
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
    const CString def = GetDefaultText();
    const int rects = static_cast<int>(m_pDrawData->textRects.GetSize());
    for (int i = 0; i < rects && i < m_Texts.GetSize(); ++i) {
        if (m_Texts[i] == def) continue;
        CPoint corners[5];
        const int count = view.GPtoSP(m_pDrawData->textRects[i], corners);
        Polygon(dc, corners, count);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    SPlanObject::Draw(dc, view, selected);
}

void SPlanDimension::DrawWithOpenGL(SPlanView& view, bool selected) { SPlanObject::DrawWithOpenGL(view, selected); }

void SPlanDimension::Serialize(CArchive& ar) {
    SerializeBase(ar);
    if (ar.IsStoring()) {
        const int n = GetSize();
        ar << int32_t(11) << m_dTextHeight << static_cast<int32_t>(m_nFlags) << m_dTotalOffset
           << static_cast<int32_t>(n);
        for (int i = 0; i < n; ++i) {
            m_Points[i].Serialize(ar, 0);
            ar << PlanTextToStore(m_Texts[i]);
            ar << m_TextOffsets[i].x << m_TextOffsets[i].y;
        }
        return;
    }
    int32_t version = 0;
    int32_t flags = 0;
    double height = 0.0;
    double totalOffset = 0.0;
    ar >> version >> height >> flags >> totalOffset;
    ULONGLONG n = 0;
    if (version >= 12) {
        n = ar.ReadCount();
    } else {
        int32_t count = 0;
        ar >> count;
        if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        n = static_cast<ULONGLONG>(count);
    }
    // Each entry holds at least a point and an offset (36 bytes), plus a
    // length byte for its text from version 11 on.
    ar.CheckCount(n, version >= 11 ? 37 : 36);
    LPoints2d points;
    GPoints2d offsets;
    SArray<CString> texts;
    points.SetSize(static_cast<INT_PTR>(n));
    offsets.SetSize(static_cast<INT_PTR>(n));
    texts.SetSize(static_cast<INT_PTR>(n));
    const CString def = GetDefaultText();
    if (version >= 11) {
        for (INT_PTR i = 0; i < static_cast<INT_PTR>(n); ++i) {
            points[i].Serialize(ar, 0);
            CStringA text;
            ar >> text;
            texts[i] = PlanTextFromStore(text);
            ar >> offsets[i].x >> offsets[i].y;
        }
    } else {
        for (INT_PTR i = 0; i < static_cast<INT_PTR>(n); ++i) points[i].Serialize(ar, 0);
        for (INT_PTR i = 0; i < static_cast<INT_PTR>(n); ++i) ar >> offsets[i].x >> offsets[i].y;
        for (INT_PTR i = 0; i < static_cast<INT_PTR>(n); ++i) texts[i] = def;
    }
    m_dTextHeight = height;
    m_nFlags = static_cast<DWORD>(flags);
    m_dTotalOffset = totalOffset;
    m_Points = points;
    m_TextOffsets = offsets;
    m_Texts.Copy(texts);
    m_nFocusPointID = 0;
}
