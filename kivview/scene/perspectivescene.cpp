#include "kivview/scene/perspectivescene.h"

#include <algorithm>
#include <cmath>

#include "kivview/buffer/buildingbuffer.h"
#include "kivview/document/projectdoc.h"
#include "kivview/scene/scenesink.h"
#include "object/solid.h"
#include "object/solids.h"

namespace {

constexpr double kMetres = 0.001;
constexpr COLORREF kNoColor = 0xFFFFFFFFu;

void SendVertex(SSceneSink& sink, const GPoint3d& p) { sink.Vertex(p.x * kMetres, p.y * kMetres, p.z * kMetres); }

}  // namespace

SSceneOptions::SSceneOptions() : crBack(SFaceColoring::PartsColor(0)) {
    std::copy(DefaultKindColors(), DefaultKindColors() + kivcolor::kKindsLegend, aKindColors);
}

SPerspectiveScene::SPerspectiveScene() : m_view(GPoint2d(0, 0), GPoint3d(0, 0, 0), 1.0, 0.0, -90.0) {
    std::fill(m_aPartState, m_aPartState + kParts, 2);
    SetOptions(SSceneOptions());
}

void SPerspectiveScene::SetOptions(const SSceneOptions& options) {
    m_options = options;
    m_nDisplayMode = options.nViewType;
    m_nColorMode = options.nColorType;
    m_dwFlags = kAllFaces;
    if (options.bCenterLine) m_dwFlags |= kGridLines;
    if (options.bGroundLine) m_dwFlags |= kGroundPlane;
    if (options.bPerspective) m_dwFlags |= kPerspective;
}

void SPerspectiveScene::SaveLastSettings(SSceneOptions& options) const {
    if (!options.bUseLastSettings) return;
    options.nViewType = m_nDisplayMode;
    options.nColorType = m_nColorMode;
    options.bCenterLine = (m_dwFlags & kGridLines) != 0;
    options.bGroundLine = (m_dwFlags & kGroundPlane) != 0;
    options.bPerspective = (m_dwFlags & kPerspective) != 0;
}

int SPerspectiveScene::GetBufferCount() const { return m_pDocument ? m_pDocument->GetBufferCount() : 0; }

const SBuildingBuffer* SPerspectiveScene::GetBufferAt(int index) const {
    return m_pDocument ? m_pDocument->GetBufferAt(index) : nullptr;
}

bool SPerspectiveScene::IsSpanVisible(DWORD building, DWORD span) const {
    return !m_pDocument || m_pDocument->IsSpanVisible(building, span);
}

SColorLegends SPerspectiveScene::Legends() const {
    SColorLegends l;
    if (!m_pDocument) return l;
    l.parts = m_pDocument->m_abPartsLegend;
    l.kinds = m_pDocument->m_abKindsLegend;
    l.cast = m_pDocument->m_abCastLegend;
    l.spanCount = static_cast<int>(std::min(m_pDocument->m_aSpanColors.GetSize(), m_pDocument->m_abSpansLegend.GetSize()));
    l.spans = m_pDocument->m_abSpansLegend.GetData();
    l.spanColors = m_pDocument->m_aSpanColors.GetData();
    return l;
}

GPoint3d SPerspectiveScene::GetEyePoint() const {
    return SceneEyePoint(m_view, IsPerspective(), m_bWalking, m_dViewDistance, m_dScreenMillimetresPerPixel);
}

// ---- display lists ----------------------------------------------------------------------------

void SPerspectiveScene::CompileLists(SSceneSink& sink, bool toBitmap) const {
    const int count = GetBufferCount();
    auto eachBuffer = [&](auto&& f) {
        for (int b = count - 1; b >= 0; --b)
            if (const SBuildingBuffer* buffer = GetBufferAt(b)) f(*buffer);
    };
    auto group = [&](const SBuildingBuffer& buffer, int g, int state) {
        DrawObjects(sink, &buffer, buffer.m_apGroups[g], buffer.m_aPolygons[g], toBitmap, g, state);
    };

    // Bodies: shown parts writing depth, then translucent parts over them.
    sink.BeginList(kListBodies);
    sink.DepthMask(true);
    eachBuffer([&](const SBuildingBuffer& b) { group(b, SBuildingBuffer::kBodies, 2); });
    sink.DepthMask(false);
    eachBuffer([&](const SBuildingBuffer& b) { group(b, SBuildingBuffer::kBodies, 1); });
    sink.EndList();

    const struct {
        int list;
        int first, last;
    } earth[] = {
        {kListExcavation, SBuildingBuffer::kExcavation, SBuildingBuffer::kExcavation},
        {kListBackFill, SBuildingBuffer::kBackFill, SBuildingBuffer::kBackFill},
        {kListHeapFill, SBuildingBuffer::kHeapFill, SBuildingBuffer::kHeapFill},
        {kListSubBase, SBuildingBuffer::kLevelingConcrete, SBuildingBuffer::kRubble},
    };
    for (const auto& e : earth) {
        sink.BeginList(e.list);
        sink.DepthMask(true);
        eachBuffer([&](const SBuildingBuffer& b) {
            for (int g = e.first; g <= e.last; ++g) group(b, g, 2);
        });
        sink.EndList();
    }

    // Grid lines at ground level.
    sink.BeginList(kListGrid);
    sink.DepthMask(true);
    sink.ColorMaterial(true);
    sink.Color(toBitmap ? 0x000000 : kivcolor::kWhite);
    eachBuffer([&](const SBuildingBuffer& b) {
        if (!b.m_apGroups[SBuildingBuffer::kBodies]) return;
        for (INT_PTR i = 0; i < b.m_aGridLines.GetSize(); ++i) {
            const GPoints2d& line = b.m_aGridLines[i];
            sink.Begin(SSceneSink::kLineStrip);
            for (INT_PTR k = 0; k < line.GetSize(); ++k) sink.Vertex(line[k].x * kMetres, line[k].y * kMetres, 0.0);
            sink.End();
        }
    });
    sink.EndList();

    // The ground plane over the grids. Buildings without grid lines add
    // nothing (an empty rectangle would stretch the plane to the origin).
    sink.BeginList(kListGround);
    sink.DepthMask(false);
    bool any = false;
    SRect2d ground;
    eachBuffer([&](const SBuildingBuffer& b) {
        if (!b.m_apGroups[SBuildingBuffer::kBodies] || b.m_rcGrid.IsRectEmpty()) return;
        if (any)
            ground |= b.m_rcGrid;
        else
            ground = b.m_rcGrid;
        any = true;
    });
    sink.ColorMaterial(false);
    sink.MaterialSetup(0.5f, 0.5f, 0.5f, 0.5f);
    if (any) {
        sink.Begin(SSceneSink::kPolygon);
        sink.Normal(0.0, 0.0, 1.0);
        sink.Vertex(ground.left * kMetres, ground.top * kMetres, 0.0);
        sink.Vertex(ground.right * kMetres, ground.top * kMetres, 0.0);
        sink.Vertex(ground.right * kMetres, ground.bottom * kMetres, 0.0);
        sink.Vertex(ground.left * kMetres, ground.bottom * kMetres, 0.0);
        sink.End();
    }
    sink.EndList();
}

void SPerspectiveScene::DrawObjects(SSceneSink& sink, const SBuildingBuffer* buffer, const SObjects* solids,
                                    const SPolygonSet& set, bool toBitmap, int group, int state) const {
    if (!buffer || !solids) return;
    const bool faces = IsFacesDrawn();
    const bool bodies = group == SBuildingBuffer::kBodies;
    const float alpha = bodies && state == 1 ? 0.5f : 1.0f;
    const DWORD building = buffer->m_dwBuildingID;
    const int solidCount = std::min(static_cast<int>(solids->GetSize()), set.GetSolidCount());

    // Which solids and faces are drawn, the same for faces and edges.
    auto solidShown = [&](const SObject* s) {
        if (!s || buffer->IsFloorHidden(s->m_floorID)) return false;
        if (!bodies) return true;
        return (s->m_parts < kParts ? m_aPartState[s->m_parts] : 2) == state && IsSpanVisible(building, s->m_spanID);
    };
    auto faceShown = [&](const SFace& f, const SFacePolygons& p) {
        if (f.m_contact != 0 && !(m_dwFlags & kAllFaces)) return false;
        return p.polygons.GetSize() > 0;
    };
    auto faceCount = [&](int i, const SObject* s) {
        return std::min(static_cast<int>(s->m_faces.GetSize()), set.GetFaceCount(i));
    };

    if (faces) {
        sink.ColorMaterial(false);
        sink.MaterialSetup(1.0f, 1.0f, 1.0f, alpha);
    } else {
        // In wire frame the faces hide what lies behind them.
        sink.ColorMaterial(true);
        sink.Color(toBitmap ? kivcolor::kWhite : m_options.crBack & 0xFFFFFF);
    }

    SFaceColoring coloring(m_nColorMode, m_bColorNoFormwork, m_options.aKindColors, Legends());
    const bool smooth = m_options.bSmoothFace;
    COLORREF sent = kNoColor;
    for (int i = solidCount - 1; i >= 0; --i) {
        const SObject* s = (*solids)[i];
        if (!solidShown(s)) continue;
        int span = -1;
        if (faces && bodies && m_nColorMode == 4 && m_pDocument) {
            int k = 0;
            if (m_pDocument->FindSpan(k, building, s->m_spanID)) span = k;
        }
        for (int j = faceCount(i, s) - 1; j >= 0; --j) {
            const SFace& f = s->m_faces[j];
            const SFacePolygons& p = set.GetFace(i, j);
            if (!faceShown(f, p)) continue;
            if (faces) {
                const COLORREF c = bodies ? coloring.BodyColor(s->m_baseParts, f, span) : SFaceColoring::GroupColor(group);
                if (c != sent) {
                    sink.MaterialColor(c, alpha);
                    sent = c;
                }
            }
            const bool vertexNormals = smooth && p.IsSmooth();
            for (INT_PTR k = 0; k < p.polygons.GetSize(); ++k) {
                const GPoints3d& polygon = p.polygons[k];
                sink.Begin(SSceneSink::kPolygon);
                if (vertexNormals && size_t(k) < p.normals.size() &&
                    p.normals[size_t(k)].size() >= size_t(polygon.GetSize())) {
                    for (INT_PTR v = 0; v < polygon.GetSize(); ++v) {
                        const GVector3d& n = p.normals[size_t(k)][size_t(v)];
                        sink.Normal(n.x, n.y, n.z);
                        SendVertex(sink, polygon[v]);
                    }
                } else {
                    sink.Normal(f.m_normal.x, f.m_normal.y, f.m_normal.z);
                    for (INT_PTR v = 0; v < polygon.GetSize(); ++v) SendVertex(sink, polygon[v]);
                }
                sink.End();
            }
        }
    }

    if (!IsEdgesDrawn()) return;
    const COLORREF line = toBitmap ? 0x000000 : m_options.crLine & 0xFFFFFF;
    sink.ColorMaterial(true);
    sink.Color(line);
    sink.Normal(0.0, 0.0, 1.0);
    sent = line;
    const bool byMode = bodies && m_nDisplayMode == kWireFrame && m_nColorMode >= 1 && m_nColorMode <= 4;
    for (int i = solidCount - 1; i >= 0; --i) {
        const SObject* s = (*solids)[i];
        if (!solidShown(s)) continue;
        COLORREF c = line;
        if (byMode)
            c = m_nColorMode == 4 ? (m_pDocument ? m_pDocument->GetSpanColor(building, s->m_spanID) & 0xFFFFFF : line)
                                  : SFaceColoring::PartsColor(s->m_baseParts);
        for (int j = faceCount(i, s) - 1; j >= 0; --j) {
            const SFacePolygons& p = set.GetFace(i, j);
            if (!faceShown(s->m_faces[j], p)) continue;
            if (c != sent) {
                sink.Color(c);
                sent = c;
            }
            sink.Begin(SSceneSink::kLines);
            for (INT_PTR k = 0; k < p.loop.GetSize(); ++k) {
                SendVertex(sink, p.loop[k].start);
                SendVertex(sink, p.loop[k].end);
            }
            sink.End();
        }
    }
}

// ---- frame --------------------------------------------------------------------------------------

SFramePlan SPerspectiveScene::PlanFrame(double width, double height, double heightHiMetric, bool toBitmap) const {
    SFramePlan plan;
    const GPoint3d eye = GetEyePoint();
    plan.modelView = SceneModelView(m_view, GPoint3d(eye.x * kMetres, eye.y * kMetres, eye.z * kMetres));
    plan.projection =
        SceneProjection(m_view, IsPerspective(), width, height, heightHiMetric, m_dViewDistance, m_bWalking);
    plan.clearColor = toBitmap ? kivcolor::kWhite : m_options.crBack & 0xFFFFFF;
    const bool faces = IsFacesDrawn();
    plan.lighting = faces;
    const GVector3d& front = m_view.GetFront();
    plan.light0[0] = front.x;
    plan.light0[1] = front.y;
    plan.light0[2] = front.z;
    plan.light0[3] = 0.0;
    plan.fog = faces && (m_dwFlags & kPerspective) && (m_dwFlags & kFog);
    plan.fogEnd = m_options.nFogDepth * (m_bWalking ? 10.0 : m_dViewDistance * 0.5);
    plan.polygonOffset = IsEdgesDrawn();
    plan.lineWidth = toBitmap ? 2.0 : 1.0;
    plan.gridLineWidth = toBitmap ? 3.0 : 1.5;
    plan.lineSmooth = m_options.bAntiAlias;
    plan.smoothShade = m_options.bSmoothFace;
    if (m_dwFlags & kSubBase) plan.lists.push_back(kListSubBase);
    if (m_dwFlags & kExcavation) plan.lists.push_back(kListExcavation);
    if (m_dwFlags & kBackFill) plan.lists.push_back(kListBackFill);
    if (m_dwFlags & kHeapFill) plan.lists.push_back(kListHeapFill);
    if (faces && (m_dwFlags & kGroundPlane)) plan.lists.push_back(kListGround);
    plan.lists.push_back(kListBodies);
    if (m_dwFlags & kGridLines) plan.lists.push_back(kListGrid);
    return plan;
}

// ---- ray cast -----------------------------------------------------------------------------------

namespace {

// b - a, c - a and dir . ((p - a) x (b - a)): not negative on the inner side
// of edge a -> b of a face seen against its normal.
double EdgeSide(const GVector3d& dir, const GPoint3d& a, const GPoint3d& b, const GPoint3d& p) {
    const double ex = b.x - a.x, ey = b.y - a.y, ez = b.z - a.z;
    const double wx = p.x - a.x, wy = p.y - a.y, wz = p.z - a.z;
    return dir.x * (wy * ez - wz * ey) + dir.y * (wz * ex - wx * ez) + dir.z * (wx * ey - wy * ex);
}

// Whether p lies in the fan triangle (first, b, c), whichever way the
// triangle turns: the fan of a concave face or of a face with holes (whose
// bridges and holes run the other way) has triangles of both turns, and the
// parity over all of them decides. A point on a diagonal of the fan
// (c -> first, shared with the next triangle) belongs to the next triangle
// only, so that it is not counted twice and taken for outside. A triangle
// of no area holds nothing.
bool InTriangle(const GVector3d& dir, const GPoint3d& first, const GPoint3d& b, const GPoint3d& c,
                const GPoint3d& p, bool lastOfFan) {
    const double turn = EdgeSide(dir, first, b, c);
    if (turn == 0.0) return false;
    const double s = turn > 0.0 ? 1.0 : -1.0;
    if (s * EdgeSide(dir, first, b, p) < 0.0 || s * EdgeSide(dir, b, c, p) < 0.0) return false;
    const double closing = s * EdgeSide(dir, c, first, p);
    return lastOfFan ? closing >= 0.0 : closing > 0.0;
}

double Dot(const GVector3d& v, const GPoint3d& p) { return v.x * p.x + v.y * p.y + v.z * p.z; }

}  // namespace

bool CastRayOnSolid(const SObject& solid, const GVector3d& dir, const GPoint3d& start, const GVector3d& u,
                    const GVector3d& v, double& distance, GPoint3d& hit) {
    const SRect3d& box = solid.m_bounds;
    const GPoint3d c = box.CenterPoint() - start;
    const double w = box.Width(), h = box.Height(), d = box.Depth();
    const double hu = (std::fabs(w * u.x) + std::fabs(h * u.y) + std::fabs(d * u.z)) / 2.0;
    const double hv = (std::fabs(w * v.x) + std::fabs(h * v.y) + std::fabs(d * v.z)) / 2.0;
    if (std::fabs(Dot(u, c)) > hu || std::fabs(Dot(v, c)) > hv) return false;

    bool found = false;
    const INT_PTR npoints = solid.m_points.GetSize();
    for (INT_PTR f = 0; f < solid.m_faces.GetSize(); ++f) {
        const SFace& face = solid.m_faces[f];
        const INT_PTR n = face.GetSize();
        if (n <= 2) continue;
        const double along = face.m_normal * dir;
        if (along <= 1e-4) continue;
        bool valid = true;
        for (INT_PTR k = 0; k < n && valid; ++k) valid = face[k] >= 0 && face[k] < npoints;
        if (!valid) continue;
        const GPoint3d& last = solid.m_points[face[n - 1]];
        const double t = Dot(face.m_normal, last - start) / along;
        if (t <= 0.0) continue;
        const GPoint3d x(start.x + dir.x * t, start.y + dir.y * t, start.z + dir.z * t);
        const GPoint3d& first = solid.m_points[face[0]];
        int inside = 0;
        for (INT_PTR k = 2; k < n; ++k)
            if (InTriangle(dir, first, solid.m_points[face[k - 1]], solid.m_points[face[k]], x, k == n - 1)) ++inside;
        if ((inside & 1) == 0) continue;
        if (distance < 0.0 || t < distance) {
            distance = t;
            hit = x;
            found = true;
        }
    }
    return found;
}

bool SPerspectiveScene::CastRay(const GVector3d& dir, const GPoint3d& start, int& building, int& solid, GPoint3d& hit,
                                bool skipFoundations) const {
    GVector3d u(1.0, 0.0, 0.0), v(0.0, 1.0, 0.0);
    if (std::fabs(dir.x) > 1e-4 || std::fabs(dir.y) > 1e-4) {
        u = GVector3d(dir, GVector3d(0.0, 0.0, 1.0));
        v = GVector3d(u, dir);
    }
    double distance = -1.0;
    for (int b = GetBufferCount() - 1; b >= 0; --b) {
        const SBuildingBuffer* buffer = GetBufferAt(b);
        if (!buffer) continue;
        const SObjects* bodies = buffer->m_apGroups[SBuildingBuffer::kBodies];
        if (!bodies) continue;
        for (int i = 0; i < static_cast<int>(bodies->GetSize()); ++i) {
            const SObject* s = (*bodies)[i];
            if (!s) continue;
            if (skipFoundations && s->m_baseParts == 2) continue;
            if (buffer->IsFloorHidden(s->m_floorID)) continue;
            if (!IsSpanVisible(buffer->m_dwBuildingID, s->m_spanID)) continue;
            if (CastRayOnSolid(*s, dir, start, u, v, distance, hit)) {
                building = b;
                solid = i;
            }
        }
    }
    return distance >= 0.0;
}
