// The opening's placement on its host wall's plan line and the edge
// tracking that keeps its distance to an edge's fixed end while the wall
// moves a vertex.
#include <cmath>

#include "material/lists/list.h"
#include "material/opening/opening.h"
#include "material/wall/wall.h"

void SOpening::UpdateFrame() {
    const SWall* host = GetHost();
    if (!host) return;
    const GFrame2d frame = host->GetWallFrame();
    const kivOpeningList* row = GetOpeningData();
    if (!row) return;
    const SRect2d rect = row->GetRect();
    double x1 = rect.left, x2 = rect.right;
    if (IsTurnOver()) {
        const double a = x1;
        x1 = -x2;
        x2 = -a;
    }
    double s = 0.0;
    if (m_dwBasePointID == 0)
        s = -x1;
    else if (m_dwBasePointID == 2)
        s = -x2;

    const int edges = frame.GetLineSize();
    if (!m_bKeepIndex) {
        if (m_nSectionIndex < 0) {
            m_nSectionIndex = 0;
            return;
        }
        if (m_nSectionIndex >= edges) {
            m_nSectionIndex = edges - 1;
            return;
        }
    }
    if (m_nSectionIndex == static_cast<int>(kNone)) return;
    const int i = m_nSectionIndex;
    // A kept index that no longer names an edge has nothing to stand on.
    if (i < 0 || i >= edges) return;
    const double L = frame.GetLineLength(i);
    // A place kept from an end of the edge is worked out from what the
    // taking of the wall's handle recorded (the edge's length then and the
    // distance to its end), never from a place drawn since: a placement
    // while the handle is held, which may draw the opening to the wall's
    // thickness, leaves the place the drag ends at as it was. It is drawn
    // to the thickness the wall had then, so that a later change of the
    // wall's type leaves it where the drag put it.
    const double t = m_dwOrigin != kNone ? m_dKeptThickness : HostThickness();
    double d = m_dDistance;
    if (m_dwOrigin == kNone) d = m_dRatio * L;
    if (m_dwOrigin == 1) d = m_dEdgeLength - m_dDistanceToEnd;
    if (m_dwOrigin == 0) d = L - m_dDistanceToEnd;
    // A place tracked from an end of the edge is drawn to the wall's
    // thickness by whichever placement works it out: the one after the
    // wall's handle was taken, or one after undo or redo, whose copy keeps
    // the tracking but not the one-shot switch.
    const bool check = m_bCheckWallThickness || m_dwOrigin != kNone;

    if (!frame.IsCircle(i)) {
        if (check) {
            if (d < 0.0) d = -t;
            if (d > L + t) d = L + t;
        }
    } else {
        if (check) {
            if (d < -t) d = -t;
            if (d > L + t) d = L + t;
        }
        if (d >= 0.0 && d <= L && L > 0.0) {
            d = std::fmod(d, L);
            if (d < 0.0) d += L;
        }
    }
    // A place kept by its distance to an end of the edge while the wall
    // changed: the ratio becomes the one of the place shown (a placement
    // from the ratio alone, as after reading, finds the opening where it
    // stands), and the place the one the ratio gives, so that the next
    // placement changes neither. A ratio that already gives the place is
    // kept as it is; a turn keeps the ratio.
    if (m_dwOrigin != kNone && L > 0.0) {
        constexpr double kSamePlace = 1e-6;
        if (!m_bRotate && std::abs(m_dRatio * L - d) > kSamePlace) m_dRatio = d / L;
        if (std::abs(m_dRatio * L - d) <= kSamePlace) d = m_dRatio * L;
    }
    m_dDistance = d;

    if (row->TypeCode() == 0) {
        double before = 0.0;
        for (int k = 0; k < i; ++k) before += frame.GetLineLength(k);
        const double D = s + before + d;
        const GFrame2d part = frame.GetPartOfFrame(D + x1, D + x2);
        m_Frame = part;
        m_Center = frame.GetPosition(D);
    } else {
        const GPoint2d P = frame.GetPosition(i, d);
        GPoint2d u;
        if (!frame.IsCircle(i)) {
            const GVector2d v(frame.GetPoint(i), frame.GetPoint(frame.Next(i)));
            u = GPoint2d(v.x, v.y);
        } else {
            const GVector2d v = frame.GetTangent(i, P);
            u = GPoint2d(v.x, v.y);
        }
        m_Frame.RemoveAll();
        m_Frame.TFrame::Add(P + u * (s + x1));
        m_Frame.TFrame::Add(P + u * (s + x2));
        m_Center = P + u * s;
    }
    m_bRotate = false;
    m_bCheckWallThickness = false;
    m_bKeepIndex = false;
}

void SOpening::GetIndexPointSection(GPoint2d v) {
    if (m_dwParentID == kNone || m_nSectionIndex == static_cast<int>(kNone)) return;
    const SWall* host = GetHost();
    const kivOpeningList* row = GetOpeningData();
    if (!host || !host->GetWallData()) return;
    const GFrame2d frame = host->GetWallFrame();
    const int edges = frame.GetLineSize();
    const int n = frame.GetSize();
    if (edges == 0) return;
    const double t = HostThickness();
    const GPoint3d p3 = GetPoint(m_dwFixPointID);
    const GPoint2d p(p3.x, p3.y);
    int j = frame.HitLineWithThickness(p, t, m_nSectionIndex);
    if ((j < 0 || j >= edges) && row) {
        const SRect2d r = row->GetRect();
        j = frame.HitLineWithThickness(p, std::trunc(r.right - r.left + std::trunc(t)), m_nSectionIndex);
    }
    if (j >= 0 && j < edges && j != m_nSectionIndex) {
        m_nSectionIndex = j;
        const double L = frame.GetLineLength(j);
        m_dRatio = L > 0.0 ? frame.GetLengthToPt(j, p) / L : 0.0;
        m_dDistance = m_dRatio * L;
    }
    const int i = m_nSectionIndex;
    if (i < 0 || i >= edges) return;
    const bool atStart = frame.GetPoint(i) == v;
    const bool atEnd = frame.GetPoint((i + 1) % n) == v;
    m_dwOrigin = ((!atStart && atEnd) || frame.IsCircle(i)) ? 1u : 0u;
}

void SOpening::SetOriginPoint(int origin, int edge) {
    if (edge != m_nSectionIndex) return;
    m_dwOrigin = static_cast<DWORD>(origin);
    SetDistanceSection();
}

void SOpening::SetDistanceSection() {
    const SWall* host = GetHost();
    if (!host || m_dwOrigin == kNone) return;
    const GFrame2d frame = host->GetWallFrame();
    const int i = m_nSectionIndex;
    m_dEdgeLength = (frame.GetLineSize() > 0 && i >= 0 && i < frame.GetLineSize()) ? frame.GetLineLength(i) : 0.0;
    m_dDistanceToEnd = m_dEdgeLength - m_dDistance;
    m_dKeptThickness = HostThickness();
}
