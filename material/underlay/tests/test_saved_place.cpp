// Where a saved underlay reopens: each change of its place, size or turn
// made without asking it for its points (which would convert it) is kept by
// a save and reopen; the save itself changes nothing the underlay holds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "material/edit/active.h"
#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/underlay/tests/underlay_fixture.h"

using namespace underlaytest;

namespace {

constexpr DWORD kNone = 0x7fffffffu;
constexpr DWORD kElementPick = 0x03000000u;

// What the user sees of the underlay's place: its nine rectangle points,
// its turn and its size.
struct Place {
    std::vector<GPoint3d> points;
    double angle = 0.0, width = 0.0, height = 0.0, scale = 0.0;
    bool operator==(const Place& o) const {
        if (points.size() != o.points.size() || angle != o.angle || width != o.width || height != o.height ||
            scale != o.scale)
            return false;
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].x != o.points[i].x || points[i].y != o.points[i].y || points[i].z != o.points[i].z)
                return false;
        return true;
    }
};

void PrintTo(const Place& p, std::ostream* os) {
    *os << "centre (" << p.points[8].x << ", " << p.points[8].y << ") corner (" << p.points[0].x << ", "
        << p.points[0].y << ") angle " << p.angle << " size " << p.width << " x " << p.height << " scale " << p.scale;
}

Place PlaceOf(const SUnderlay& u) {
    Place p;
    for (DWORD i = 0; i < 9; ++i) p.points.push_back(u.GetPoint(i));
    p.angle = u.GetAngle().GetRadian();
    p.width = u.GetWidth();
    p.height = u.GetHeight();
    p.scale = u.GetScale();
    return p;
}

// A floor with an underlay of one line, converted where it stands, and the
// editing state over it, recording selections as the program does.
struct Building {
    SList list;
    DWORD floor = list.m_Floor.Add(u"1F");
    SMaterials ms;
    SActive active;
    SUnderlay* u = nullptr;
    Building() {
        ms.Setup(&list);
        u = dynamic_cast<SUnderlay*>(ms.MakeMaterial(SUnderlay::kBaseParts, 0, floor, kNone));
        ms.Add(u);
        u->New(GPoint3d(100, 200, 0));
        u->SetBaseSize(400, 300);
        UnderlayInfo info = Visible();
        info.polylines.Add(Polyline({{0, 0, 0}, {400, 300, 0}}));
        u->SetMapObject(info);  // converted where it stands
        u->GetSnapPoints();
        u->SetUpdate(false);
        active.Setup(&ms, nullptr);
        active.EnableSelect(true);
    }
};

// The underlay written as the project store writes it and read back into a
// container over the same schedules.
struct Reopened {
    SMaterials ms;
    SUnderlay* u = nullptr;
    Reopened(SList& list, SUnderlay& from) {
        const Bytes chunk = Store([&](CArchive& ar) { ar.WriteObject(&from); });
        CObject* read = nullptr;
        Load(chunk, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(SUnderlay)); });
        u = dynamic_cast<SUnderlay*>(read);
        ms.Setup(&list);
        SPArray<SMaterial> parked;
        parked.Add(u);
        ms.Attach(parked);
    }
};

struct Change {
    const char* name;
    std::function<void(Building&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

const Change kChanges[] = {
    {"unmoved", [](Building&) {}},
    {"moved by the editing state",
     [](Building& b) {
         b.active.Add(b.u->GetMaterialID());
         ASSERT_TRUE(b.active.MoveBy(GPoint3d(1000, 0, 0)));
         b.active.Release();
     }},
    {"dragged", [](Building& b) { b.u->MoveTo(kElementPick, GPoint3d(-300, 50, 0), false); }},
    {"reference point changed", [](Building& b) { ASSERT_TRUE(b.u->SetBasePosition(0)); }},
    {"turned", [](Building& b) { b.u->SetAngle(SRadian(0.5)); }},
    {"scaled", [](Building& b) {
         b.u->SetScale(2.0);
         b.u->SetWidth(800);
         b.u->SetHeight(600);
     }},
};

struct UnderlaySaved : ::testing::TestWithParam<Change> {};

TEST_P(UnderlaySaved, ReopensWhereItStands) {
    Building b;
    const Place before = PlaceOf(*b.u);
    GetParam().apply(b);
    const Place shown = PlaceOf(*b.u);
    if (std::string(GetParam().name) != "unmoved") ASSERT_FALSE(shown == before);

    // Saving changes nothing the underlay holds.
    const LPoint3d converted = b.u->GetStoredPosition();
    const bool pending = b.u->IsConversionPending();
    const Bytes body = BodyOf(*b.u);
    Reopened again(b.list, *b.u);
    EXPECT_EQ(b.u->GetStoredPosition(), converted);
    EXPECT_EQ(b.u->IsConversionPending(), pending);
    EXPECT_EQ(BodyOf(*b.u), body);

    ASSERT_NE(again.u, nullptr);
    EXPECT_EQ(PlaceOf(*again.u), shown);
    // Asked for its points, the reopened one converts where it stands.
    again.u->GetSnapPoints();
    EXPECT_EQ(PlaceOf(*again.u), shown);
    EXPECT_EQ(Reopened(b.list, *again.u).u->GetPosition(), again.u->GetPosition());
}

// An underlay that never moved writes the place it was converted at, byte
// for byte as before.
TEST(UnderlaySavedBytes, AnUnmovedUnderlayWritesItsConvertedPlace) {
    Building b;
    ASSERT_EQ(b.u->GetPosition(), b.u->GetStoredPosition());
    const Bytes head = Golden()
                           .u32(SUnderlay::kBodyVersion)
                           .u32(8)
                           .f64(100)
                           .f64(200)
                           .f64(0)
                           .u32(0)  // the position refers to base point 0
                           .b;
    const Bytes body = BodyOf(*b.u);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
}

INSTANTIATE_TEST_SUITE_P(Changes, UnderlaySaved, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& c) {
                             std::string name;
                             for (const char* p = c.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                             return name;
                         });

}  // namespace
