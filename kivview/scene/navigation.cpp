#include "kivview/scene/navigation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "kivview/buffer/buildingbuffer.h"
#include "kivview/document/projectdoc.h"
#include "object/solid.h"
#include "object/solids.h"

namespace {

// The flag a flag command toggles, and what it asks of the view.
struct SFlagCommand {
    UINT id;
    DWORD flag;
    EViewEffect effect;
};

constexpr SFlagCommand kFlagCommands[] = {
    {ID_VIEW_ALL_FACES, SPerspectiveScene::kAllFaces, EViewEffect::kRebuild},
    {ID_VIEW_GRID_LINES, SPerspectiveScene::kGridLines, EViewEffect::kRepaint},
    {ID_VIEW_GROUND_LINE, SPerspectiveScene::kGroundPlane, EViewEffect::kRepaint},
    {ID_VIEW_PERSPECTIVE, SPerspectiveScene::kPerspective, EViewEffect::kRepaint},
    {ID_VIEW_FOG, SPerspectiveScene::kFog, EViewEffect::kRepaint},
    {ID_FILTER_SUB_BASE, SPerspectiveScene::kSubBase, EViewEffect::kRefreshAttributes},
    {ID_FILTER_EXCAVATION, SPerspectiveScene::kExcavation, EViewEffect::kRefreshAttributes},
    {ID_FILTER_BACK_FILL, SPerspectiveScene::kBackFill, EViewEffect::kRefreshAttributes},
    {ID_FILTER_HEAP_FILL, SPerspectiveScene::kHeapFill, EViewEffect::kRefreshAttributes},
};

const SFlagCommand* FindFlagCommand(UINT id) {
    for (const SFlagCommand& c : kFlagCommands)
        if (c.id == id) return &c;
    return nullptr;
}

int DisplayModeOf(UINT id) {
    switch (id) {
    case ID_VIEW_WIREFRAME: return SPerspectiveScene::kWireFrame;
    case ID_VIEW_POLYGON: return SPerspectiveScene::kPolygons;
    case ID_VIEW_WIRE_POLYGON: return SPerspectiveScene::kWireAndPolygons;
    default: return 0;
    }
}

int ColorModeOf(UINT id) {
    switch (id) {
    case ID_COLOR_PARTS: return 1;
    case ID_COLOR_FINISH: return 2;
    case ID_COLOR_FORMWORK: return 3;
    case ID_COLOR_SPAN: return 4;
    default: return 0;
    }
}

// The check of a range of part states: that of their common state, or
// indeterminate when they differ.
bool CommonState(const SPerspectiveScene& scene, int first, int last, int& state) {
    state = scene.m_aPartState[first];
    for (int k = first + 1; k <= last; ++k)
        if (scene.m_aPartState[k] != state) return false;
    return true;
}

}  // namespace

int NextPartState(int state) { return state == 2 ? 1 : state == 1 ? 0 : 2; }
int NextOtherPartsState(int state) { return state == 2 ? 0 : state == 0 ? 1 : 2; }
int PartStateCheck(int state) { return state == 2 ? 1 : state == 1 ? 2 : 0; }

EViewEffect ExecuteViewCommand(SPerspectiveScene& scene, UINT id) {
    if (const int mode = DisplayModeOf(id)) {
        if (scene.m_nDisplayMode == mode) return EViewEffect::kNone;
        scene.m_nDisplayMode = mode;
        return EViewEffect::kRebuild;
    }
    if (const int mode = ColorModeOf(id)) {
        scene.m_nColorMode = scene.m_nColorMode == mode ? 0 : mode;
        return EViewEffect::kRebuild;
    }
    if (id == ID_COLOR_NO_FORMWORK) {
        scene.m_bColorNoFormwork = !scene.m_bColorNoFormwork;
        return EViewEffect::kRebuild;
    }
    if (const SFlagCommand* c = FindFlagCommand(id)) {
        scene.m_dwFlags ^= c->flag;
        return c->effect;
    }
    if (id >= ID_PARTS_FIRST && id <= ID_PARTS_LAST) {
        int& state = scene.m_aPartState[id - ID_PARTS_FIRST];
        state = NextPartState(state);
        return EViewEffect::kRefreshAttributes;
    }
    if (id == ID_PARTS_ALL) {
        std::fill(scene.m_aPartState, scene.m_aPartState + SPerspectiveScene::kParts,
                  NextPartState(scene.m_aPartState[0]));
        return EViewEffect::kRefreshAttributes;
    }
    if (id == ID_PARTS_OTHERS) {
        std::fill(scene.m_aPartState + 10, scene.m_aPartState + SPerspectiveScene::kParts,
                  NextOtherPartsState(scene.m_aPartState[10]));
        return EViewEffect::kRefreshAttributes;
    }
    if (id == ID_ZOOM_IN || id == ID_ZOOM_OUT) {
        const double k = std::sqrt(2.0);
        scene.m_view.SetSize(id == ID_ZOOM_IN ? scene.m_view.GetSize() * k : scene.m_view.GetSize() / k);
        return EViewEffect::kRepaint;
    }
    if (id == ID_ZOOM_ALL) return EViewEffect::kFitAll;
    return EViewEffect::kNone;
}

SCommandState GetViewCommandState(const SPerspectiveScene& scene, UINT id, bool walking) {
    SCommandState st;
    if (const int mode = DisplayModeOf(id)) {
        st.check = scene.m_nDisplayMode == mode;
    } else if (const int mode = ColorModeOf(id)) {
        st.check = scene.m_nColorMode == mode;
    } else if (id == ID_COLOR_NO_FORMWORK) {
        st.check = scene.m_bColorNoFormwork;
    } else if (const SFlagCommand* c = FindFlagCommand(id)) {
        st.check = (scene.m_dwFlags & c->flag) != 0;
        if (id == ID_VIEW_PERSPECTIVE) st.enabled = !walking;
    } else if (id >= ID_PARTS_FIRST && id <= ID_PARTS_LAST) {
        st.check = PartStateCheck(scene.m_aPartState[id - ID_PARTS_FIRST]);
    } else if (id == ID_PARTS_ALL) {
        int state = 0;
        st.check = CommonState(scene, 0, SPerspectiveScene::kParts - 1, state) ? PartStateCheck(state) : 2;
    } else if (id == ID_PARTS_OTHERS) {
        int state = 0;
        st.check = CommonState(scene, 10, SPerspectiveScene::kParts - 1, state) ? (state == 2 ? 1 : 0) : 2;
    } else if (id == ID_NAV_SELECT || id == ID_CUT || id == ID_SECTION_VIEW) {
        st.enabled = false;
    }
    return st;
}

double WheelScaleFactor(int delta) { return std::max(1.0 + delta * 0.1 / 120.0, 0.1); }

double WheelViewDistance(double distance, int delta) {
    return std::clamp(std::max(1.0 + delta * 0.05 / 120.0, 0.1) * distance, 100.0, 1000.0);
}

void ApplyWheel(SPerspectiveScene& scene, int delta, bool ctrl, bool walking) {
    if (ctrl || walking)
        scene.m_dViewDistance = WheelViewDistance(scene.m_dViewDistance, delta);
    else
        scene.m_view.SetSize(scene.m_view.GetSize() * WheelScaleFactor(delta));
}

bool BodiesBounds(const SPerspectiveScene& scene, SRect3d& box) {
    bool any = false;
    for (int b = 0; b < scene.GetBufferCount(); ++b) {
        const SBuildingBuffer* buffer = scene.GetBufferAt(b);
        if (!buffer || !buffer->m_apGroups[SBuildingBuffer::kBodies]) continue;
        const SObjects& bodies = *buffer->m_apGroups[SBuildingBuffer::kBodies];
        for (int k = 0; k < int(bodies.GetSize()); ++k) {
            const SObject* solid = bodies[k];
            if (!solid || solid->m_points.GetSize() == 0) continue;
            const SRect3d& r = solid->m_bounds;
            const double lo[3] = {std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::min(r.z1, r.z2)};
            const double hi[3] = {std::max(r.x1, r.x2), std::max(r.y1, r.y2), std::max(r.z1, r.z2)};
            if (!any) {
                box = SRect3d(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
                any = true;
                continue;
            }
            box.x1 = std::min(box.x1, lo[0]);
            box.y1 = std::min(box.y1, lo[1]);
            box.z1 = std::min(box.z1, lo[2]);
            box.x2 = std::max(box.x2, hi[0]);
            box.y2 = std::max(box.y2, hi[1]);
            box.z2 = std::max(box.z2, hi[2]);
        }
    }
    return any;
}

bool FitAll(SPerspectiveScene& scene, CProjectDoc& doc, int width, int height) {
    SRect3d box;
    if (!BodiesBounds(scene, box)) return false;
    const double d = std::max({box.Width(), box.Height(), box.Depth()});
    doc.m_ptOrigin = box.CenterPoint();
    // A single point fits nothing: the scale is kept.
    if (d <= 0.0 || std::min(width, height) <= 0) return true;
    doc.m_dBaseScale = std::min(width, height) / d;
    scene.m_view.SetSize(doc.m_dBaseScale * 0.8);
    return true;
}

void ZoomToArea(SPerspectiveScene& scene, GPoint3d& origin, const CRect& rect, int width, int height) {
    SView& camera = scene.m_view;
    const GPoint2d c((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
    const GPoint3d p = camera.GetPoint3d(c) + (scene.GetEyePoint() - camera.GetPointO());
    int building = -1, solid = -1;
    GPoint3d hit;
    origin = scene.CastRay(camera.GetFront(), p, building, solid, hit, false) ? hit : GPoint3d();
    camera.SetPointO(origin);
    // An empty rectangle keeps the scale.
    if (rect.Width() > 0 && rect.Height() > 0)
        camera.SetSize(camera.GetSize() *
                       std::min(double(width) / rect.Width(), double(height) / rect.Height()));
}

void SViewDrag::Begin(int kind, const CPoint& pt, const SView& camera, const GPoint3d& origin) {
    m_nKind = kind;
    m_bPending = true;
    m_ptStart = m_ptLast = pt;
    m_ptStartOrigin = origin;
    m_startX = camera.GetX();
    m_startY = camera.GetY();
    m_startZ = camera.GetZ();
}

bool SViewDrag::Move(const CPoint& pt, SView& camera, GPoint3d& origin) {
    if (m_nKind == kNone) return false;
    if (m_bPending) {
        if (std::abs(pt.x - m_ptStart.x) < kClickZone && std::abs(pt.y - m_ptStart.y) < kClickZone) return false;
        m_bPending = false;
    }
    bool repaint = false;
    if (m_nKind == kMove) {
        const GPoint3d last = camera.GetPoint3d(GPoint2d(m_ptLast.x, m_ptLast.y));
        const GPoint3d now = camera.GetPoint3d(GPoint2d(pt.x, pt.y));
        origin += last - now;
        camera.SetPointO(origin);
        repaint = true;
    } else if (m_nKind == kRotate) {
        camera.SetXYZ(camera.GetX() + (pt.x - m_ptLast.x) * 0.5, camera.GetY() - (pt.y - m_ptLast.y) * 0.5,
                      camera.GetZ());
        repaint = true;
    }
    m_ptLast = pt;
    return repaint;
}

SViewDrag::SEnd SViewDrag::End() {
    SEnd end;
    end.dragged = m_nKind != kNone && !m_bPending;
    if (m_nKind == kMove || m_nKind == kRotate) {
        end.refreshRepaint = end.dragged;
        end.refreshAttributes = !end.dragged;
    } else if (m_nKind == kRectangle) {
        end.contextMenu = true;
    }
    m_nKind = kNone;
    m_bPending = false;
    return end;
}

int SViewDrag::Cancel(SView& camera, GPoint3d& origin) {
    const int kind = m_nKind;
    if (kind == kMove) {
        origin = m_ptStartOrigin;
        camera.SetPointO(origin);
    } else if (kind == kRotate) {
        camera.SetXYZ(m_startX, m_startY, m_startZ);
    }
    m_nKind = kNone;
    m_bPending = false;
    return kind;
}

CRect SViewDrag::GetRect() const {
    return CRect(std::min(m_ptStart.x, m_ptLast.x), std::min(m_ptStart.y, m_ptLast.y),
                 std::max(m_ptStart.x, m_ptLast.x), std::max(m_ptStart.y, m_ptLast.y));
}

std::vector<CPoint> FocusRectPixels(const CRect& rect) {
    std::vector<CPoint> pixels;
    if (rect.IsRectEmpty()) return pixels;
    const LONG l = rect.left, t = rect.top, r = rect.right - 1, b = rect.bottom - 1;
    // Clockwise from the top left corner; a side of one pixel's width is
    // walked once.
    std::vector<CPoint> edge;
    for (LONG x = l; x <= r; ++x) edge.emplace_back(x, t);
    for (LONG y = t + 1; y <= b; ++y) edge.emplace_back(r, y);
    if (b > t)
        for (LONG x = r - 1; x >= l; --x) edge.emplace_back(x, b);
    if (r > l)
        for (LONG y = b - 1; y > t; --y) edge.emplace_back(l, y);
    for (size_t i = 0; i < edge.size(); i += 2) pixels.push_back(edge[i]);
    return pixels;
}

CStringW SpanFilterText(const CProjectDoc& doc) {
    const int n = int(doc.m_aSpans.GetSize());
    int shown = 0, last = -1;
    for (int i = 0; i < n; ++i)
        if (doc.m_aSpans[i].m_bVisible) ++shown, last = i;
    if (shown == 0) return CStringW();
    if (shown == 1) return doc.m_aSpans[last].m_strName;
    return CStringW(shown == n ? kAllSpans : kSeveralSpans);
}

bool SelectSpanFilter(CProjectDoc& doc, int item) {
    const int n = int(doc.m_aSpans.GetSize());
    if (item < 0 || item > n) return false;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const bool visible = item == n || i == item;
        changed |= doc.m_aSpans[i].m_bVisible != visible;
        doc.m_aSpans[i].m_bVisible = visible;
    }
    return changed;
}

bool IsViewCommand(UINT id) {
    static const UINT kCommands[] = {
        ID_VIEW_WIREFRAME, ID_VIEW_WIRE_POLYGON, ID_VIEW_POLYGON,      ID_COLOR_PARTS,       ID_COLOR_FINISH,
        ID_COLOR_FORMWORK, ID_COLOR_SPAN,        ID_COLOR_NO_FORMWORK, ID_VIEW_ALL_FACES,    ID_VIEW_GRID_LINES,
        ID_VIEW_GROUND_LINE, ID_VIEW_PERSPECTIVE, ID_VIEW_FOG,         ID_FILTER_SUB_BASE,   ID_FILTER_EXCAVATION,
        ID_FILTER_BACK_FILL, ID_FILTER_HEAP_FILL, ID_PARTS_ALL,        ID_PARTS_OTHERS,      ID_NAV_ROTATE,
        ID_NAV_MOVE,       ID_NAV_WALK_THROUGH,   ID_NAV_SELECT,       ID_ZOOM_IN,           ID_ZOOM_OUT,
        ID_ZOOM_ALL,       ID_ZOOM_AREA,          ID_CUT,              ID_SECTION_VIEW,      ID_EXPORT_IMAGE,
        ID_FILE_PRINT,     ID_FILE_PRINT_PREVIEW};
    if (id >= ID_PARTS_FIRST && id <= ID_PARTS_LAST) return true;
    for (UINT c : kCommands)
        if (c == id) return true;
    return false;
}

const char16_t* ViewCommandText(UINT id) {
    static constexpr struct {
        UINT id;
        const char16_t* text;
    } kTexts[] = {
        {ID_VIEW_WIREFRAME, u"ワイヤーフレーム"},
        {ID_VIEW_POLYGON, u"ポリゴン"},
        {ID_VIEW_WIRE_POLYGON, u"ワイヤーフレーム/ポリゴン"},
        {ID_COLOR_PARTS, u"部材別"},
        {ID_COLOR_FINISH, u"仕上別"},
        {ID_COLOR_FORMWORK, u"型枠有無別"},
        {ID_COLOR_SPAN, u"スパン別"},
        {ID_COLOR_NO_FORMWORK, u"型枠なし面を色分け"},
        {ID_VIEW_ALL_FACES, u"すべて表示"},
        {ID_VIEW_GRID_LINES, u"通り芯"},
        {ID_VIEW_GROUND_LINE, u"GLライン"},
        {ID_VIEW_PERSPECTIVE, u"パース表示"},
        {ID_VIEW_FOG, u"霧を出す"},
        {ID_PARTS_ALL, u"全部位"},
        {ID_PARTS_OTHERS, u"その他の部位"},
        {ID_NAV_ROTATE, u"回転"},
        {ID_NAV_MOVE, u"移動"},
        {ID_NAV_WALK_THROUGH, u"ウォークスルー"},
        {ID_NAV_SELECT, u"選択"},
        {ID_ZOOM_IN, u"拡大"},
        {ID_ZOOM_OUT, u"縮小"},
        {ID_ZOOM_ALL, u"全体表示"},
        {ID_ZOOM_AREA, u"拡大表示"},
        {ID_CUT, u"切り取り"},
        {ID_SECTION_VIEW, u"断面表示"},
    };
    for (const auto& t : kTexts)
        if (t.id == id) return t.text;
    return nullptr;
}

const char16_t* ViewCommandKey(UINT id) {
    switch (id) {
    case ID_ZOOM_IN: return u"+";
    case ID_ZOOM_OUT: return u"-";
    case ID_ZOOM_ALL: return u"Home";
    default: return nullptr;
    }
}

SViewMenu ViewContextMenu(bool dragged) {
    static constexpr UINT kClick[] = {
        ID_NAV_ROTATE,     ID_NAV_MOVE,     ID_NAV_WALK_THROUGH, ID_NAV_SELECT,  0,
        ID_ZOOM_IN,        ID_ZOOM_OUT,     ID_ZOOM_ALL,         0,
        ID_VIEW_WIREFRAME, ID_VIEW_POLYGON, ID_VIEW_WIRE_POLYGON, 0,
        ID_COLOR_PARTS,    ID_COLOR_FINISH, ID_COLOR_FORMWORK,   ID_COLOR_SPAN,  0,
        ID_VIEW_PERSPECTIVE, ID_VIEW_FOG,   ID_SECTION_VIEW,
    };
    static constexpr UINT kDrag[] = {ID_ZOOM_AREA, ID_CUT};
    if (dragged) return {kDragMenuTitle, kDrag, int(std::size(kDrag))};
    return {kClickMenuTitle, kClick, int(std::size(kClick))};
}
