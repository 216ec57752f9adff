// The body of the twisted slab: the bilinear surface through the corners
// cut into a grid of cells, the underside laid off along the surface's
// downward normal (or vertically, by the eaves types) with the thickness
// running from the start edge to the end edge, every face a twisted form.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/lists/list.h"
#include "material/slab/type4slab.h"

namespace {

GPoint3d Cross(const GPoint3d& a, const GPoint3d& b) {
    return GPoint3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void AddQuad(SObject* solid, const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d,
             const SFaceData& data) {
    GPoints3d poly;
    poly.Add(a);
    poly.Add(b);
    poly.Add(c);
    poly.Add(d);
    solid->AddFace(poly, data);
}

}  // namespace

void SType4Slab::MakeObject(SObject* solid, int kind, int flag, bool extras) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid || kind != kBody) return;
    const kivSlabList* row = GetSlabData();
    if (!row) return;
    GPoint3d c[4];
    for (int i = 0; i < 4; ++i) c[i] = GetCorner(i);
    // A divide read from a record outside the setters' range is built with
    // the nearest count that makes a grid.
    const int nx = std::clamp<int>(m_nDivideX, 1, kMaxDivide), ny = std::clamp<int>(m_nDivideY, 1, kMaxDivide);
    const SectionOffsets off = GetSectionOffsets(row->GetStartThickness(), row->GetEndThickness(), extras);
    const int w = ny + 1;
    std::vector<GPoint3d> T((nx + 1) * w), B((nx + 1) * w);
    for (int i = 0; i <= nx; ++i) {
        for (int j = 0; j <= ny; ++j) {
            const GPoint3d e0 = (c[0] * (nx - i) + c[1] * i) / nx, e1 = (c[2] * (nx - i) + c[3] * i) / nx;
            const GPoint3d s = (e0 * (ny - j) + e1 * j) / ny;
            const GPoint3d dj = ((c[2] - c[0]) * (nx - i) + (c[3] - c[1]) * i) / nx;
            const GPoint3d di = ((c[1] - c[0]) * (ny - j) + (c[3] - c[2]) * j) / ny;
            GPoint3d N = Cross(dj, di);
            const double len = std::sqrt(N.x * N.x + N.y * N.y + N.z * N.z);
            // A cell without extent, or a surface standing on edge, has no
            // underside; corners running clockwise in plan still lay the
            // slab off downward.
            if (!(len > 0.0) || std::fabs(N.z / len) < 1e-9) return;
            N = N / (N.z > 0.0 ? -len : len);
            const double f = static_cast<double>(j) / ny, g = 1.0 - f;
            GPoint3d ot, ob;
            const auto part = [&](int eaves, double top, double bottom, double k) {
                if (eaves == 1) {
                    ot.z += top / N.z * k;
                    ob.z += bottom / N.z * k;
                } else {
                    ot += N * (k * top);
                    ob += N * (k * bottom);
                }
            };
            part(m_nEavesTop, off.startTop, off.startBottom, g);
            part(m_nEavesBottom, off.endTop, off.endBottom, f);
            T[i * w + j] = s + ot;
            B[i * w + j] = s + ob;
        }
    }
    const auto t = [&](int i, int j) { return T[i * w + j]; };
    const auto b = [&](int i, int j) { return B[i * w + j]; };
    const SFaceData lid(kFaceLid, IsLid(), 4, 0, 0), bottom(kFaceBottom, IsBottom(), 4, 0, 0),
        side(kFaceSide, IsSide(), 4, 0, 0);
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            AddQuad(solid, t(i, j), t(i + 1, j), t(i + 1, j + 1), t(i, j + 1), lid);
            AddQuad(solid, b(i, j), b(i + 1, j), b(i + 1, j + 1), b(i, j + 1), bottom);
        }
    }
    for (int i = 0; i < nx; ++i) {
        AddQuad(solid, t(i, 0), t(i + 1, 0), b(i + 1, 0), b(i, 0), side);
        AddQuad(solid, t(i, ny), t(i + 1, ny), b(i + 1, ny), b(i, ny), side);
    }
    for (int j = 0; j < ny; ++j) {
        AddQuad(solid, t(0, j), t(0, j + 1), b(0, j + 1), b(0, j), side);
        AddQuad(solid, t(nx, j), t(nx, j + 1), b(nx, j + 1), b(nx, j), side);
    }
    solid->Setup();
}
