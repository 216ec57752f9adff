#include "material/lists/opening.h"

#include <cmath>

IMPLEMENT_DYNAMIC(kivOpeningList, CObject)
IMPLEMENT_DYNAMIC(SOpeningList, CObject)

namespace {
constexpr double kTol = 1e-4;
}

kivOpeningList::kivOpeningList(DWORD id, const CStringW& name, int type) : m_dwID(id), m_strName(name), m_nType(type) {
    Setup();
}

kivOpeningList::kivOpeningList(const kivOpeningList& o)
    : CObject(), m_dwID(o.m_dwID), m_strName(o.m_strName), m_nType(o.m_nType), m_Shape(o.m_Shape), m_Rect(o.m_Rect) {}

kivOpeningList& kivOpeningList::operator=(const kivOpeningList& o) {
    if (this == &o) return *this;
    m_dwID = o.m_dwID;
    m_strName = o.m_strName;
    m_nType = o.m_nType;
    m_Shape = o.m_Shape;
    m_Rect = o.m_Rect;
    return *this;
}

CStringW kivOpeningList::GetTypeName(int code) {
    switch (code) {
        case 0: return u"A";
        case 1: return u"B";
        case 2:
        case kFree: return u"Z";
        default: return CStringW();
    }
}

void kivOpeningList::Setup() {
    if (m_nType == 2) m_nType = kFree;
    Update();
    const double x1 = m_Rect.left, y1 = m_Rect.top, x2 = m_Rect.right, y2 = m_Rect.bottom;
    if (m_nType == 0) {
        m_Shape.RemoveAll();
        for (const GPoint2d& p : {GPoint2d(x1, y1), GPoint2d(x2, y1), GPoint2d(x2, y2), GPoint2d(x1, y2)})
            m_Shape.TFrame::Add(p);
    } else if (m_nType == 1) {
        m_Shape.RemoveAll();
        // An ellipse needs a size: without one the outline stays empty.
        if (std::fabs(Width()) <= kTol || std::fabs(Height()) <= kTol) return;
        const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
        m_Shape.TFrame::Add(GPoint2d(x1, cy));
        m_Shape.TFrame::Add(GPoint2d(x2, cy));
        m_Shape.InsertCircle(0, GPoint2d(cx, y1), 1.0);
        m_Shape.InsertCircle(1, GPoint2d(cx, y2), 1.0);
        m_Shape.SetRatio(0, Width() / Height());
        m_Shape.SetRatio(1, Width() / Height());
    } else if (m_nType == kFree) {
        if (m_Shape.GetSize() > 0) m_Shape.SetRect(m_Rect);
    }
}

bool kivOpeningList::SetRect(const SRect2d& r) {
    if (!(r.left <= -kTol && r.right >= kTol && r.Height() >= kTol)) return false;
    if (m_nType == kFree && (std::fabs(r.Width()) <= kTol || std::fabs(r.Height()) <= kTol)) return false;
    m_Rect = r;
    Setup();
    return true;
}

bool kivOpeningList::SetWidth(double w) {
    if (!(w > 0.0) || (m_nType == kFree && std::fabs(w) <= kTol)) return false;
    const double cx = (m_Rect.left + m_Rect.right) / 2.0;
    m_Rect.left = cx - w / 2.0;
    m_Rect.right = cx + w / 2.0;
    Setup();
    return true;
}

bool kivOpeningList::SetHeight(double h) {
    if (!(h > 0.0) || (m_nType == kFree && std::fabs(h) <= kTol)) return false;
    m_Rect.top = m_Rect.bottom - h;
    Setup();
    return true;
}

bool kivOpeningList::SetBottom(double b) {
    const GPoint2d d(0.0, -b - m_Rect.bottom);
    m_Rect += d;
    m_Shape += d;
    return true;
}

bool kivOpeningList::SetType(int t) {
    if (t == 2 && !(std::fabs(Width()) > kTol && std::fabs(Height()) > kTol)) return false;
    m_nType = t;
    Setup();
    return true;
}

bool kivOpeningList::SetShape(const GFrame2d& f) {
    m_Shape = f;
    m_Shape.GetRect(m_Rect);
    m_nType = kFree;
    Update();
    return true;
}

bool kivOpeningList::CopyData(const kivOpeningList& src) {
    m_nType = src.m_nType;
    m_Shape = src.m_Shape;
    m_Rect = src.m_Rect;
    Update();
    return true;
}

void kivOpeningList::Serialize(CArchive& ar, int /*version*/) {
    kivlists::SerializeIDName(ar, m_dwID, m_strName);
    if (ar.IsStoring()) {
        ar << m_nType;
        m_Shape.Serialize(ar, 0);
        ar << m_Rect.left << m_Rect.top << m_Rect.right << m_Rect.bottom;
    } else {
        ar >> m_nType;
        m_Shape.Serialize(ar, 0);
        ar >> m_Rect.left >> m_Rect.top >> m_Rect.right >> m_Rect.bottom;
    }
}

void kivOpeningList::SerializeOld(CArchive& ar) {
    DWORD version = 0;
    ar >> version >> m_dwID;
    kivlists::LoadText(ar, m_strName);
    ar >> m_nType;
    m_Shape.SerializeOld(ar, version >= 11 ? 1 : 0);
    ar >> m_Rect.left >> m_Rect.top >> m_Rect.right >> m_Rect.bottom;
}

DWORD SOpeningList::Add(const CStringW& name, int type) {
    return AddRow(name, [type](DWORD id, const CStringW& n) { return new kivOpeningList(id, n, type); });
}
