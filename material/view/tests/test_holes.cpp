// Faces with holes: a wall with openings cut out by the boolean modeller
// keeps each hole on a bridge from the face's outline. Drawn in an
// elevation, directly and through the drawing buffer, the face shows its
// outline and its holes and nothing along the bridges; hatched, its holes
// stay open. The elevation is written as a PNG file into the build folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/view/view.h"
#include "material/view/viewbuffer.h"
#include "object/tests/holed_wall.h"
#include "object/solid.h"

namespace {

using holedwall::Opening;

void HoledWall(SObject& wall, const std::vector<Opening>& openings) {
    ASSERT_TRUE(holedwall::Make(wall, openings));
    wall.m_baseParts = 14;
}

// The elevation of the wall: looking along y, x to the right and z up,
// 0.1 pixel per millimetre, the wall's left bottom corner at (100, 400).
SView Elevation() {
    SView view(GPoint2d(100, 400), GPoint3d(0, -1000, 0), 0.1, 0.0, 0.0);
    view.SetVisible(0);
    return view;
}

// Whether some pixel within one of the device point is not background.
bool Inked(const QImage& image, const GPoint2d& p) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = static_cast<int>(std::lround(p.x)) + dx, y = static_cast<int>(std::lround(p.y)) + dy;
            if (image.valid(x, y) && (image.pixel(x, y) & 0xffffff) != 0xffffff) return true;
        }
    return false;
}

// The device points at fractions of the way along a segment, its ends left out.
std::vector<GPoint2d> Along(const SView& view, const GPoint3d& a, const GPoint3d& b, double margin) {
    const GPoint2d p = view.GetPoint2d(a), q = view.GetPoint2d(b);
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    std::vector<GPoint2d> out;
    for (double t = margin; t <= length - margin; t += 2.0)
        out.emplace_back(p.x + (q.x - p.x) * t / length, p.y + (q.y - p.y) * t / length);
    return out;
}

// How far a point (x, z) of the wall's face lies from the edges that bound
// its material: the wall's outline and the openings' outlines (the part of
// either that lies on the other's material).
double FromEdges(const GPoint3d& p, const std::vector<Opening>& openings) {
    auto inRect = [](const GPoint3d& q, double x1, double z1, double x2, double z2) {
        return q.x > x1 && q.x < x2 && q.z > z1 && q.z < z2;
    };
    auto toRect = [](const GPoint3d& q, double x1, double z1, double x2, double z2) {
        const double dx = std::max({x1 - q.x, 0.0, q.x - x2}), dz = std::max({z1 - q.z, 0.0, q.z - z2});
        const double outside = std::hypot(dx, dz);
        const double inside = std::min({q.x - x1, x2 - q.x, q.z - z1, z2 - q.z});
        return outside > 0 ? outside : std::max(inside, 0.0);
    };
    double d = toRect(p, 0, 0, 4000, 3000);
    for (const Opening& o : openings) {
        // An opening's edge bounds material only inside the wall, and the
        // wall's edge only outside the openings.
        const double e = toRect(p, o.x1, o.z1, o.x2, o.z2);
        if (inRect(p, 0, 0, 4000, 3000) || e < d) d = std::min(d, e);
    }
    return d;
}

struct Checked {
    int outline = 0, outlineInked = 0, seams = 0, seamInked = 0;
};

// Counts, on the faces the view shows, the pixels along the edges that bound
// material and along the bridges between outline and holes (edges whose
// middle lies off every bounding edge), these well away from any other line.
Checked Check(const QImage& image, const SView& view, const SObject& wall, const std::vector<Opening>& openings) {
    Checked c;
    const double margin = 5.0 / view.GetSize();  // five pixels in millimetres
    for (INT_PTR f = 0; f < wall.m_faces.GetSize(); ++f) {
        const SFace& face = wall.m_faces[f];
        if (!(face.m_normal * view.GetFront() > 0.0001)) continue;
        const int n = static_cast<int>(face.GetSize());
        for (int k = 0; k < n; ++k) {
            const GPoint3d& a = face.GetPoint(k);
            const GPoint3d& b = face.GetPoint((k + 1) % n);
            const GPoint3d mid((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
            if (FromEdges(mid, openings) < 1e-6) {
                for (const GPoint2d& p : Along(view, a, b, 1.0)) {
                    ++c.outline;
                    c.outlineInked += Inked(image, p);
                }
                continue;
            }
            ++c.seams;
            const GPoint2d pa = view.GetPoint2d(a), pb = view.GetPoint2d(b);
            const double length = std::hypot(pb.x - pa.x, pb.y - pa.y);
            for (const GPoint2d& p : Along(view, a, b, 0.0)) {
                const double t = std::hypot(p.x - pa.x, p.y - pa.y) / length;
                const GPoint3d w(a.x + (b.x - a.x) * t, a.y, a.z + (b.z - a.z) * t);
                if (FromEdges(w, openings) > margin) c.seamInked += Inked(image, p);
            }
        }
    }
    return c;
}

const std::vector<Opening> kWindowAndDoor = {{600, 900, 1500, 2100}, {2500, -100, 3400, 2100}};

}  // namespace

TEST(FacesWithHoles, WallElevationShowsOutlineAndHolesWithoutBridges) {
    platform::gfx::EnsureGuiApplication();
    struct Case {
        const char* what;
        std::vector<Opening> openings;
        int rings;  // of the face seen
    } cases[] = {
        {"window", {{600, 900, 1500, 2100}}, 2},
        {"two windows", {{600, 900, 1500, 2100}, {2500, 1200, 3400, 2100}}, 3},
        {"window and a door from the wall's foot", kWindowAndDoor, 2},
        {"window and a door flush with the foot", {{600, 900, 1500, 2100}, {2500, 0, 3400, 2100}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SObject wall;
        HoledWall(wall, c.openings);
        const SView view = Elevation();
        // The face seen has its rings, and the bridges to draw a fault along.
        int seen = 0;
        for (INT_PTR f = 0; f < wall.m_faces.GetSize(); ++f) {
            const SFace& face = wall.m_faces[f];
            if (!(face.m_normal * view.GetFront() > 0.0001)) continue;
            ++seen;
            SArray<SArray<int>> loops;
            EXPECT_EQ(face.GetLoops(loops), c.rings);
        }
        EXPECT_EQ(seen, 1);

        // Drawn at once, and recorded in the drawing buffer and replayed.
        for (int buffered : {0, 1}) {
            CImageDC dc(600, 500);
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            if (buffered) {
                SView recording = Elevation();
                const int oldType = SView::GetBufferType();
                SView::SetBufferType(1);
                recording.InitializeBuffer();
                for (INT_PTR f = 0; f < wall.m_faces.GetSize(); ++f)
                    if (wall.m_faces[f].m_normal * recording.GetFront() > 0.0001)
                        recording.DrawBufferFace(dc, wall, wall.m_faces[f], RGB(0, 0, 0), PS_SOLID, false);
                recording.DrawBuffer(dc, nullptr);
                recording.SetBuffer(nullptr);
                SView::SetBufferType(oldType);
            } else {
                view.Draw(dc, &wall, pen, nullptr);
            }
            DeleteObject(pen);
            dc.Flush();
            const QImage image = dc.GetImage();
            if (c.openings.size() == kWindowAndDoor.size() && c.openings[1].z1 < 0 && !buffered)
                image.save(QStringLiteral(KIV_BINARY_DIR "/wall_elevation_holes.png"));
            const Checked k = Check(image, view, wall, c.openings);
            EXPECT_GT(k.seams, 0) << "the face has no slanted bridge to test";
            EXPECT_GT(k.outline, 400);
            EXPECT_EQ(k.outlineInked, k.outline) << "buffered " << buffered;
            EXPECT_EQ(k.seamInked, 0) << "buffered " << buffered;
        }
    }
}

TEST(FacesWithHoles, HatchedFaceLeavesItsHolesOpen) {
    platform::gfx::EnsureGuiApplication();
    SObject wall;
    HoledWall(wall, kWindowAndDoor);
    SView view = Elevation();
    for (INT_PTR f = 0; f < wall.m_faces.GetSize(); ++f) {
        SFace& face = wall.m_faces[f];
        face.m_type = kFaceBottom;
        face.SetCalculate(false);
    }
    view.SetHatchingBottom(true);
    CImageDC dc(600, 500);
    view.Draw(&dc, wall, RGB(0, 0, 0));
    dc.Flush();
    const QImage image = dc.GetImage();
    int window = 0, wallInk = 0;
    // The window's inside (x 600..1500, z 900..2100) and a stretch of solid wall.
    for (int y = 200; y < 300; ++y)
        for (int x = 165; x < 245; ++x) window += (image.pixel(x, y) & 0xffffff) != 0xffffff;
    for (int y = 200; y < 300; ++y)
        for (int x = 270; x < 330; ++x) wallInk += (image.pixel(x, y) & 0xffffff) != 0xffffff;
    EXPECT_EQ(window, 0);
    EXPECT_GT(wallInk, 100);
}
