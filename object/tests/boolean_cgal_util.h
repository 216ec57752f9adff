// Converts solids to CGAL surface meshes, for comparing the boolean modeller
// with CGAL's corefinement in a test and a benchmark (never in the product).
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Surface_mesh.h>

#include <vector>

#include "object/solid.h"

namespace cgaltest {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// Every face fanned into triangles (the faces are convex), oriented outwards.
inline Mesh ToMesh(const SObject& s)
{
    Mesh m;
    std::vector<Mesh::Vertex_index> v;
    for (int i = 0; i < s.m_points.GetSize(); ++i)
        v.push_back(m.add_vertex(Kernel::Point_3(s.m_points[i].x, s.m_points[i].y, s.m_points[i].z)));
    for (int f = 0; f < s.m_faces.GetSize(); ++f) {
        const SFace& face = s.m_faces[f];
        for (int k = 1; k + 1 < face.GetSize(); ++k)
            m.add_face(v[size_t(face[0])], v[size_t(face[k])], v[size_t(face[k + 1])]);
    }
    if (!PMP::is_outward_oriented(m)) PMP::reverse_face_orientations(m);
    return m;
}

// The volume of a minus b by corefinement.
inline double DifferenceVolume(const SObject& a, const SObject& b)
{
    Mesh ma = ToMesh(a), mb = ToMesh(b), out;
    if (!PMP::corefine_and_compute_difference(ma, mb, out)) return -1.0;
    return PMP::volume(out);
}

} // namespace cgaltest
