// Drawing solids into a device context: face outlines, visible edges, the
// cut by the view plane, single lines and hit markers.
#include <cmath>
#include <vector>

#include "material/view/view.h"
#include "object/crossing.h"
#include "object/lines.h"
#include "object/solids.h"

namespace {

constexpr double kEps = 0.0001;

// Selects a handle for the lifetime of the guard and selects the previous
// object back afterwards; a null handle leaves the context alone.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    ~Selection() {
        if (old_) SelectObject(dc_, old_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A pen made here and deleted after it was selected back.
class OwnPen {
public:
    OwnPen(int style, COLORREF colour) : pen_(CreatePen(style, 1, colour)) {}
    ~OwnPen() { DeleteObject(pen_); }
    OwnPen(const OwnPen&) = delete;
    OwnPen& operator=(const OwnPen&) = delete;
    operator HPEN() const { return pen_; }

private:
    HPEN pen_;
};

bool SamePoint(const GPoint3d& a, const GPoint3d& b) {
    return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps && std::fabs(a.z - b.z) <= kEps;
}

// The device outline of a face: its rings (the outline and its holes,
// without the bridges between them), each closed with its first point.
class FaceRings {
public:
    void Project(const SView& view, const SFace& face, const GPoint3d* points) {
        face.GetLoops(loops_);
        pts_.clear();
        counts_.clear();
        for (INT_PTR r = 0; r < loops_.GetSize(); ++r) {
            const SArray<int>& ring = loops_[r];
            const int n = static_cast<int>(ring.GetSize());
            const size_t at = pts_.size();
            pts_.resize(at + static_cast<size_t>(n) + 1);
            view.GetPoints2d(pts_.data() + at, points, ring.GetData(), n);
            pts_.back() = pts_[at];
            counts_.push_back(n + 1);
        }
    }
    // One ring as one Polyline or Polygon, several as one PolyPolyline or
    // PolyPolygon (holes left unfilled).
    void Draw(HDC dc, bool fill) const {
        if (counts_.empty()) return;
        const int total = static_cast<int>(pts_.size());
        if (counts_.size() == 1) {
            if (fill)
                Polygon(dc, pts_.data(), total);
            else
                Polyline(dc, pts_.data(), total);
        } else if (fill) {
            PolyPolygon(dc, pts_.data(), counts_.data(), static_cast<int>(counts_.size()));
        } else {
            const std::vector<DWORD> counts(counts_.begin(), counts_.end());
            PolyPolyline(dc, pts_.data(), counts.data(), static_cast<DWORD>(counts.size()));
        }
    }

private:
    SArray<SArray<int>> loops_;
    std::vector<CPoint> pts_;
    std::vector<INT> counts_;
};

}  // namespace

// ---- faces ----------------------------------------------------------------------------------------------------------------

void SView::Draw(HDC dc, const SObject* solid, HPEN pen, HBRUSH brush) const {
    if (!solid) return;
    Selection penSel(dc, pen);
    Selection brushSel(dc, brush);
    const bool allFaces = IsVisibleAllFaces();
    const bool hatch = IsHatchingBottom() && brush;
    FaceRings rings;
    for (INT_PTR f = solid->m_faces.GetSize() - 1; f >= 0; --f) {
        const SFace& face = solid->m_faces[f];
        if (!(face.m_normal * m_vFront > kEps)) continue;
        if (!allFaces && face.m_contact != 0) continue;
        if (face.GetSize() == 0) continue;
        rings.Project(*this, face, solid->m_points.GetData());
        rings.Draw(dc, hatch && !face.IsCalculate() && face.m_type == kFaceBottom && face.m_contact == 0);
    }
}

void SView::Draw(CDC* dc, const SObject& solid, DWORD colour) const {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = CreateHatchBrush(HS_FDIAGONAL, colour);
    Draw(dc->GetSafeHdc(), &solid, pen, brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void SView::Draw(CDC* dc, const SObject& solid) const { Draw(dc, solid, PartsColor(solid.m_baseParts, false)); }

void SView::Draw(CDC* dc, const SObjects& solids) const {
    for (INT_PTR i = 0; i < solids.GetSize(); ++i) Draw(dc, *solids.GetAt(i));
}

void SView::Draw(CDC* dc, const SObjects& solids, DWORD floorID, int mode) const {
    for (int pass : {2, 1})
        for (INT_PTR i = 0; i < solids.GetSize(); ++i) {
            const SObject& s = *solids.GetAt(i);
            if (s.m_floorID != floorID || VisibleParts(mode, s.m_baseParts) != pass) continue;
            Draw(dc, s, PartsColor(s.m_baseParts, pass == 2));
        }
}

// ---- edges and sections ---------------------------------------------------------------------------------------------------

bool SView::DrawFaceEdges(HDC h, const SFace& face) const {
    bool cut = false;
    const SLines3d edges(face);
    for (INT_PTR i = 0; i < edges.GetSize(); ++i) {
        const SLine3d& l = edges[i];
        const double ds = GetFrontDistance(l.start);
        GPoint3d x;
        const bool crosses = GetCrossPoint(x, m_vFront, m_ptO, l) == 1;
        GPoint3d a, b;
        if (ds <= 0) {
            if (!crosses) continue;
            a = l.end;
            b = x;
            cut = true;
        } else if (crosses) {
            a = l.start;
            b = x;
            cut = true;
        } else {
            if (m_dVisible != 0 && ds >= m_dVisible && GetFrontDistance(l.end) >= m_dVisible) continue;
            a = l.start;
            b = l.end;
        }
        const CPoint p = GetPoint2d(a), q = GetPoint2d(b);
        MoveToEx(h, p.x, p.y, nullptr);
        LineTo(h, q.x, q.y);
    }
    return cut;
}

void SView::DrawFrame(HDC dc, const SObject* solid, HPEN sectionPen, HPEN markedPen, HPEN edgePen) const {
    if (!solid) return;
    SetBkMode(dc, TRANSPARENT);
    if (edgePen) {
        Selection sel(dc, edgePen);
        for (INT_PTR f = 0; f < solid->m_faces.GetSize(); ++f) {
            const SFace& face = solid->m_faces[f];
            if (face.m_contact == 0 && face.m_normal * m_vFront > kEps) DrawFaceEdges(dc, face);
        }
    }
    if (!sectionPen || !markedPen) return;
    HGDIOBJ old = GetCurrentObject(dc, OBJ_PEN);
    std::vector<CPoint> pts;
    std::vector<DWORD> counts;
    for (INT_PTR f = 0; f < solid->m_faces.GetSize(); ++f) {
        const SFace& face = solid->m_faces[f];
        const int c = face.m_contact;
        if (c != 0 && c <= solid->m_baseParts) continue;
        const SLines3d sec(m_vFront, m_ptO, face);
        const int k = static_cast<int>(sec.GetSize());
        if (k == 0) continue;
        pts.resize(2 * static_cast<size_t>(k));
        for (int i = 0; i < k; ++i) {
            pts[2 * i] = GetPoint2d(sec[i].start);
            pts[2 * i + 1] = GetPoint2d(sec[i].end);
        }
        counts.assign(k, 2);
        SelectObject(dc, c != 0 ? markedPen : sectionPen);
        PolyPolyline(dc, pts.data(), counts.data(), static_cast<DWORD>(k));
    }
    SelectObject(dc, old);
}

void SView::DrawFrame(CDC* dc, const SObject& solid) const {
    const COLORREF full = PartsColor(solid.m_baseParts, false);
    OwnPen section(PS_SOLID, full), marked(PS_DOT, full), edge(PS_SOLID, PartsColor(solid.m_baseParts, true));
    DrawFrame(dc->GetSafeHdc(), &solid, section, marked, edge);
}

void SView::DrawFrame(CDC* dc, const SObjects& solids) const { DrawFrameList(dc, solids, nullptr); }

void SView::DrawFrame(CDC* dc, const SObjects& solids, int mode) const { DrawFrameList(dc, solids, &mode); }

void SView::DrawFrameList(CDC* dc, const SObjects& solids, const int* mode) const {
    HDC h = dc->GetSafeHdc();
    SetBkMode(h, TRANSPARENT);
    CRect clip;
    GetClipBox(h, &clip);
    const INT_PTR n = solids.GetSize();
    std::vector<char> cut(static_cast<size_t>(n), 0);
    for (INT_PTR i = 0; i < n; ++i) {
        const SObject& s = *solids.GetAt(i);
        if (mode && VisibleParts(*mode, s.m_baseParts) == 0) continue;
        const SRect3d& b = s.m_bounds;
        long left = 0, top = 0, right = 0, bottom = 0;
        for (int k = 0; k < 8; ++k) {
            const CPoint q = GetPoint2d(GPoint3d(k & 1 ? b.x2 : b.x1, k & 2 ? b.y2 : b.y1, k & 4 ? b.z2 : b.z1));
            if (k == 0 || q.x < left) left = q.x;
            if (k == 0 || q.x > right) right = q.x;
            if (k == 0 || q.y < top) top = q.y;
            if (k == 0 || q.y > bottom) bottom = q.y;
        }
        if (!(left <= clip.right && right >= clip.left && top <= clip.bottom && bottom >= clip.top)) continue;
        OwnPen pen(PS_SOLID, PartsColor(s.m_baseParts, true));
        Selection sel(h, pen);
        for (INT_PTR f = 0; f < s.m_faces.GetSize(); ++f) {
            const SFace& face = s.m_faces[f];
            const bool facing = face.m_normal * m_vFront > kEps;
            const bool edges = mode ? (facing && face.m_contact == 0) : (facing && face.IsSubtract());
            if (edges) {
                if (DrawFaceEdges(h, face)) cut[i] = 1;
            } else if (!cut[i] && face.GetSize() > 0) {
                const bool first = GetFrontDistance(face.GetPoint(0)) > 0;
                for (INT_PTR v = 1; v < face.GetSize(); ++v)
                    if ((GetFrontDistance(face.GetPoint(static_cast<int>(v))) > 0) != first) {
                        cut[i] = 1;
                        break;
                    }
            }
        }
    }
    for (INT_PTR i = 0; i < n; ++i) {
        if (!cut[i]) continue;
        const SObject& s = *solids.GetAt(i);
        const COLORREF colour =
            PartsColor(s.m_baseParts, mode ? VisibleParts(*mode, s.m_baseParts) == 2 : false);
        OwnPen solidPen(PS_SOLID, colour), dotPen(PS_DOT, colour);
        HGDIOBJ old = GetCurrentObject(h, OBJ_PEN);
        for (INT_PTR f = 0; f < s.m_faces.GetSize(); ++f) {
            const SFace& face = s.m_faces[f];
            if (face.m_contact == 0)
                SelectObject(h, solidPen);
            else if (face.m_contact > s.m_baseParts)
                SelectObject(h, dotPen);
            else
                continue;
            const SLines3d sec(m_vFront, m_ptO, face);
            for (INT_PTR k = 0; k < sec.GetSize(); ++k) {
                const CPoint p = GetPoint2d(sec[k].start), q = GetPoint2d(sec[k].end);
                MoveToEx(h, p.x, p.y, nullptr);
                LineTo(h, q.x, q.y);
            }
        }
        SelectObject(h, old);
    }
}

// ---- lines and markers --------------------------------------------------------------------------------------------------------

void SView::DrawLines(HDC dc, const SLines3d& lines, HPEN pen) const {
    std::vector<CPoint> pts;
    std::vector<DWORD> counts;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const SLine3d& l = lines[i];
        if (i > 0 && SamePoint(l.start, lines[i - 1].end)) {
            pts.push_back(GetPoint2d(l.end));
            ++counts.back();
        } else {
            pts.push_back(GetPoint2d(l.start));
            pts.push_back(GetPoint2d(l.end));
            counts.push_back(2);
        }
    }
    if (counts.empty()) return;
    Selection sel(dc, pen);
    PolyPolyline(dc, pts.data(), counts.data(), static_cast<DWORD>(counts.size()));
}

void SView::DrawLine(CDC* dc, const GPoint3d& a, const GPoint3d& b) const {
    const CPoint p = GetPoint2d(a), q = GetPoint2d(b);
    dc->MoveTo(p.x, p.y);
    dc->LineTo(q.x, q.y);
}

void SView::DrawLine(CDC* dc, const GPoint3d& a, const GPoint3d& b, DWORD colour) const {
    OwnPen pen(PS_SOLID, colour);
    Selection sel(dc->GetSafeHdc(), pen);
    DrawLine(dc, a, b);
}

void SView::DrawHitPoint(CDC* dc, const GPoint3d& p, DWORD colour, bool fill, bool round) const {
    if (!dc) return;
    HDC h = dc->GetSafeHdc();
    const CPoint q = GetPoint2d(p);
    const int s = m_nHitSize;
    const RECT box{q.x - s, q.y - s, q.x + 1 + s, q.y + 1 + s};
    if (!round) {
        HBRUSH brush = CreateSolidBrush(colour);
        if (fill)
            FillRect(h, &box, brush);
        else
            FrameRect(h, &box, brush);
        DeleteObject(brush);
        return;
    }
    OwnPen pen(PS_SOLID, colour);
    Selection penSel(h, pen);
    if (fill) {
        HBRUSH brush = CreateSolidBrush(colour);
        {
            Selection brushSel(h, brush);
            Ellipse(h, box.left, box.top, box.right, box.bottom);
        }
        DeleteObject(brush);
        return;
    }
    const double r = s + 0.5;
    POINT ring[37];
    for (int k = 0; k <= 36; ++k) {
        const double t = k * 10.0 * M_PI / 180.0;
        ring[k].x = q.x + static_cast<LONG>(std::trunc(r * std::sin(t)));
        ring[k].y = q.y + static_cast<LONG>(std::trunc(-r * std::cos(t)));
    }
    Polyline(h, ring, 37);
}

void SView::DrawHitPoint(CDC* dc, const GPoint3d& p, bool fill, bool round) const {
    DrawHitPoint(dc, p, RGB(255, 255, 255), fill, round);
}

void SView::DrawHitPoint(const GPoint3d& p, DWORD colour, bool fill, bool round) const {
    CDC* dc = CreateClientDC();
    if (!dc) return;
    DrawHitPoint(dc, p, colour, fill, round);
    ReleaseClientDC(dc);
    delete dc;
}

void SView::DrawHitPoint(const GPoint3d& p, bool fill, bool round) const {
    DrawHitPoint(p, RGB(255, 255, 255), fill, round);
}
