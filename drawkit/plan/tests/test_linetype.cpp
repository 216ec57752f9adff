#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawkit/plan/linetype.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/view.h"
#include "platform/core/exceptions.h"
#include "platform/gfx/dc.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

constexpr uint32_t kNone = 0x7fffffff;

std::vector<double> Pattern(const SPlanLineType& lt) {
    std::vector<double> out;
    for (int i = 0; i < lt.GetSize(); ++i) out.push_back(lt[i]);
    return out;
}

SPlanLineType Custom(std::initializer_list<double> values) {
    SPlanLineType lt;
    lt.SetSize(static_cast<int>(values.size()));
    int i = 0;
    for (double v : values) lt[i++] = v;
    return lt;
}

GPoints2d Points(std::initializer_list<GPoint2d> list) {
    GPoints2d p;
    for (const GPoint2d& q : list) p.Add(q);
    return p;
}

void ExpectPattern(const SPlanLineType& lt, const std::vector<double>& want) {
    const std::vector<double> got = Pattern(lt);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
}

}  // namespace

TEST(PlanLineType, StandardPatterns) {
    struct Case {
        int type;
        double length;
        std::vector<double> pattern;
    };
    const Case cases[] = {
        {0, 12.0, {}},
        {1, 0.5, {0.25, -0.5, 0.25}},  // raised to 1
        {1, 4.0, {1.0, -2.0, 1.0}},
        {2, 10.0, {3.0, -1.5, 1.0, -1.5, 3.0}},
        {2, 2.0, {2.0, -1.5, 1.0, -1.5, 2.0}},  // raised to 8
        {3, 5.0, {1.75, -1.5, 1.0, -1.5, 1.0, -1.5, 1.75}},
        {3, 14.5, {4.0, -1.5, 1.0, -1.5, 1.0, -1.5, 4.0}},
    };
    for (const Case& c : cases) {
        SPlanLineType lt;
        EXPECT_TRUE(lt.Setup(c.type, c.length));
        SCOPED_TRACE(c.type);
        ExpectPattern(lt, c.pattern);
        EXPECT_EQ(lt.GetType(), c.type);
    }
    // A custom type keeps whatever pattern there is.
    SPlanLineType custom = Custom({1.0, -2.0});
    custom.Setup(4, 30.0);
    ExpectPattern(custom, {1.0, -2.0});
}

TEST(PlanLineType, TypeSizeAndLengthChanges) {
    SPlanLineType lt(CString(u"n"), 2, 10.0, CString());
    EXPECT_DOUBLE_EQ(lt.GetLength(), 10.0);
    EXPECT_TRUE(lt.SetSize(3));
    EXPECT_EQ(lt.GetType(), 4);
    lt[0] = 6.0;
    lt[1] = -4.0;
    lt[2] = 2.0;
    EXPECT_TRUE(lt.SetLength(6.0));  // custom: scaled
    ExpectPattern(lt, {3.0, -2.0, 1.0});
    EXPECT_TRUE(lt.SetType(1));  // rebuilt at the current total
    ExpectPattern(lt, {1.5, -3.0, 1.5});
    EXPECT_TRUE(lt.SetLength(8.0));
    ExpectPattern(lt, {2.0, -4.0, 2.0});
    SPlanLineType zero = Custom({0.0, 0.0});
    EXPECT_TRUE(zero.SetLength(5.0));  // a zero total stays as it is
    ExpectPattern(zero, {0.0, 0.0});
    EXPECT_FALSE(lt.SetName(CString()));
    EXPECT_FALSE(lt.SetComment(CString()));
}

TEST(PlanLineType, NamesAndComments) {
    EXPECT_EQ(SPlanLineType::GetTypeName(0), CString(u"実線"));
    EXPECT_EQ(SPlanLineType::GetTypeName(1), CString(u"点線･破線"));
    EXPECT_EQ(SPlanLineType::GetTypeName(4), CString(u"カスタマイズ"));
    EXPECT_TRUE(SPlanLineType::GetTypeName(5).IsEmpty());
    EXPECT_EQ(SPlanLineType(CString(u"a"), 2, 10.0, CString()).GetComment(), CString(u"一点鎖線[10㎜]"));
    EXPECT_EQ(SPlanLineType(CString(u"a"), 1, 2.5, CString()).GetComment(), CString(u"破線[2.5㎜]"));
    EXPECT_EQ(SPlanLineType(CString(u"a"), 3, 12.125, CString()).GetComment(), CString(u"二点鎖線[12.13㎜]"));
    EXPECT_EQ(SPlanLineType(CString(u"a"), 0, 0.0, CString()).GetComment(), CString(u"実線"));
    EXPECT_EQ(SPlanLineType(CString(u"a"), 1, 2.5, CString(u"c")).GetComment(), CString(u"c"));
    EXPECT_EQ(SPlanLineType(CString(u"a"), 3, 0.0, CString()).GetSimpleLineType(), 4);
    EXPECT_EQ(Custom({1.0, -1.0}).GetSimpleLineType(), 0);
}

TEST(PlanLineType, NormalisingPatterns) {
    struct Case {
        std::vector<double> in, out;
    };
    const Case cases[] = {
        {{2.0, -1.0, 3.0}, {2.5, -1.0, 2.5}},
        {{-1.0, 2.0, -1.0}, {-1.0, 2.0, -1.0}},
        {{2.0, -1.0}, {1.0, -1.0, 1.0}},
        {{-1.0, 4.0}, {2.0, -1.0, 2.0}},
        {{1.0, 2.0, -1.0, 1.0}, {2.0, -1.0, 2.0}},  // dashes merged first
        {{1.0, 2.0}, {}},                           // one dash left: solid
        {{-3.0}, {}},
    };
    for (const Case& c : cases) {
        // Normalising happens on reading a stored record.
        SPlanLineType lt;
        lt.SetSize(static_cast<int>(c.in.size()));
        for (size_t i = 0; i < c.in.size(); ++i) lt[static_cast<int>(i)] = c.in[i];
        lt.Setup();
        ExpectPattern(lt, c.out);
    }
}

TEST(PlanLineType, DashesAlongAPolyline) {
    // Pattern length 10.
    SPlanLineType lt = Custom({2.5, -5.0, 2.5});
    // Length 25: three periods stretched by 25/30.
    SArray<GPoints2d> out = lt.GetDrawLines(Points({GPoint2d(0, 0), GPoint2d(25, 0)}));
    ASSERT_EQ(out.GetSize(), 4);
    const double f = 25.0 / 30.0;
    EXPECT_NEAR(out[0][1].x, 2.5 * f, 1e-9);
    EXPECT_NEAR(out[1][0].x, 7.5 * f, 1e-9);
    EXPECT_NEAR(out[1][2].x, 12.5 * f, 1e-9);  // two half dashes make one
    EXPECT_NEAR(out[3][0].x, 27.5 * f, 1e-9);
    EXPECT_NEAR(out[3][1].x, 25.0, 1e-9);
    // Length 4: below half a period, drawn solid.
    out = lt.GetDrawLines(Points({GPoint2d(0, 0), GPoint2d(4, 0)}));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(out[0].GetSize(), 2);
    // A dash across a vertex turns the corner and holds the vertex.
    out = lt.GetDrawLines(Points({GPoint2d(0, 0), GPoint2d(8, 0), GPoint2d(8, 2)}));
    ASSERT_EQ(out.GetSize(), 2);
    ASSERT_EQ(out[1].GetSize(), 3) << out[1][0].x << "," << out[1][0].y << " " << out[1][1].x << "," << out[1][1].y;
    EXPECT_NEAR(out[1][0].x, 7.5, 1e-9);
    EXPECT_EQ(out[1][1], GPoint2d(8, 0));
    EXPECT_NEAR(out[1][2].y, 2.0, 1e-9);
    // Special inputs.
    EXPECT_EQ(lt.GetDrawLines(GPoints2d()).GetSize(), 0);
    out = lt.GetDrawLines(Points({GPoint2d(1, 1)}));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(out[0].GetSize(), 2);
    EXPECT_EQ(lt.GetDrawLines(Points({GPoint2d(1, 1), GPoint2d(1, 1)})).GetSize(), 0);
    EXPECT_EQ(SPlanLineType().GetDrawLines(Points({GPoint2d(0, 0), GPoint2d(1, 0), GPoint2d(1, 1)}))[0].GetSize(), 3);
}

TEST(PlanLineType, StoredRecord) {
    SPlanLineType lt(CString(u"点線"), 1, 4.0, CString(u"c"));
    const Bytes bytes = plantest::Store([&](CArchive& ar) { lt.Serialize(ar); });
    Rec r;
    r.base(kNone, kNone, 0).i32(10).str("\x93\x5f\x90\xfc").str("c").i32(1).i32(3).f64(1.0).f64(-2.0).f64(1.0);
    EXPECT_EQ(bytes, r.bytes);

    SPlanLineType back;
    plantest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetName(), CString(u"点線"));
    EXPECT_EQ(back.GetComment(), CString(u"c"));
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { back.Serialize(ar); }), bytes);

    // A stored pattern is normalised on reading.
    Rec older;
    older.base(3, kNone, 0).i32(10).str("x").str("").i32(4).i32(3).f64(2.0).f64(-1.0).f64(3.0);
    plantest::Load(older.bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ExpectPattern(back, {2.5, -1.0, 2.5});
    EXPECT_EQ(back.GetObjectID(), 3u);

    // Counts beyond the stream and negative counts raise.
    for (int32_t count : {-1, 1000}) {
        Rec bad;
        bad.base(3, kNone, 0).i32(10).str("x").str("").i32(4).i32(count).f64(1.0);
        EXPECT_THROW(plantest::Load(bad.bytes, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
    }
}

namespace {

struct Segment {
    POINT a, b;
};

std::vector<Segment> Lines(const CDC& dc) {
    std::vector<Segment> out;
    for (const auto& call : dc.Calls())
        if (call.name == "LineTo" && call.points.size() == 2) out.push_back({call.points[0], call.points[1]});
    return out;
}

class PlanLineTypeDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::gfx::EnsureGuiApplication(); }
    PlanLineTypeDraw() {
        view.SetCenter(0, 0);
        view.SetScale(1.0);
    }
    SPlanView view;
};

}  // namespace

TEST_F(PlanLineTypeDraw, DrawLineDrawsTheDashes) {
    SPlanLineType lt = Custom({25.0, -50.0});
    CRecordingDC dc;
    dc.StartRecording();
    lt.DrawLine(dc, Points({GPoint2d(0, 0), GPoint2d(300, 0)}), view);
    const std::vector<Segment> lines = Lines(dc);
    // Four periods: dashes 0-25, 75-100, 150-175, 225-250.
    ASSERT_EQ(lines.size(), 4u);
    const LONG xs[][2] = {{0, 25}, {75, 100}, {150, 175}, {225, 250}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::abs(lines[i].a.x), std::abs(xs[i][0])) << i;
        EXPECT_EQ(std::abs(lines[i].b.x), std::abs(xs[i][1])) << i;
    }
    // One point: a dot.
    dc.ClearCalls();
    lt.DrawLine(dc, Points({GPoint2d(5, 5)}), view);
    ASSERT_EQ(Lines(dc).size(), 1u);
    EXPECT_EQ(Lines(dc)[0].a.x, Lines(dc)[0].b.x);
}

TEST_F(PlanLineTypeDraw, IncrementalDrawingCarriesThePattern) {
    SPlanLineType lt = Custom({5.0, -10.0});
    CRecordingDC dc;
    dc.StartRecording();
    lt.MoveTo(dc, GPoint2d(0, 0), view);
    lt.LineTo(dc, GPoint2d(12, 0), view, false);  // dash 0-5, gap 5-15 runs on
    lt.LineTo(dc, GPoint2d(28, 0), view, false);  // gap to 15, dash 15-20, gap from 20
    std::vector<Segment> lines = Lines(dc);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::abs(lines[0].a.x), 0);
    EXPECT_EQ(std::abs(lines[0].b.x), 5);
    EXPECT_EQ(std::abs(lines[1].a.x), 15);
    EXPECT_EQ(std::abs(lines[1].b.x), 20);

    // Connected: a gap at the start of a segment is drawn with the next dash,
    // and the segment ends in a line.
    dc.ClearCalls();
    lt.MoveTo(dc, GPoint2d(0, 0), view);
    lt.LineTo(dc, GPoint2d(8, 0), view, false);  // dash 0-5, in the gap
    lt.LineTo(dc, GPoint2d(12, 0), view, true);
    lines = Lines(dc);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::abs(lines[1].a.x), 8);
    EXPECT_EQ(std::abs(lines[1].b.x), 12);

    // A zero pattern draws solid and does not loop.
    SPlanLineType zero = Custom({0.0, 0.0});
    dc.ClearCalls();
    zero.MoveTo(dc, GPoint2d(0, 0), view);
    zero.LineTo(dc, GPoint2d(10, 0), view, false);
    EXPECT_EQ(Lines(dc).size(), 1u);
}
