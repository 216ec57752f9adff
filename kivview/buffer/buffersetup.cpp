#include "kivview/buffer/buffersetup.h"

#include <vector>

#include "kivview/buffer/setupprogress.h"
#include "material/element/materials.h"
#include "material/grid/coreline.h"
#include "material/grid/curvecoreline.h"
#include "object/solid.h"

namespace kivview {

namespace {
constexpr int kExcavationCode = 25;
}  // namespace

bool IsGroupFace(int group, const SFace& face)
{
    switch (group) {
    case SBuildingBuffer::kExcavation:
        return face.m_type != kFaceLid && face.m_contact == 0;
    case SBuildingBuffer::kBackFill:
        return (face.m_type == kFaceLid || face.m_contact != 0) && face.m_contact != kExcavationCode;
    default:
        return true;
    }
}

int CountFaceCorners(const SObjects* group)
{
    if (!group)
        return 0;
    int n = 0;
    for (int i = 0; i < static_cast<int>(group->GetSize()); ++i)
        if (const SObject* solid = (*group)[i])
            for (int j = 0; j < static_cast<int>(solid->m_faces.GetSize()); ++j)
                n += static_cast<int>(solid->m_faces[j].GetSize());
    return n;
}

void MakeVertexNormals(const SObject& solid, const SFace& face, SFacePolygons& out)
{
    out.normals.clear();
    const GVector3d& n = face.m_normal;
    for (int p = 0; p < static_cast<int>(out.polygons.GetSize()); ++p) {
        const GPoints3d& ring = out.polygons[p];
        std::vector<GVector3d> normals;
        normals.reserve(size_t(ring.GetSize()));
        for (int v = 0; v < static_cast<int>(ring.GetSize()); ++v) {
            double x = n.x, y = n.y, z = n.z;
            const int index = solid.m_points.Find(ring[v]);
            if (index != 0x7fffffff) {
                for (int f = 0; f < static_cast<int>(solid.m_faces.GetSize()); ++f) {
                    const SFace& other = solid.m_faces[f];
                    if (&other == &face || other.m_form != face.m_form || other.m_normal * n <= 0.8 ||
                        other.Find(index) == 0x7fffffff)
                        continue;
                    x += other.m_normal.x;
                    y += other.m_normal.y;
                    z += other.m_normal.z;
                }
            }
            normals.push_back(GVector3d(x, y, z));
        }
        out.normals.push_back(std::move(normals));
    }
}

int MakeGroupPolygons(SObjects* group, int groupIndex, SPolygonSet& set, ISetupProgress* progress, int position,
                      const RandomSource& random)
{
    if (!group)
        return position;
    const int solids = static_cast<int>(group->GetSize());
    std::vector<int> faceCounts(size_t(solids), 0);
    for (int i = 0; i < solids; ++i)
        if (const SObject* solid = (*group)[i])
            faceCounts[size_t(i)] = static_cast<int>(solid->m_faces.GetSize());
    set.Allocate(faceCounts);
    for (int i = solids - 1; i >= 0; --i) {
        SObject* solid = (*group)[i];
        if (!solid)
            continue;
        for (int j = static_cast<int>(solid->m_faces.GetSize()) - 1; j >= 0; --j) {
            const SFace& face = solid->m_faces[j];
            if (!IsGroupFace(groupIndex, face))
                continue;
            SFacePolygons& out = set.GetFace(i, j);
            out.loop = SLines3d(face);
            if (out.loop.GetSize() <= 2)
                continue;
            SLines3d work = out.loop;
            SArray<int> next;
            LinkSegments(work, next);
            position = SplitIntoConvex(work, next, out.polygons, progress, position, random);
            if (face.m_form != 0)
                MakeVertexNormals(*solid, face, out);
            position += static_cast<int>(face.GetSize());
        }
        if (progress)
            progress->SetPos(position);
    }
    return position;
}

namespace {

GPoint2d Direction(double degrees) { return GPoint2d(GVector2d(SRadian(degrees)) * 1.0); }

void StraightLines(const SStraightCoreLine& line, SArray<GPoints2d>& lines)
{
    const GBase base = line.GetBase();
    const GPoint2d S = line.m_Start.ToGlobal(base);
    const GPoint2d E = line.m_End.ToGlobal(base);
    const GVector2d u(S, E);
    const GVector2d v(u, true);
    const SArray<double>& s = line.m_Spacing;
    double o = 0.0;
    for (int j = 1; j < static_cast<int>(s.GetSize()); ++j) {
        GPoints2d polyline;
        polyline.Add(S + v * o);
        polyline.Add(E + v * o);
        lines.Add(polyline);
        o += s[j];
    }
}

void CurveLines(const SCurveCoreLine& line, SArray<GPoints2d>& lines)
{
    const int m = static_cast<int>(line.m_Angles.GetSize());
    const int p = static_cast<int>(line.m_Radius.GetSize());
    if (m == 0 || p == 0)
        return;
    const GBase base = line.GetBase();
    const GPoint2d centre = line.m_Center.ToGlobal(base);
    std::vector<double> a(static_cast<size_t>(m));
    for (int k = 0; k < m; ++k)
        a[size_t(k)] = line.m_Angles[k].GetAngle() + base.angle.GetAngle();
    const double R = line.m_Radius[p - 1];
    for (int j = 1; j <= m - 2; ++j) {
        GPoints2d polyline;
        polyline.Add(centre);
        polyline.Add(centre + Direction(a[size_t(j)]) * R);
        lines.Add(polyline);
    }
    const double first = a[0], last = a[size_t(m - 1)];
    const double end = first > last ? last + 360.0 : last;
    for (int k = 0; k <= p - 2; ++k) {
        const double r = line.m_Radius[k];
        GPoints2d polyline;
        for (double theta = first; theta < end; theta += 0.5)
            polyline.Add(centre + Direction(theta) * r);
        polyline.Add(centre + Direction(last) * r);
        lines.Add(polyline);
    }
}

}  // namespace

void MakeGridLines(const SMaterials& materials, SArray<GPoints2d>& lines, SRect2d& bounds)
{
    lines.RemoveAll();
    bounds.SetRectEmpty();
    SPArray<SMaterial> elements;
    materials.GetMaterials(elements, 1, 0x7fffffff);
    for (int i = static_cast<int>(elements.GetSize()) - 1; i >= 0; --i) {
        const SMaterial* element = elements[i];
        if (const auto* straight = dynamic_cast<const SStraightCoreLine*>(element))
            StraightLines(*straight, lines);
        else if (const auto* curve = dynamic_cast<const SCurveCoreLine*>(element))
            CurveLines(*curve, lines);
    }
    if (lines.GetSize() == 0)
        return;
    const GPoints2d& first = lines[0];
    bounds.SetRect(first[0], first.GetSize() > 1 ? first[1] : first[0]);
    bounds.NormalizeRect();
    for (int i = 0; i < static_cast<int>(lines.GetSize()); ++i)
        for (int k = 0; k < static_cast<int>(lines[i].GetSize()); ++k)
            bounds |= lines[i][k];
}

void SetupBufferGeometry(SBuildingBuffer& buffer, const SMaterials* materials, ISetupProgress* progress,
                         const RandomSource& random)
{
    buffer.Clear();
    int total = 0;
    for (const SObjects* group : buffer.m_apGroups)
        total += CountFaceCorners(group);
    if (progress) {
        progress->SetRange(0, total);
        progress->SetPos(0);
    }
    int position = 0;
    for (int g = 0; g < SBuildingBuffer::kGroups; ++g)
        position = MakeGroupPolygons(buffer.m_apGroups[g], g, buffer.m_aPolygons[g], progress, position, random);
    if (materials)
        MakeGridLines(*materials, buffer.m_aGridLines, buffer.m_rcGrid);
}

}  // namespace kivview
