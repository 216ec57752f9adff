#include "object/base.h"

#include "geom_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using geomtest::Bytes;
using geomtest::Golden;

void ExpectPoint(const GPoint3d& p, double x, double y, double z, const char* what = "") {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
  EXPECT_NEAR(p.z, z, 1e-9) << what;
}

// Angle 90 degrees, scale 2, base point 5 at (100, 0, 10).
GBase TurnedBase() {
  GBase b(SRadian(90.0), 2.0);
  b[5] = GPoint3d(100, 0, 10);
  return b;
}

std::vector<DWORD> IterationOrder(const GBase& b) {
  std::vector<DWORD> ids;
  POSITION pos = b.GetStartPosition();
  while (pos != nullptr) {
    DWORD id;
    GPoint3d p;
    b.GetNextAssoc(pos, id, p);
    ids.push_back(id);
  }
  return ids;
}

TEST(GBaseTest, LocalToGlobalByKindOfID) {
  const GBase base = TurnedBase();
  ExpectPoint(LPoint3d(1, 0, 3, 5).ToGlobal(base), 100, 2, 16, "base 5");
  ExpectPoint(LPoint3d(1, 0, 3, 0x7fffffff).ToGlobal(base), 2, 0, 6, "no base: scale only");
  ExpectPoint(LPoint3d(1, 0, 3, 7).ToGlobal(base), 0, 2, 6, "absent: origin, angle and scale");
  const GPoint2d p2 = LPoint2d(1, 0, 5).ToGlobal(base);
  EXPECT_NEAR(p2.x, 100, 1e-9);
  EXPECT_NEAR(p2.y, 2, 1e-9);
  GPoint2d out;
  LPoint2d(1, 0, 0x7fffffff).ToGlobal(out, base);
  EXPECT_EQ(out, GPoint2d(2, 0));
  EXPECT_NEAR(LHeight(3, 5).ToGlobal(base), 16, 1e-12);
  EXPECT_NEAR(LHeight(3, 0x7fffffff).ToGlobal(base), 6, 1e-12);
  EXPECT_NEAR(LHeight(3, 7).ToGlobal(base), 6, 1e-12);
}

TEST(GBaseTest, GlobalToLocalInverts) {
  const GBase base = TurnedBase();
  for (DWORD id : {5u, 0x7fffffffu, 7u}) {
    LPoint3d p(0, 0, 0, static_cast<int>(id));
    const GPoint3d g(100, 2, 16);
    p.GlobalTo(g, base);
    EXPECT_EQ(p.id, id);
    ExpectPoint(p.ToGlobal(base), 100, 2, 16);
  }
  LPoint3d p;
  p.GlobalTo(GPoint3d(100, 2, 16), base, 5);
  EXPECT_EQ(p, LPoint3d(1, 0, 3, 5));
  LPoint2d q;
  q.GlobalTo(GPoint2d(100, 2), base, 5);
  EXPECT_EQ(q, LPoint2d(1, 0, 5));
  LHeight h;
  h.GlobalTo(16.0, base, 5);
  EXPECT_NEAR(h.value, 3, 1e-12);
  h.GlobalTo(GPoint3d(0, 0, 20), base);
  EXPECT_NEAR(h.value, 5, 1e-12);
  h.GlobalTo(GPoint3d(0, 0, 20), base, 0x7fffffff);
  EXPECT_NEAR(h.value, 10, 1e-12);
  h.GlobalTo(GPoint3d(0, 0, 20), GPoint3d(0, 0, 15));
  EXPECT_EQ(h.value, 5.0);
  EXPECT_EQ(h.ToGlobal(GPoint3d(0, 0, 1)), 6.0);
}

TEST(GBaseTest, AngleNearZeroIsTheIdentity) {
  GBase base(SRadian(359.9999999), 1.5);
  base[1] = GPoint3d(10, 20, 30);
  const GPoint3d g = LPoint3d(0.1, 0.7, 0.3, 1).ToGlobal(base);
  EXPECT_EQ(g.x, 10 + 1.5 * 0.1);
  EXPECT_EQ(g.y, 20 + 1.5 * 0.7);
  LPoint3d back(0, 0, 0, 1);
  back.GlobalTo(GPoint3d(13, 23, 33), base);
  EXPECT_EQ(back.x, 3 / 1.5);
  EXPECT_EQ(back.y, 3 / 1.5);
}

TEST(GBaseTest, ChangingTheBaseKeepsThePosition) {
  GBase base = TurnedBase();
  base[6] = GPoint3d(0, 0, 0);
  LPoint3d p(1, 0, 3, 5);
  p.SetBaseID(6, base);
  EXPECT_EQ(p.id, 6u);
  EXPECT_NEAR(p.x, 1, 1e-9);
  EXPECT_NEAR(p.y, -50, 1e-9);
  EXPECT_NEAR(p.z, 8, 1e-9);
  ExpectPoint(p.ToGlobal(base), 100, 2, 16);

  LPoint2d q(1, 0, 5);
  q.SetBaseID(6, base);
  EXPECT_NEAR(q.y, -50, 1e-9);

  LHeight h(3, 5);
  h.SetBaseID(6, base);
  EXPECT_NEAR(h.value, 8, 1e-12);
  EXPECT_EQ(h.id, 6u);
}

TEST(GBaseTest, NearestBasePointAndTies) {
  GBase empty;
  EXPECT_EQ(empty.GetNearestID(GPoint2d(1, 1)), 0x7fffffffu);
  EXPECT_EQ(empty.GetNearestID(GPoint3d(1, 1, 1)), 0x7fffffffu);
  EXPECT_EQ(empty.GetNearestID(1.0), 0x7fffffffu);

  GBase b;
  b[1] = GPoint3d(0, 0, 0);
  b[2] = GPoint3d(10, 0, 0);
  b[3] = GPoint3d(0, 0, 100);
  // In the map's order 2, 1, 3: 1 and 3 tie in plan and 1 is met first.
  ASSERT_EQ(IterationOrder(b), (std::vector<DWORD>{2, 1, 3}));
  EXPECT_EQ(b.GetNearestID(GPoint2d(1, 0)), 1u);
  EXPECT_EQ(b.GetNearestID(GPoint3d(1, 0, 90)), 3u);
  EXPECT_EQ(b.GetNearestID(GPoint3d(9, 0, 0)), 2u);
  EXPECT_EQ(b.GetNearestID(60.0), 3u);

  // Base points 1 and 2 at the same distance: the first met in the map's
  // order wins, which is 2 (bucket 5) before 1 (bucket 11) of 17.
  GBase tie;
  tie[1] = GPoint3d(0, 0, 0);
  tie[2] = GPoint3d(10, 0, 0);
  ASSERT_EQ(IterationOrder(tie), (std::vector<DWORD>{2, 1}));
  EXPECT_EQ(tie.GetNearestID(GPoint2d(5, 0)), 2u);
  EXPECT_EQ(tie.GetNearestID(GPoint3d(5, 0, 0)), 2u);
  EXPECT_EQ(tie.GetNearestID(0.0), 2u);

  // ChangeBase refers the point to that base point without moving it.
  const GBase from = TurnedBase();
  LPoint3d p(0, 0, 0, 5);
  p.GlobalTo(GPoint3d(5, 3, 1), from);
  p.ChangeBase(from, tie);
  EXPECT_EQ(p.id, 2u);
  ExpectPoint(p.ToGlobal(tie), 5, 3, 1);
  LPoint2d q(0, 0, 0x7fffffff);
  q.GlobalTo(GPoint2d(7, 0), from);
  q.ChangeBase(from, tie);
  EXPECT_EQ(q.id, 2u);
  EXPECT_NEAR(q.x, -3, 1e-12);
  LHeight h(2, 0x7fffffff);
  h.ChangeBase(from, tie);
  EXPECT_EQ(h.id, 2u);
  EXPECT_NEAR(h.value, 4, 1e-12);
  // An empty target leaves the value without a base point, scaled only.
  LPoint3d r(1, 0, 3, 5);
  r.ChangeBase(from, GBase());
  EXPECT_EQ(r.id, 0x7fffffffu);
  ExpectPoint(GPoint3d(r.x, r.y, r.z), 100, 2, 16);
}

TEST(GBaseTest, MovingAndMirroring) {
  const GBase base = TurnedBase();
  LPoint2d p(1, 0, 5);  // global (100, 2)
  p.MoveBy(GPoint2d(0, 4), base);
  EXPECT_NEAR(p.x, 3, 1e-9);  // (0, 4) turned back by 90 degrees and halved
  EXPECT_NEAR(p.y, 0, 1e-9);
  LPoint3d q(1, 0, 3, 5);
  q.MoveBy(GPoint3d(2, 0, 2), base);
  ExpectPoint(q.ToGlobal(base), 102, 2, 18);
  LHeight h(3, 5);
  h.MoveBy(1.0, base);
  EXPECT_EQ(h.value, 4.0);
  EXPECT_NEAR(h.ToGlobal(base), 18, 1e-12);
  h.MoveBy(GPoint3d(9, 9, 1), base);
  EXPECT_EQ(h.value, 5.0);

  GBase plain;
  plain[1] = GPoint3d(0, 0, 0);
  LPoint2d m(3, 4, 1);
  m.MirrorBy(GPoint2d(-5, 0), GPoint2d(5, 0), plain);
  EXPECT_NEAR(m.x, 3, 1e-9);
  EXPECT_NEAR(m.y, -4, 1e-9);
  LPoint2d through(3, 4, 1);
  through.MirrorBy(GPoint2d(1, 1), GPoint2d(1, 1), plain);  // a and b coincide: through a
  EXPECT_NEAR(through.x, -1, 1e-9);
  EXPECT_NEAR(through.y, -2, 1e-9);
  LPoint2d onA(1, 1, 1);
  onA.MirrorBy(GPoint2d(1, 1), GPoint2d(4, 5), plain);
  EXPECT_NEAR(onA.x, 1, 1e-9);
  EXPECT_NEAR(onA.y, 1, 1e-9);
  LPoint2d diag(2, 0, 1);
  diag.MirrorBy(GPoint2d(0, 0), GPoint2d(3, 3), plain);
  EXPECT_NEAR(diag.x, 0, 1e-9);
  EXPECT_NEAR(diag.y, 2, 1e-9);

  LPoint3d s(1, 2, 8, 1);
  s.MirrorBy(GVector3d(0, 0, 1), GPoint3d(7, 7, 5), plain);
  ExpectPoint(GPoint3d(s.x, s.y, s.z), 1, 2, 2);
}

TEST(GBaseTest, OriginAndAngleForms) {
  const GPoint2d g = LPoint2d(1, 0, 9).ToGlobal(GPoint2d(10, 10), SRadian(90.0));
  EXPECT_NEAR(g.x, 10, 1e-12);
  EXPECT_NEAR(g.y, 11, 1e-12);
  const GPoint3d g3 = LPoint3d(1, 0, 2, 9).ToGlobal(GPoint3d(10, 10, 5), SRadian(90.0));
  ExpectPoint(g3, 10, 11, 7);
  LPoint2d l(0, 0, 9);
  l.GlobalTo(GPoint2d(10, 11), GPoint2d(10, 10), SRadian(90.0));
  EXPECT_NEAR(l.x, 1, 1e-12);
  EXPECT_NEAR(l.y, 0, 1e-12);
  EXPECT_EQ(l.id, 9u);
  LPoint3d l3(0, 0, 0, 9);
  l3.GlobalTo(GPoint3d(10, 11, 7), GPoint3d(10, 10, 5), SRadian(90.0));
  EXPECT_NEAR(l3.x, 1, 1e-12);
  EXPECT_EQ(l3.z, 2.0);
}

TEST(LocalValueTest, EqualityAndOffsets) {
  EXPECT_FALSE(LPoint2d(1, 2, 5) == LPoint2d(1, 2, 6));
  EXPECT_TRUE(LPoint2d(1, 2, 5) == LPoint2d(1.0001, 2, 5));
  EXPECT_TRUE(LPoint2d(1, 2, 5) != LPoint2d(1.00011, 2, 5));
  EXPECT_FALSE(LPoint3d(1, 2, 3, 5) == LPoint3d(1, 2, 3, 6));
  EXPECT_FALSE(LHeight(1, 5) == LHeight(1, 6));
  EXPECT_TRUE(LHeight(1, 5) == LHeight(1.0001, 5));
  EXPECT_EQ(LPoint2d().id, 0x7fffffffu);
  EXPECT_EQ(LHeight().id, 0x7fffffffu);

  LPoint3d p(1, 2, 3, 5);
  p -= LPoint3d(1, 1, 1, 8);
  EXPECT_EQ(p, LPoint3d(0, 1, 2, 5));
  p += LPoint3d(1, 1, 1, 8);
  EXPECT_EQ(p, LPoint3d(1, 2, 3, 5));
  LPoint2d q(1, 2, 5);
  q += LPoint2d(1, 1, 8);
  EXPECT_EQ(q, LPoint2d(2, 3, 5));
  q -= LPoint2d(2, 2, 8);
  EXPECT_EQ(q, LPoint2d(0, 1, 5));
  const LPoint3d lifted = LPoint2d(1, 2, 5);
  EXPECT_EQ(lifted, LPoint3d(1, 2, 0, 5));
}

TEST(GBaseTest, LookupsCopiesAndMapStorage) {
  GBase b(SRadian(30.0), 3.0);
  EXPECT_TRUE(b.IsEmpty(4));
  const GBase& cb = b;
  EXPECT_EQ(cb[4], GPoint3d(0, 0, 0));
  EXPECT_TRUE(b.IsEmpty(4));  // the const lookup adds nothing
  b[4];
  EXPECT_FALSE(b.IsEmpty(4));  // the other one adds the origin
  EXPECT_EQ(cb[4], GPoint3d(0, 0, 0));
  b[4] = GPoint3d(1, 2, 3);
  b[1] = GPoint3d(4, 5, 6);

  const GBase copy = b;
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy[4], GPoint3d(1, 2, 3));
  EXPECT_TRUE(copy.angle == SRadian(30.0));
  EXPECT_EQ(copy.scale, 3.0);
  GBase assigned;
  assigned[9] = GPoint3d();
  assigned = b;
  EXPECT_TRUE(assigned.IsEmpty(9));
  EXPECT_EQ(assigned.scale, 3.0);
  assigned = assigned;
  EXPECT_EQ(assigned.GetCount(), 2);

  // Count, then ID and 24 point bytes per entry in the map's order: key 1
  // hashes to bucket 11, key 4 to bucket 10.
  const Bytes golden = Golden().u16(2).u32(4).d(1).d(2).d(3).u32(1).d(4).d(5).d(6);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { b.Serialize(ar); }), golden);
  GBase loaded(SRadian(45.0), 7.0);
  geomtest::Load(golden, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded[1], GPoint3d(4, 5, 6));
  EXPECT_EQ(loaded[4], GPoint3d(1, 2, 3));
  EXPECT_TRUE(loaded.angle == SRadian(45.0));  // not part of the record
  EXPECT_EQ(loaded.scale, 7.0);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { loaded.Serialize(ar); }), golden);
}

TEST(LocalValueTest, StoredLayouts) {
  LPoint2d p(1.5, -2, 7);
  const Bytes p2 = Golden().d(1.5).d(-2).u32(7);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { p.Serialize(ar, 3); }), p2);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { p.SerializeOld(ar); }), p2);
  LPoint3d q(1, 2, 3, 0x7fffffff);
  const Bytes q3 = Golden().d(1).d(2).d(3).u32(0x7fffffff);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { q.Serialize(ar, 0); }), q3);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { q.SerializeOld(ar); }), q3);
  LHeight h(2.25, 12);
  const Bytes hb = Golden().d(2.25).u32(12);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { h.Serialize(ar, 0); }), hb);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { h.SerializeOld(ar); }), hb);

  LPoint2d p2back;
  LPoint3d q3back;
  LHeight hback;
  geomtest::Load(p2, [&](CArchive& ar) { p2back.SerializeOld(ar); });
  geomtest::Load(q3, [&](CArchive& ar) { q3back.Serialize(ar, 0); });
  geomtest::Load(hb, [&](CArchive& ar) { hback.Serialize(ar, 0); });
  EXPECT_EQ(p2back, p);
  EXPECT_EQ(q3back, q);
  EXPECT_EQ(hback, h);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { p2back.Serialize(ar, 0); }), p2);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { q3back.SerializeOld(ar); }), q3);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { hback.SerializeOld(ar); }), hb);
  EXPECT_THROW(geomtest::Load(Golden().d(1).d(2), [&](CArchive& ar) { q3back.Serialize(ar, 0); }),
               CArchiveException);
}

}  // namespace
