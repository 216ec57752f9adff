// Recording and replaying the figures of a view in world coordinates.
#include "material/view/viewbuffer.h"

#include <algorithm>
#include <vector>

#include "material/view/view.h"

int SView::m_nBufferType = 1;

SViewBufferGDI::~SViewBufferGDI() {
    Clear();
    for (INT_PTR i = 0; i < m_pens.GetSize(); ++i) {
        DeleteObject(m_pens[i]->m_hPen);
        delete m_pens[i];
    }
    for (INT_PTR i = 0; i < m_brushes.GetSize(); ++i) {
        DeleteObject(m_brushes[i]->m_hBrush);
        delete m_brushes[i];
    }
}

void SViewBufferGDI::Clear() {
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) delete m_records[i];
    m_records.RemoveAll();
}

HPEN SViewBufferGDI::GetPen(int style, COLORREF color) {
    for (INT_PTR i = m_pens.GetSize() - 1; i >= 0; --i)
        if (m_pens[i]->m_nStyle == style && m_pens[i]->m_color == color) return m_pens[i]->m_hPen;
    auto* entry = new kivViewBufferGDIPen;
    entry->m_color = color;
    entry->m_nStyle = style;
    entry->m_hPen = CreatePen(style, 1, color);
    m_pens.Add(entry);
    return entry->m_hPen;
}

HBRUSH SViewBufferGDI::GetBrush(int hatchStyle, COLORREF color) {
    for (INT_PTR i = m_brushes.GetSize() - 1; i >= 0; --i)
        if (m_brushes[i]->m_nStyle == hatchStyle && m_brushes[i]->m_color == color) return m_brushes[i]->m_hBrush;
    auto* entry = new kivViewBufferGDIBrush;
    entry->m_color = color;
    entry->m_nStyle = hatchStyle;
    entry->m_hBrush = CreateHatchBrush(hatchStyle, color);
    m_brushes.Add(entry);
    return entry->m_hBrush;
}

// ---- buffer type and life ------------------------------------------------------------------------------------------

void SView::SetBufferType(int type) {
    if (type == m_nBufferType) return;
    {
        std::lock_guard<std::mutex> g(m_viewListLock);
        for (INT_PTR i = m_pViewList.GetSize() - 1; i >= 0; --i) m_pViewList[i]->SetBuffer(nullptr);
    }
    m_nBufferType = type;
}

void SView::InitializeBuffer() {
    if (m_nBufferType == 0 || m_nBufferType == 2)
        SetBuffer(nullptr);
    else if (m_nBufferType == 1 && !m_pBuffer)
        m_pBuffer = new SViewBufferGDI;
    if (!m_pBuffer) return;
    m_pBuffer->Clear();
    m_pBuffer->m_vFront = m_vFront;
    m_pBuffer->m_ptOrigin = m_ptO;
}

void SView::InitializeAllBuffer() {
    std::lock_guard<std::mutex> g(m_viewListLock);
    for (INT_PTR i = m_pViewList.GetSize() - 1; i >= 0; --i) m_pViewList[i]->InitializeBuffer();
}

bool SView::IsBufferValid() const {
    if (!m_pBuffer) return false;
    if (m_pBuffer->m_vFront != m_vFront) return false;
    const double along = m_pBuffer->m_vFront * (m_ptO - m_pBuffer->m_ptOrigin);
    if (along < -0.0001 || along > 0.0001) return false;
    return m_pBuffer->IsValid();
}

SViewBufferGDI* SView::RecordingBuffer() const {
    if (m_nBufferType != 1) return nullptr;
    // Recording needs a buffer; one is made when the caller has not.
    if (!m_pBuffer) const_cast<SView*>(this)->InitializeBuffer();
    return dynamic_cast<SViewBufferGDI*>(m_pBuffer);
}

// ---- recording -------------------------------------------------------------------------------------------------------

void SView::DrawBufferLines(HDC dc, const SLine3d* lines, int n, DWORD colour, int penStyle) const {
    if (n <= 0 || !lines) return;
    if (m_nBufferType == 1) {
        SViewBufferGDI* buffer = RecordingBuffer();
        if (!buffer) return;
        auto* r = new kivViewBufferGDI;
        r->m_hPen = buffer->GetPen(penStyle, colour);
        r->m_pPoints = new GPoint3d[2 * n];
        r->m_pCounts = new int[n + 1];
        for (int i = 0; i < n; ++i) {
            r->m_pPoints[2 * i] = lines[i].start;
            r->m_pPoints[2 * i + 1] = lines[i].end;
            r->m_pCounts[i] = 2;
        }
        r->m_pCounts[n] = 2 * n;
        r->m_nCount = n;
        buffer->Add(r);
        return;
    }
    if (m_nBufferType != 0 && m_nBufferType != 2) return;
    std::vector<GPoint3d> pts(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        pts[2 * i] = lines[i].start;
        pts[2 * i + 1] = lines[i].end;
    }
    std::vector<CPoint> dev(pts.size());
    GetPoints2d(dev.data(), pts.data(), 2 * n);
    std::vector<DWORD> counts(n, 2);
    HPEN pen = CreatePen(penStyle, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    PolyPolyline(dc, dev.data(), counts.data(), static_cast<DWORD>(n));
    SelectObject(dc, old);
    DeleteObject(pen);
}

void SView::DrawBufferFigure(HDC dc, const GPoint3d* pts, const int* index, const int* sizes, int rings,
                             DWORD colour, int style, bool fill) const {
    if (rings <= 0 || !pts) return;
    // The rings in world points, each closed with its first point again.
    std::vector<GPoint3d> world;
    std::vector<INT> counts;
    for (int r = 0, at = 0; r < rings; at += sizes[r], ++r) {
        if (sizes[r] <= 0) continue;
        const size_t first = world.size();
        for (int i = at; i < at + sizes[r]; ++i) world.push_back(pts[index ? index[i] : i]);
        world.push_back(world[first]);
        counts.push_back(sizes[r] + 1);
    }
    if (counts.empty()) return;
    const int total = static_cast<int>(world.size());
    const int parts = static_cast<int>(counts.size());
    if (m_nBufferType == 1) {
        SViewBufferGDI* buffer = RecordingBuffer();
        if (!buffer) return;
        auto* r = new kivViewBufferGDI;
        r->m_hPen = buffer->GetPen(fill ? PS_SOLID : style, colour);
        if (fill) r->m_hBrush = buffer->GetBrush(style, colour);
        r->m_pPoints = new GPoint3d[total];
        std::copy(world.begin(), world.end(), r->m_pPoints);
        if (parts == 1) {
            r->m_nCount = total;
        } else {
            r->m_pCounts = new int[parts + 1];
            std::copy(counts.begin(), counts.end(), r->m_pCounts);
            r->m_pCounts[parts] = total;
            r->m_nCount = parts;
        }
        buffer->Add(r);
        return;
    }
    if (m_nBufferType != 0 && m_nBufferType != 2) return;
    std::vector<CPoint> dev(world.size());
    GetPoints2d(dev.data(), world.data(), total);
    HPEN pen = CreatePen(fill ? PS_SOLID : style, 1, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    if (fill) {
        HBRUSH brush = CreateHatchBrush(style, colour);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        if (parts == 1)
            Polygon(dc, dev.data(), total);
        else
            PolyPolygon(dc, dev.data(), counts.data(), parts);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    } else if (parts == 1) {
        Polyline(dc, dev.data(), total);
    } else {
        const std::vector<DWORD> lineCounts(counts.begin(), counts.end());
        PolyPolyline(dc, dev.data(), lineCounts.data(), static_cast<DWORD>(parts));
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void SView::DrawBufferFigure(HDC dc, const GPoint3d* pts, const int* index, int n, DWORD colour, int style,
                             bool fill) const {
    DrawBufferFigure(dc, pts, index, &n, 1, colour, style, fill);
}

void SView::DrawBufferFace(HDC dc, const SObject& solid, const SFace& face, DWORD colour, int style,
                           bool fill) const {
    SArray<SArray<int>> loops;
    face.GetLoops(loops);
    std::vector<int> index, sizes;
    for (INT_PTR r = 0; r < loops.GetSize(); ++r) {
        index.insert(index.end(), loops[r].GetData(), loops[r].GetData() + loops[r].GetSize());
        sizes.push_back(static_cast<int>(loops[r].GetSize()));
    }
    DrawBufferFigure(dc, solid.m_points.GetData(), index.data(), sizes.data(), static_cast<int>(sizes.size()),
                     colour, style, fill);
}

void SView::DrawBufferPolygon(HDC dc, const GPoint3d* pts, int n, DWORD colour, int hatchStyle) const {
    DrawBufferFigure(dc, pts, nullptr, n, colour, hatchStyle, true);
}

void SView::DrawBufferPolygon(HDC dc, const GPoint3d* pts, const int* index, int n, DWORD colour,
                              int hatchStyle) const {
    DrawBufferFigure(dc, pts, index, n, colour, hatchStyle, true);
}

void SView::DrawBufferPolyline(HDC dc, const GPoint3d* pts, int n, DWORD colour, int penStyle) const {
    DrawBufferFigure(dc, pts, nullptr, n, colour, penStyle, false);
}

void SView::DrawBufferPolyline(HDC dc, const GPoint3d* pts, const int* index, int n, DWORD colour,
                               int penStyle) const {
    DrawBufferFigure(dc, pts, index, n, colour, penStyle, false);
}

// ---- replay ------------------------------------------------------------------------------------------------------------

void SView::DrawBuffer(HDC dc, CRect* /*rect*/) const {
    if (m_nBufferType != 1) return;
    const auto* buffer = dynamic_cast<const SViewBufferGDI*>(m_pBuffer);
    if (!buffer) return;
    HGDIOBJ oldPen = GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ oldBrush = GetCurrentObject(dc, OBJ_BRUSH);
    HPEN lastPen = nullptr;
    HBRUSH lastBrush = nullptr;
    std::vector<CPoint> dev;
    std::vector<DWORD> counts;
    for (INT_PTR i = 0; i < buffer->m_records.GetSize(); ++i) {
        const kivViewBufferGDI& r = *buffer->m_records[i];
        if (r.m_hPen != lastPen) {
            SelectObject(dc, r.m_hPen);
            lastPen = r.m_hPen;
        }
        if (r.m_hBrush && r.m_hBrush != lastBrush) {
            SelectObject(dc, r.m_hBrush);
            lastBrush = r.m_hBrush;
        }
        const int total = r.GetPointCount();
        if (static_cast<int>(dev.size()) < total) dev.resize(total);
        GetPoints2d(dev.data(), r.m_pPoints, total);
        if (r.m_pCounts) {
            if (r.m_hBrush) {
                PolyPolygon(dc, dev.data(), r.m_pCounts, r.m_nCount);
            } else {
                counts.assign(r.m_pCounts, r.m_pCounts + r.m_nCount);
                PolyPolyline(dc, dev.data(), counts.data(), static_cast<DWORD>(r.m_nCount));
            }
        } else if (r.m_hBrush) {
            Polygon(dc, dev.data(), total);
        } else {
            Polyline(dc, dev.data(), total);
        }
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}
