// The layout's drawing and its current and older stored forms.
#include "jobbook/planning/layout.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/storedcount.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace {
constexpr ULONGLONG kCastBytes = 4 * 3 + 8 * 2 + 4 * 3 + (32 + 2) * 3 + 2;
constexpr ULONGLONG kOldCastBytes = 4 * 4 + 8 * 2 + 4 * 3 + (32 + 4) * 3 + 4;

int Round(double x) { return x >= -1e-8 ? static_cast<int>(x + 0.50000001) : static_cast<int>(x - 0.49999999); }

void DrawLowered(CDC* dc, const SView& view, const SLines3d& lines, const GVector3d& n, double d) {
    const GPoint3d off = n * d;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) view.DrawLine(dc, lines[i].start - off, lines[i].end - off);
}

void ExchangeHead(CArchive& ar, int& number, DWORD& shapeID) {
    if (ar.IsStoring())
        ar << number << shapeID;
    else
        ar >> number >> shapeID;
}
}  // namespace

// ---------------------------------------------------------------- drawing

void SModuleLayout::DrawObject(CDC* dc, const SView& view, SModuleLayout*) {
    for (INT_PTR i = 0; i < m_casts.GetSize(); ++i) m_casts[i].DrawObject(dc, view);
    const SModuleLayoutInfo* rule = FindLayoutInfo();
    if (!rule) return;
    if (rule->IsSeparatorUsed()) m_separators.DrawObject(dc, view);
    if (rule->IsJoistUsed() && !rule->IsFrameCrosspieceUsed()) {
        dc->SelectObject(SModule::GetModuleLine(rule->GetJoistRange().type));
        DrawLowered(dc, view, m_joists, normal, GetPlywoodHeight());
    }
    if (rule->IsSleeperUsed()) {
        double d = GetJoistHeight() + GetPlywoodHeight();
        dc->SelectObject(SModule::GetModuleLine(rule->GetSleeperRange().type));
        DrawLowered(dc, view, m_sleepers, normal, d);
        if (m_upperSleepers.GetSize()) {
            d += GetSleeperHeight();
            DrawLowered(dc, view, m_upperSleepers, normal, d);
        }
    }
    if (rule->IsSupportUsed() || rule->IsListSupportUsed()) {
        dc->SelectObject(SModule::GetModuleLine(SModule::Support));
        dc->SelectObject(GetStockObject(NULL_BRUSH));
        const double s = view.GetSize();
        const GVector3d& f = view.GetFront();
        const int rx = Round(100 * s), ry = Round(100 * s * f.z);
        for (INT_PTR i = 0; i < m_supports.GetSize(); ++i) {
            const CPoint p = view.GetPoint2d(m_supports[i].start);
            const CPoint q = view.GetPoint2d(m_supports[i].end);
            dc->Ellipse(p.x - rx, p.y - ry, p.x + rx, p.y + ry);
            dc->Ellipse(q.x - rx, q.y - ry, q.x + rx, q.y + ry);
            dc->MoveTo(p);
            dc->LineTo(q);
        }
    }
    if (rule->IsBeamUsed() && m_beams.GetSize()) {
        dc->SelectObject(SModule::GetModuleLine(SModule::Beam));
        DrawLowered(dc, view, m_beams, normal, GetJoistHeight());
    }
    CPen links(PS_DOT, 1, RGB(128, 128, 128));
    for (INT_PTR i = 0; i < m_casts.GetSize(); ++i) {
        for (Cast* linked : {m_casts[i].GetUpperCast(), m_casts[i].GetLowerCast()})
            if (linked) view.DrawLines(dc->GetSafeHdc(), *linked, links);
    }
    dc->SelectObject(GetStockObject(DC_PEN));
    dc->SelectObject(GetStockObject(DC_BRUSH));
}

// ---------------------------------------------------------------- storage

void SModuleLayout::Serialize(CArchive& ar, int version) {
    ExchangeHead(ar, m_nNumber, m_dwShapeID);
    if (ar.IsStoring()) {
        ar << m_nFloorType << m_nPlace << m_nClassify << m_dHeight << m_dWidth << m_nReserved[0] << m_nReserved[1]
           << m_nReserved[2];
    } else {
        ar >> m_nFloorType >> m_nPlace >> m_nClassify >> m_dHeight >> m_dWidth >> m_nReserved[0] >> m_nReserved[1] >>
            m_nReserved[2];
    }
    m_ptOrigin.Serialize(ar, 0);
    m_vCast.Serialize(ar);
    m_vJoist.Serialize(ar);
    for (SRect2d& r : m_rcReserved) {
        if (ar.IsStoring())
            ar << r.left << r.top << r.right << r.bottom;
        else
            ar >> r.left >> r.top >> r.right >> r.bottom;
    }
    SLines3d::Serialize(ar, 0);
    m_separators.Serialize(ar, version);
    for (SLines3d* lines : {&m_joists, &m_sleepers, &m_upperSleepers, &m_supports, &m_beams}) lines->Serialize(ar, 0);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_casts.GetSize()));
        for (INT_PTR i = 0; i < m_casts.GetSize(); ++i) m_casts[i].Serialize(ar, version);
    } else {
        const ULONGLONG n = planning::ReadStoredCount(ar, false, kCastBytes);
        m_casts.RemoveAll();
        m_casts.SetSize(static_cast<INT_PTR>(n));
        for (INT_PTR i = 0; i < m_casts.GetSize(); ++i) {
            m_casts[i].layout = this;
            m_casts[i].Serialize(ar, version);
        }
    }
    m_modules.Serialize(ar, version);
}

void SModuleLayout::SerializeOld(CArchive& ar) {
    int version = 13;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version;
    ExchangeHead(ar, m_nNumber, m_dwShapeID);
    if (!ar.IsStoring() && version < 12) ExchangeHead(ar, m_nNumber, m_dwShapeID);
    if (ar.IsStoring()) {
        ar << m_nFloorType << m_nPlace << m_nClassify << m_dHeight << m_dWidth << m_nReserved[0] << m_nReserved[1]
           << m_nReserved[2];
    } else {
        ar >> m_nFloorType >> m_nPlace >> m_nClassify >> m_dHeight >> m_dWidth >> m_nReserved[0] >> m_nReserved[1] >>
            m_nReserved[2];
    }
    m_ptOrigin.Serialize(ar, 0);
    m_vCast.Serialize(ar);
    m_vJoist.Serialize(ar);
    for (SRect2d& r : m_rcReserved) {
        if (ar.IsStoring())
            ar << r.left << r.top << r.right << r.bottom;
        else
            ar >> r.left >> r.top >> r.right >> r.bottom;
    }
    if (version >= 11) {
        SLines3d::SerializeOld(ar);
        m_separators.Serialize(ar, version);
        for (SLines3d* lines : {&m_joists, &m_sleepers, &m_upperSleepers, &m_supports}) lines->SerializeOld(ar);
        if (version >= 13) m_beams.SerializeOld(ar);
        if (ar.IsStoring()) {
            ar << static_cast<int>(m_casts.GetSize());
            for (INT_PTR i = 0; i < m_casts.GetSize(); ++i) m_casts[i].SerializeOld(ar);
        } else {
            const ULONGLONG n = planning::ReadStoredCount(ar, true, kOldCastBytes);
            m_casts.RemoveAll();
            m_casts.SetSize(static_cast<INT_PTR>(n));
            for (INT_PTR i = 0; i < m_casts.GetSize(); ++i) {
                m_casts[i].layout = this;
                m_casts[i].SerializeOld(ar);
            }
        }
    }
    m_modules.SerializeOld(ar);
}
