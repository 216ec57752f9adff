// The drawing buffer of a view: figures recorded in world coordinates and
// replayed while the view plane has not moved along its normal. This is the
// common base; the buffer kinds derive from it.
#pragma once

#include "morv/containers.h"
#include "object/point.h"
#include "object/vector.h"
#include "platform/gfx/gdi.h"

class SViewBuffer {
public:
    SViewBuffer() = default;
    virtual ~SViewBuffer() = default;
    SViewBuffer(const SViewBuffer&) = delete;
    SViewBuffer& operator=(const SViewBuffer&) = delete;

    // True while the buffer holds something to replay.
    virtual bool IsValid() const { return true; }
    // Drops the recorded figures.
    virtual void Clear() {}

    GPoint3d m_ptOrigin;  // the view's origin when the buffer was last initialised
    GVector3d m_vFront;   // the view's front vector then; (0, 0, 1) by default
};

// One recorded figure: world points with the pen and brush to draw them.
struct kivViewBufferGDI {
    HPEN m_hPen = nullptr;      // from the pen cache; never null
    HBRUSH m_hBrush = nullptr;  // null for lines and outlines
    GPoint3d* m_pPoints = nullptr;
    // Null for a single figure; else a point count per part followed by the
    // total number of points.
    int* m_pCounts = nullptr;
    int m_nCount = 0;  // points of a single figure, parts of a set

    kivViewBufferGDI() = default;
    kivViewBufferGDI(const kivViewBufferGDI&) = delete;
    kivViewBufferGDI& operator=(const kivViewBufferGDI&) = delete;
    ~kivViewBufferGDI() {
        delete[] m_pPoints;
        delete[] m_pCounts;
    }
    // The number of points held.
    int GetPointCount() const { return m_pCounts ? m_pCounts[m_nCount] : m_nCount; }
};

struct kivViewBufferGDIPen {
    COLORREF m_color = 0;
    int m_nStyle = 0;
    HPEN m_hPen = nullptr;
};

struct kivViewBufferGDIBrush {
    COLORREF m_color = 0;
    int m_nStyle = 0;
    HBRUSH m_hBrush = nullptr;
};

// Figures recorded for replay through a device context, with the pens and
// brushes they use shared for the buffer's lifetime.
class SViewBufferGDI : public SViewBuffer {
public:
    SViewBufferGDI() = default;
    ~SViewBufferGDI() override;

    // At least one figure recorded.
    bool IsValid() const override { return m_records.GetSize() > 0; }
    // Drops the figures; the pen and brush caches stay.
    void Clear() override;

    // The cached pen (width 1) or hatch brush of a style and colour, made on
    // first request.
    HPEN GetPen(int style, COLORREF color);
    HBRUSH GetBrush(int hatchStyle, COLORREF color);

    // Takes ownership of a figure.
    void Add(kivViewBufferGDI* record) { m_records.Add(record); }

    SArray<kivViewBufferGDI*> m_records;
    SArray<kivViewBufferGDIPen*> m_pens;
    SArray<kivViewBufferGDIBrush*> m_brushes;
};
