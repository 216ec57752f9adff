#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "object/boolean.h"
#include "boolean_fixtures.h"

using namespace booleantest;

namespace {

double V(const SObject& s) { return Volume(s); }

struct Pair {
    const char* name;
    void (*a)(SObject&);
    void (*b)(SObject&);
    double and_; // the volume of the intersection, worked out by hand
    // Coplanar faces of one facing are kept as they are, so the union meets
    // the other solid's face pieces in T-junctions: closed, but not edge to edge.
    bool unionTJunctions = false;
};

void NearRel(double got, double want, const std::string& what)
{
    EXPECT_NEAR(got, want, 1e-6 * std::max(1.0, std::fabs(want))) << what;
}

const Pair kPairs[] = {
    {"overlapping", [](SObject& s) { Box(s, 0, 0, 0, 2, 2, 2); }, [](SObject& s) { Box(s, 1, 1, 1, 3, 3, 3); }, 1},
    {"shared planes", [](SObject& s) { Box(s, 0, 0, 0, 2, 2, 2); }, [](SObject& s) { Box(s, 1, 1, 0, 3, 3, 2); }, 2, true},
    {"through", [](SObject& s) { Box(s, 0, 0, 0, 4, 4, 1); }, [](SObject& s) { Box(s, 1, 1, -1, 2, 2, 2); }, 1},
    {"nested", [](SObject& s) { Box(s, 0, 0, 0, 4, 4, 4); }, [](SObject& s) { Box(s, 1, 1, 1, 2, 2, 2); }, 1},
    {"notch", [](SObject& s) { Box(s, 0, 0, 0, 4, 4, 4); }, [](SObject& s) { Box(s, 3, 1, 1, 5, 2, 2); }, 1},
    {"prism", [](SObject& s) { Box(s, 0, 0, 0, 4, 4, 2); },
     [](SObject& s) { BuildPrism(s, {{2, -1}, {5, 2}, {2, 5}}, 1, 3); },
     7}, // the triangle's part over the square has area 7, the heights overlap by 1
    {"touching", [](SObject& s) { Box(s, 0, 0, 0, 1, 1, 1); }, [](SObject& s) { Box(s, 1, 0, 0, 2, 1, 1); }, 0},
};

} // namespace

TEST(BooleanSolid, VolumeIdentities)
{
    for (const Pair& p : kPairs) {
        SObject a, b;
        p.a(a);
        p.b(b);
        const double va = V(a), vb = V(b);
        SObject i, u, d, n2;
        ASSERT_TRUE(BooleanObjectAnd(&i, &a, &b)) << p.name;
        ASSERT_TRUE(BooleanObjectOr(&u, &a, &b)) << p.name;
        HollowOutObject(&d, &a, &b, false);
        ASSERT_TRUE(BooleanObjectNot(nullptr, &n2, &b, &a, nullptr)) << p.name; // a minus b
        bool vi, vu, vd, vn;
        const double wi = Volume(i, &vi), wu = Volume(u, &vu), wd = Volume(d, &vd), wn = Volume(n2, &vn);
        NearRel(wi, p.and_, std::string(p.name) + " and");
        NearRel(wu, va + vb - wi, std::string(p.name) + " or");
        NearRel(wd, va - wi, std::string(p.name) + " hollow");
        NearRel(wn, va - wi, std::string(p.name) + " not");
        EXPECT_TRUE(vi && (vu || p.unionTJunctions) && vd && vn) << p.name << vi << vu << vd << vn;
    }
}

TEST(BooleanSolid, ApartBoxes)
{
    SObject a, b, r;
    Box(a, 0, 0, 0, 1, 1, 1);
    Box(b, 5, 0, 0, 6, 1, 1);
    Box(r, 9, 9, 9, 10, 10, 10);
    EXPECT_TRUE(BooleanObjectAnd(&r, &a, &b));
    EXPECT_EQ(r.m_faces.GetSize(), 6); // untouched
    SObject in = a;
    EXPECT_TRUE(BooleanObjectAnd(&in, &b));
    EXPECT_TRUE(in.IsEmpty());
    SObject u;
    EXPECT_TRUE(BooleanObjectOr(&u, &a, &b));
    EXPECT_EQ(u.m_faces.GetSize(), 12);
    NearRel(V(u), 2.0, "merge");
    SObject h, o, i2;
    EXPECT_FALSE(HollowOutObject(&h, &a, &b, true));
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_FALSE(SeparateObject(&o, &i2, &a, &b));
    EXPECT_FALSE(SeparateFace(&o, &i2, &a, &b));
    SObject first, second;
    second.m_elementID = 77;
    EXPECT_FALSE(BooleanObjectNot(&first, &second, &a, &b, nullptr));
    EXPECT_EQ(second.m_elementID, 77u);
}

TEST(BooleanSolid, EmptyInputs)
{
    SObject a, empty, r;
    Box(a, 0, 0, 0, 1, 1, 1);
    EXPECT_FALSE(BooleanObjectAnd(&r, &a, &empty));
    EXPECT_FALSE(BooleanObjectAnd(&r, &empty, &a));
    EXPECT_FALSE(BooleanObjectOr(&r, &a, &empty));
    EXPECT_TRUE(BooleanObjectOr(&r, &empty, &a));
    EXPECT_EQ(r.m_faces.GetSize(), 6);
    SObject h;
    EXPECT_FALSE(HollowOutObject(&h, &a, &empty, false));
    EXPECT_EQ(h.m_faces.GetSize(), 6);
    EXPECT_FALSE(HollowOutObject(&h, &empty, &a, false));
    SObject keep = a;
    EXPECT_FALSE(BooleanObjectOr(&keep, &empty));
    EXPECT_FALSE(HollowOutObject(&keep, &empty, false));
    EXPECT_FALSE(BooleanObjectAnd(&keep, &empty));
    EXPECT_EQ(keep.m_faces.GetSize(), 6);
}

TEST(BooleanSolid, HollowOutMarksFacesFromTheCutter)
{
    SObject a, b;
    Box(a, 0, 0, 0, 4, 4, 4);
    Box(b, 3, 1, 1, 5, 2, 2);
    b.m_baseParts = 9;
    for (int i = 0; i < b.m_faces.GetSize(); ++i) b.m_faces[i].m_form = 3;
    for (bool contact : {false, true}) {
        SObject r;
        ASSERT_TRUE(HollowOutObject(&r, &a, &b, contact));
        int fromB = 0;
        for (int i = 0; i < r.m_faces.GetSize(); ++i) {
            const SFace& f = r.m_faces[i];
            if (f.m_form != 3) {
                EXPECT_TRUE(f.IsCalculate());
                EXPECT_EQ(f.m_contact, 0);
                continue;
            }
            ++fromB;
            EXPECT_EQ(f.IsCalculate(), !contact);
            EXPECT_EQ(f.m_contact, contact ? 9 : 0);
        }
        EXPECT_EQ(fromB, 5); // the notch: four walls and its end
        NearRel(V(r), 63.0, "notched");
    }
    SObject in = a;
    ASSERT_TRUE(HollowOutObject(&in, &b, true));
    NearRel(V(in), 63.0, "in place");
}

TEST(BooleanSolid, SeparateFaceKeepsDecoratedAndUncalculatedFacesWhole)
{
    SObject a, b;
    Box(a, 0, 0, 0, 4, 4, 4);
    Box(b, -1, 1, 1, 5, 2, 2); // passes through the faces x = 0 and x = 4
    a.m_faces[4].SetDecorate(true);  // x = 0
    a.m_faces[5].SetCalculate(false); // x = 4
    SObject out, in;
    ASSERT_TRUE(SeparateFace(&out, &in, &a, &b));
    EXPECT_EQ(in.m_faces.GetSize(), 0); // only those two faces meet b
    EXPECT_EQ(out.m_faces.GetSize(), 6);

    a.m_faces[4].SetDecorate(false);
    a.m_faces[5].SetCalculate(true);
    SObject out2, in2;
    SeparateFace(&out2, &in2, &a, &b);
    EXPECT_EQ(in2.m_faces.GetSize(), 2);

    // Outputs are appended to.
    SObject twice;
    BooleanObjectCut(&twice, nullptr, &a, &b, true, false);
    const int once = twice.m_faces.GetSize();
    BooleanObjectCut(&twice, nullptr, &a, &b, true, false);
    EXPECT_EQ(twice.m_faces.GetSize(), 2 * once);
}

TEST(BooleanSolid, SeparateObjectSplitsIntoTwoClosedSolids)
{
    SObject a, b, out, in;
    Box(a, 0, 0, 0, 2, 2, 2);
    Box(b, 1, 1, 1, 3, 3, 3);
    ASSERT_TRUE(SeparateObject(&out, &in, &a, &b));
    bool vo, vi;
    NearRel(Volume(out, &vo), 7.0, "outside");
    NearRel(Volume(in, &vi), 1.0, "inside");
    EXPECT_TRUE(vo && vi);
}

TEST(BooleanSolid, BadInputGivesADefinedResult)
{
    SObject a, b, r;
    Box(a, 0, 0, 0, 2, 2, 2);
    // Coincident solids.
    Box(b, 0, 0, 0, 2, 2, 2);
    EXPECT_TRUE(BooleanObjectAnd(&r, &a, &b));
    EXPECT_TRUE(BooleanObjectOr(&r, &a, &b));
    SObject h;
    HollowOutObject(&h, &a, &b, false);
    EXPECT_LT(std::fabs(Volume(h)), 1e-6);
    SObject s;
    EXPECT_TRUE(BooleanObjectNot(nullptr, &s, &a, &b, nullptr));
    EXPECT_LT(std::fabs(Volume(s)), 1e-6);

    // Degenerate faces: one without vertices, one collapsed to a line, and a
    // flat (zero-volume) box.
    SObject bad;
    Box(bad, 1, 1, 1, 3, 3, 3);
    SFace none(&bad);
    bad.m_faces.Add(none);
    SFace line(&bad);
    line.Add(0);
    line.Add(1);
    line.Add(0);
    bad.m_faces.Add(line);
    bad.m_faces.SetParent(&bad);
    SObject flat;
    Box(flat, 1, 1, 1, 3, 3, 1);
    for (const SObject* cutter : {&bad, &flat}) {
        SObject r1, r2, r3;
        BooleanObjectAnd(&r1, &a, cutter);
        BooleanObjectOr(&r2, &a, cutter);
        HollowOutObject(&r3, &a, cutter, false);
        SObject f, sec;
        BooleanObjectNot(&f, &sec, cutter, &a, nullptr);
        BooleanObjectNot(&f, &sec, &a, cutter, nullptr);
    }
}

namespace {

std::vector<std::pair<int, int>> g_waits;
void RecordWait(int started, int pending) { g_waits.emplace_back(started, pending); }

// Points and faces, index by index.
std::string Dump(const SObject& s)
{
    std::string r;
    char buf[96];
    for (int i = 0; i < s.m_points.GetSize(); ++i) {
        std::snprintf(buf, sizeof buf, "%.17g %.17g %.17g;", s.m_points[i].x, s.m_points[i].y, s.m_points[i].z);
        r += buf;
    }
    for (int i = 0; i < s.m_faces.GetSize(); ++i) {
        r += "|";
        for (int k = 0; k < s.m_faces[i].GetSize(); ++k) r += std::to_string(s.m_faces[i][k]) + ",";
    }
    return r;
}

} // namespace

TEST(BooleanObjectNot, SameResultWhateverTheThreadCount)
{
    SObject cyl, wall;
    Cylinder(cyl, 0, 0, 1.5, 48, -1, 3); // 50 faces
    Box(wall, -4, -1, 0, 4, 1, 2);
    std::string ref1, ref2;
    // The caller's counts hold the work of every task, on whichever thread it ran.
    uint64_t pieces = 0;
    for (int n : {1, 2, 8, 0}) {
        SetBooleanThreadCount(n);
        g_waits.clear();
        SetBooleanWaitObserver(RecordWait);
        SObject first, second;
        BooleanWork() = {};
        ASSERT_TRUE(BooleanObjectNot(&first, &second, &cyl, &wall, nullptr));
        const SBooleanWork work = BooleanWork();
        SetBooleanWaitObserver(nullptr);
        if (ref1.empty()) {
            ref1 = Dump(first);
            ref2 = Dump(second);
            pieces = work.pieces;
            EXPECT_GT(pieces, 0u);
        }
        EXPECT_EQ(Dump(first), ref1) << n;
        EXPECT_EQ(Dump(second), ref2) << n;
        EXPECT_EQ(work.pieces, pieces) << n;
        if (n == 8) {
            // 50 faces of the cylinder, then 6 of the wall.
            std::vector<std::pair<int, int>> want;
            for (int k = 8; k <= 48; k += 8) want.emplace_back(k, 8);
            want.emplace_back(50, 2);
            want.emplace_back(6, 6);
            EXPECT_EQ(g_waits, want);
        }
        if (n == 1) {
            EXPECT_EQ(g_waits.size(), 56u);
        }
    }
    SetBooleanThreadCount(-1);

    // The wall with a round hole through its full height.
    SObject thin;
    Cylinder(thin, 0, 0, 0.8, 48, -1, 3);
    const double hole = V(thin) * 2.0 / 4.0;
    SObject second;
    BooleanObjectNot(nullptr, &second, &thin, &wall, nullptr);
    bool valid;
    NearRel(Volume(second, &valid), 32.0 - hole, "holed wall");
    EXPECT_TRUE(valid);
}

namespace {
int g_vetoCalls;
double g_vetoIn, g_vetoTurned;
bool Veto(const SObject*, const SObject*, SObject* in, SObject* turned)
{
    ++g_vetoCalls;
    g_vetoIn = in->m_faces.GetSize();
    g_vetoTurned = turned->m_faces.GetSize();
    return false;
}
} // namespace

TEST(BooleanObjectNot, TermsAndVeto)
{
    SObject a, b;
    Box(a, 3, 1, 1, 5, 2, 2); // cuts into one side of b
    Box(b, 0, 0, 0, 4, 4, 4);
    a.m_elementID = 1;
    b.m_elementID = 2;

    // Equal terms: b gets a notch, a gets b's outline imprinted.
    SObject first, second;
    ASSERT_TRUE(BooleanObjectNot(&first, &second, &a, &b, nullptr));
    EXPECT_EQ(first.m_elementID, 1u);
    EXPECT_EQ(second.m_elementID, 2u);
    bool vf, vs;
    NearRel(Volume(first, &vf), 2.0, "imprinted");
    NearRel(Volume(second, &vs), 63.0, "notched");
    EXPECT_TRUE(vf && vs);
    EXPECT_GT(first.m_faces.GetSize(), 6);

    // a's term earlier: a unchanged.
    a.m_term = 1;
    b.m_term = 2;
    SObject f2, s2;
    ASSERT_TRUE(BooleanObjectNot(&f2, &s2, &a, &b, nullptr));
    EXPECT_EQ(f2.m_faces.GetSize(), 6);
    NearRel(V(s2), 63.0, "earlier");

    // a's term later: false, attributes only.
    SObject f3, s3;
    EXPECT_FALSE(BooleanObjectNot(&f3, &s3, &b, &a, nullptr));
    EXPECT_TRUE(f3.IsEmpty());
    EXPECT_TRUE(s3.IsEmpty());
    EXPECT_EQ(f3.m_elementID, 2u);

    // Veto.
    a.m_term = b.m_term = 0;
    SObject f4, s4;
    EXPECT_FALSE(BooleanObjectNot(&f4, &s4, &a, &b, Veto));
    EXPECT_EQ(g_vetoCalls, 1);
    EXPECT_GT(g_vetoIn, 0);
    EXPECT_EQ(g_vetoIn, g_vetoTurned);
    EXPECT_TRUE(f4.IsEmpty());
    EXPECT_TRUE(s4.IsEmpty());
}

namespace {

// Cylinders of many sides inside, through and beside boxes and prisms:
// most faces lie clear of the other solid, in groups joined by edges.
struct Many {
    const char* name;
    void (*a)(SObject&);
    void (*b)(SObject&);
};

void Leaning(SObject& s) { BuildPrism(s, {{0.3, -0.5}, {4.6, 0.2}, {3.9, 4.5}, {-0.4, 3.8}}, 0.25, 1.6); }

const Many kMany[] = {
    {"cylinder inside", [](SObject& s) { Cylinder(s, 2, 2, 1, 48, 0.5, 1.5); },
     [](SObject& s) { Box(s, 0, 0, 0, 4, 4, 2); }},
    {"cylinder through", [](SObject& s) { Cylinder(s, 2, 2, 1, 48, -1, 3); },
     [](SObject& s) { Box(s, 0, 0, 0, 4, 4, 2); }},
    {"cylinder across", [](SObject& s) { Cylinder(s, 4, 2, 1.5, 36, 0, 2); }, Leaning},
    {"cylinders", [](SObject& s) { Cylinder(s, 2, 2, 1, 40, 0, 2); },
     [](SObject& s) { Cylinder(s, 2.5, 2, 1, 40, 1, 3); }},
};

} // namespace

// Faces no cutter comes near follow their group's first face; every solid
// the operations give is the one cutting each face on its own gives. The
// faces that followed their group are counted: none when each face is cut on
// its own, some wherever a cylinder's facets lie clear of the other solid,
// and each of those is a section not taken.
TEST(BooleanSolid, WholeFaceGroupsGiveTheSameSolids)
{
    std::vector<std::pair<std::string, std::pair<SObject, SObject>>> cases;
    for (const Pair& p : kPairs) {
        SObject a, b;
        p.a(a);
        p.b(b);
        cases.push_back({p.name, {a, b}});
    }
    for (const Many& m : kMany) {
        SObject a, b;
        m.a(a);
        m.b(b);
        cases.push_back({m.name, {a, b}});
    }
    for (size_t c = 0; c < cases.size(); ++c) {
        const auto& [name, ab] = cases[c];
        const bool many = c >= std::size(kPairs);
        uint64_t followed = 0;
        for (int swap = 0; swap < 2; ++swap) {
            const SObject& a = swap ? ab.second : ab.first;
            const SObject& b = swap ? ab.first : ab.second;
            SObject grouped, single, groupedIn, singleIn;
            const SBooleanOptions faceByFace{.wholeFaceGroups = false};
            BooleanWork() = {};
            BooleanObjectAnd(&grouped, &a, &b);
            SeparateObject(nullptr, &groupedIn, &a, &b);
            const SBooleanWork byGroup = BooleanWork();
            BooleanWork() = {};
            BooleanObjectAnd(&single, &a, &b, faceByFace);
            SeparateObject(nullptr, &singleIn, &a, &b, faceByFace);
            const SBooleanWork byFace = BooleanWork();
            EXPECT_TRUE(SameSolid(grouped, single)) << name << " swap " << swap;
            EXPECT_TRUE(SameSolid(groupedIn, singleIn)) << name << " swap " << swap;
            EXPECT_EQ(byFace.followed, 0u) << name << " swap " << swap;
            EXPECT_EQ(byGroup.sections + byGroup.followed, byFace.sections) << name << " swap " << swap;
            followed += byGroup.followed;
        }
        if (many) EXPECT_GT(followed, 0u) << name;
    }
}

namespace {

// A faceted dome over the disc of radius r about the origin: `rings` rings
// of `sectors` facets rising to `rise` above z1 at the centre, a wall from
// the rim at z1 down to z0 and a flat base. Faces wound counter-clockwise
// seen from outside.
void Dome(SObject& s, double r, double rise, int rings, int sectors, double z0, double z1)
{
    s.RemoveAll();
    s.InitPoint(GPoint3d(0, 0, z1 + rise)); // 0: the top
    auto at = [&](int ring, int k) { return 1 + (ring - 1) * sectors + (k % sectors); }; // rings 1..rings
    for (int ring = 1; ring <= rings; ++ring) {
        const double q = double(ring) / rings;
        for (int k = 0; k < sectors; ++k) {
            const double t = 2 * M_PI * k / sectors;
            s.InitPoint(GPoint3d(r * q * std::cos(t), r * q * std::sin(t), z1 + rise * (1 - q * q)));
        }
    }
    const int base = 1 + rings * sectors;
    for (int k = 0; k < sectors; ++k) {
        const double t = 2 * M_PI * k / sectors;
        s.InitPoint(GPoint3d(r * std::cos(t), r * std::sin(t), z0));
    }
    auto addFace = [&](std::vector<int> v) {
        SFace f(&s);
        for (int i : v) f.Add(i);
        s.m_faces.Add(f);
    };
    for (int k = 0; k < sectors; ++k) {
        addFace({0, at(1, k), at(1, k + 1)});
        for (int ring = 1; ring < rings; ++ring) addFace({at(ring, k), at(ring + 1, k), at(ring + 1, k + 1), at(ring, k + 1)});
        addFace({base + k, base + (k + 1) % sectors, at(rings, k + 1), at(rings, k)});
    }
    std::vector<int> bottom;
    for (int k = sectors - 1; k >= 0; --k) bottom.push_back(base + k);
    addFace(bottom);
    s.m_faces.SetParent(&s);
    s.m_faces.Setup();
}

} // namespace

// Faces lying on a face of the other solid with the same outline are taken
// whole or not at all without cutting them; where cutting them gives a
// sound solid, the same solid. Pairs share faces facing the same way
// (boxes on one base, a dome over a deeper or a taller copy of itself) or
// facing each other (boxes side by side). Such faces are counted: some
// where the pair shares a face's outline facing the same way, none where
// every face is cut.
TEST(BooleanSolid, CoincidentFacesGiveTheSameSolids)
{
    struct Shared {
        const char* name;
        void (*a)(SObject&);
        void (*b)(SObject&);
        bool sameOutline; // a face of one lies on a face of the other of its outline, facing its way
    };
    const Shared cases[] = {
        {"one base", [](SObject& s) { Box(s, 0, 0, 0, 2, 2, 2); }, [](SObject& s) { Box(s, 0, 0, 0, 2, 2, 3); },
         true},
        {"same box", [](SObject& s) { Box(s, 0, 0, 0, 2, 2, 2); }, [](SObject& s) { Box(s, 0, 0, 0, 2, 2, 2); },
         true},
        {"corner", [](SObject& s) { Box(s, 0, 0, 0, 2, 2, 2); }, [](SObject& s) { Box(s, 0, 0, 0, 3, 3, 3); },
         false},
        {"side by side", [](SObject& s) { Box(s, 0, 0, 0, 1, 1, 1); }, [](SObject& s) { Box(s, 1, 0, 0, 2, 1, 1); },
         false},
        {"dome over deeper", [](SObject& s) { Dome(s, 3, 1, 4, 12, 0, 1); },
         [](SObject& s) { Dome(s, 3, 1, 4, 12, -0.5, 1); }, true},
        {"dome under taller", [](SObject& s) { Dome(s, 3, 1, 4, 12, 0, 1); },
         [](SObject& s) { Dome(s, 3, 1.5, 4, 12, 0, 1); }, true},
    };
    for (const Shared& c : cases) {
        SObject p, q;
        c.a(p);
        c.b(q);
        for (int swap = 0; swap < 2; ++swap) {
            const SObject& a = swap ? q : p;
            const SObject& b = swap ? p : q;
            SObject r[2], in[2], hollow[2];
            uint64_t handled[2] = {};
            for (int coincident = 0; coincident < 2; ++coincident) {
                const SBooleanOptions options{.coincidentFaces = coincident == 1};
                BooleanWork() = {};
                BooleanObjectAnd(&r[coincident], &a, &b, options);
                SeparateObject(nullptr, &in[coincident], &a, &b, options);
                HollowOutObject(&hollow[coincident], &a, &b, false, options);
                handled[coincident] = BooleanWork().coincident;
            }
            EXPECT_EQ(handled[0], 0u) << c.name << " swap " << swap;
            EXPECT_EQ(handled[1] > 0, c.sameOutline) << c.name << " swap " << swap;
            bool valid = false;
            Volume(r[0], &valid);
            EXPECT_TRUE(valid) << c.name << " swap " << swap;
            EXPECT_TRUE(SameSolid(r[0], r[1])) << c.name << " swap " << swap;
            EXPECT_TRUE(SameSolid(in[0], in[1])) << c.name << " swap " << swap;
            EXPECT_TRUE(SameSolid(hollow[0], hollow[1])) << c.name << " swap " << swap;
        }
    }
}


// Each call takes its own options: calls with each combination of them run
// at the same time on threads of their own, several times over, and each
// gives the solids, and does the work, that a call with its options gives
// and does on its own. A domed solid under a taller dome on the same base:
// the base and the rim's walls lie on faces of the other, the domes' facets
// clear of it. The steps give the same solids either way; what shows a call
// that went by another call's options is its count of faces that followed
// their group and of coincident faces, which each combination gives
// otherwise.
TEST(BooleanSolid, ConcurrentCallsKeepTheirOwnOptions)
{
    SObject a, b;
    Dome(a, 3, 1, 4, 12, 0, 1);
    Dome(b, 3, 1.5, 4, 12, 0, 1);
    struct Solids {
        SObject r, in, hollow;
        uint64_t followed[3] = {}, coincident[3] = {}; // by operation
    };
    const auto run = [&](SBooleanOptions options) {
        Solids s;
        int op = 0;
        const auto counted = [&](auto&& call) {
            BooleanWork() = {};
            call();
            s.followed[op] = BooleanWork().followed;
            s.coincident[op++] = BooleanWork().coincident;
        };
        counted([&] { BooleanObjectAnd(&s.r, &a, &b, options); });
        counted([&] { SeparateObject(nullptr, &s.in, &a, &b, options); });
        counted([&] { HollowOutObject(&s.hollow, &b, &a, false, options); });
        return s;
    };
    const auto sameWork = [](const Solids& s, const Solids& t) {
        return std::equal(std::begin(s.followed), std::end(s.followed), std::begin(t.followed)) &&
               std::equal(std::begin(s.coincident), std::end(s.coincident), std::begin(t.coincident));
    };
    const SBooleanOptions options[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    constexpr int kCalls = int(std::size(options));
    std::vector<Solids> alone;
    for (const SBooleanOptions& o : options) alone.push_back(run(o));
    // Each step counts only when it is on, and each combination works
    // otherwise, so that a call that took another's options is seen.
    for (int t = 0; t < kCalls; ++t) {
        const Solids& s = alone[size_t(t)];
        EXPECT_EQ(s.followed[0] + s.followed[1] > 0, options[t].wholeFaceGroups) << t;
        EXPECT_EQ(s.coincident[0] + s.coincident[1] > 0, options[t].coincidentFaces) << t;
        for (int u = 0; u < t; ++u) EXPECT_FALSE(sameWork(s, alone[size_t(u)])) << t << " " << u;
    }
    std::atomic<int> ready{0};
    std::vector<int> differing(kCalls, 0), otherWork(kCalls, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kCalls; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < kCalls) std::this_thread::yield();
            for (int round = 0; round < 6; ++round) {
                const Solids s = run(options[t]);
                const Solids& want = alone[size_t(t)];
                differing[size_t(t)] += !SameSolid(s.r, want.r) + !SameSolid(s.in, want.in) +
                                        !SameSolid(s.hollow, want.hollow);
                otherWork[size_t(t)] += !sameWork(s, want);
            }
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kCalls; ++t) {
        EXPECT_EQ(differing[size_t(t)], 0) << "groups " << options[t].wholeFaceGroups << " coincident "
                                           << options[t].coincidentFaces;
        EXPECT_EQ(otherWork[size_t(t)], 0) << "groups " << options[t].wholeFaceGroups << " coincident "
                                           << options[t].coincidentFaces;
    }
    bool valid = false;
    Volume(alone[0].r, &valid);
    EXPECT_TRUE(valid);
    EXPECT_GT(alone[0].hollow.m_faces.GetSize(), 0);
}
