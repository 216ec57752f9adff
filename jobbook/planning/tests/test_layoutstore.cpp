// Stored layouts, casts and separator lines, the separators' counts and the
// drawing of a layout.
#include <gtest/gtest.h>

#include <cmath>

#include "jobbook/planning/tests/layout_test.h"
#include "jobbook/planning/tests/planning_test.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using layouttest::Fixture;
using layouttest::Rect;
using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr DWORD kNone = 0x7fffffff;

// A line set: its normal (x, y, z, length), then the count and segments.
Bytes& Lines(Bytes& b, bool old, const std::vector<SLine3d>& segs = {}, double nz = 1) {
    b.f64(0).f64(0).f64(nz).f64(1);
    if (old)
        b.i32(int(segs.size()));
    else
        b.u16(uint16_t(segs.size()));
    for (const SLine3d& s : segs)
        b.f64(s.start.x).f64(s.start.y).f64(s.start.z).f64(s.end.x).f64(s.end.y).f64(s.end.z);
    return b;
}

const SLine3d kSeg(GPoint3d(1, 2, 3), GPoint3d(4, 5, 6));

SModuleLayout::Cast SampleCast() {
    SModuleLayout::Cast c;
    c.number = 5;
    c.size = 7;
    c.kind = 3;
    c.width = 1.5;
    c.height = 2.5;
    c.upperNumber = 6;
    c.lowerNumber = kNone;
    c.flags = 3;
    c.Add(kSeg);
    c.pieceLines.Add(SLines3d());
    c.pieceRects.Add(SRect2d(1, 2, 3, 4));
    return c;
}

Bytes CastBytes(bool old, int version = 11) {
    Bytes b;
    if (old) b.i32(version);
    b.u32(5);
    if (old && version < 11) b.u32(0xdeadbeef);
    b.i32(7).i32(3).f64(1.5).f64(2.5).u32(6).u32(kNone).u32(3);  // size before kind
    Lines(b, old, {kSeg});
    if (old)
        b.i32(1);
    else
        b.u16(1);
    Lines(b, old);
    b.f64(1).f64(2).f64(3).f64(4);
    Lines(b, old);
    Lines(b, old);
    return b;
}

void ExpectSample(const SModuleLayout::Cast& c) {
    EXPECT_EQ(c.number, 5u);
    EXPECT_EQ(c.size, 7);
    EXPECT_EQ(c.kind, 3);
    EXPECT_EQ(c.width, 1.5);
    EXPECT_EQ(c.upperNumber, 6u);
    EXPECT_EQ(c.lowerNumber, kNone);
    EXPECT_TRUE(c.IsPlywoodHorizontal());
    EXPECT_TRUE(c.IsJoistHorizontal());
    ASSERT_EQ(c.GetSize(), 1);
    EXPECT_EQ(c[0], kSeg);
    ASSERT_EQ(c.pieceRects.GetSize(), 1);
    EXPECT_EQ(c.pieceRects[0], SRect2d(1, 2, 3, 4));
}

TEST(LayoutStore, CastWritesItsSizeBeforeItsKind) {
    SModuleLayout::Cast c = SampleCast();
    EXPECT_EQ(Store([&](CArchive& ar) { c.Serialize(ar, 11); }), CastBytes(false));
    EXPECT_EQ(Store([&](CArchive& ar) { c.SerializeOld(ar); }), CastBytes(true));
    for (bool old : {false, true}) {
        SModuleLayout::Cast r;
        EXPECT_TRUE(Load(CastBytes(old), [&](CArchive& ar) { old ? r.SerializeOld(ar) : r.Serialize(ar, 11); }));
        ExpectSample(r);
    }
    // Version 10 carries one more value after the cast number.
    SModuleLayout::Cast r;
    EXPECT_TRUE(Load(CastBytes(true, 10), [&](CArchive& ar) { r.SerializeOld(ar); }));
    ExpectSample(r);
}

struct LayoutBytes {
    bool old = false;
    int version = 11;  // of the part (current) or of the older record
    Bytes Make() const {
        Bytes b;
        if (old) b.i32(version);
        b.i32(4).u32(9);
        if (old && version < 12) b.i32(4).u32(9);
        b.i32(2).i32(0).i32(1).f64(1800).f64(3000).i32(0).i32(kNone).i32(0);
        b.f64(1).f64(2).f64(3);
        b.f64(1).f64(0).f64(0).f64(1);
        b.f64(0).f64(1).f64(0).f64(1);
        for (int i = 0; i < 12; ++i) b.f64(0);
        if (old && version < 11) {
            b.i32(11).i32(0);
            return b;
        }
        Lines(b, old, {kSeg});
        // Separators: a plain int count before version 14.
        if (version < 14)
            b.i32(1);
        else
            b.u16(1);
        b.f64(0).f64(0).f64(0).f64(0).f64(0).f64(500).u32(1);
        for (int i = 0; i < 4; ++i) Lines(b, old);
        if (!old || version >= 13) Lines(b, old, {kSeg});  // beam lines
        if (old)
            b.i32(1);
        else
            b.u16(1);
        const Bytes cast = CastBytes(old);
        b.insert(b.end(), cast.begin(), cast.end());
        if (old)
            b.i32(11).i32(0);
        else
            b.i32(0);
        return b;
    }
};

SModuleLayout* SampleLayout(SModuleReport& report) {
    auto* l = new SModuleLayout(&report);
    Bytes b = LayoutBytes{}.Make();
    EXPECT_TRUE(Load(b, [&](CArchive& ar) { l->Serialize(ar, 11); }));
    return l;
}

TEST(LayoutStore, CurrentLayoutRoundTrips) {
    SModuleReport report;
    std::unique_ptr<SModuleLayout> l(SampleLayout(report));
    EXPECT_EQ(l->GetNumber(), 4);
    EXPECT_EQ(l->GetShapeID(), 9u);
    EXPECT_EQ(l->GetFloorType(), 2);
    EXPECT_EQ(l->GetClassifyIndex(), 1);
    EXPECT_EQ(l->GetWidth(), 3000);
    EXPECT_EQ(l->GetOrigin(), GPoint3d(1, 2, 3));
    EXPECT_EQ(l->GetJoistDirection().y, 1);
    ASSERT_EQ(l->GetSeparators().GetSize(), 1);
    EXPECT_TRUE(l->GetSeparators()[0].IsHalfCount());
    ASSERT_EQ(l->GetBeamLines().GetSize(), 1);
    ASSERT_EQ(l->GetCasts().GetSize(), 1);
    EXPECT_EQ(l->GetCasts()[0].layout, l.get());
    ExpectSample(l->GetCasts()[0]);
    EXPECT_EQ(Store([&](CArchive& ar) { l->Serialize(ar, 11); }), LayoutBytes{}.Make());
    // A later part version counts its separators in the archive encoding.
    LayoutBytes v14{false, 14};
    std::unique_ptr<SModuleLayout> r(new SModuleLayout(&report));
    EXPECT_TRUE(Load(v14.Make(), [&](CArchive& ar) { r->Serialize(ar, 14); }));
    EXPECT_EQ(Store([&](CArchive& ar) { r->Serialize(ar, 14); }), v14.Make());
    // A copy is deep and owns its casts.
    SModuleLayout copy(*l);
    EXPECT_EQ(copy.GetCasts()[0].layout, &copy);
    EXPECT_EQ(Store([&](CArchive& ar) { copy.Serialize(ar, 11); }), LayoutBytes{}.Make());
}

TEST(LayoutStore, OlderLayoutsByVersion) {
    SModuleReport report;
    std::unique_ptr<SModuleLayout> l(SampleLayout(report));
    EXPECT_EQ(Store([&](CArchive& ar) { l->SerializeOld(ar); }), (LayoutBytes{true, 13}.Make()));
    struct Case {
        int version;
        int casts, beams;
        bool outline;
    } cases[] = {{13, 1, 1, true}, {12, 1, 0, true}, {11, 1, 0, true}, {10, 0, 0, false}};
    for (const Case& c : cases) {
        SModuleLayout r(&report);
        EXPECT_TRUE(Load(LayoutBytes{true, c.version}.Make(), [&](CArchive& ar) { r.SerializeOld(ar); }))
            << c.version;
        EXPECT_EQ(r.GetNumber(), 4) << c.version;
        EXPECT_EQ(r.GetShapeID(), 9u);
        EXPECT_EQ(r.GetClassifyIndex(), 1);
        EXPECT_EQ(r.GetCasts().GetSize(), c.casts) << c.version;
        EXPECT_EQ(r.GetBeamLines().GetSize(), c.beams) << c.version;
        EXPECT_EQ(r.GetSize() > 0, c.outline) << c.version;
        EXPECT_EQ(r.GetSeparators().GetSize(), c.outline ? 1 : 0);
    }
}

TEST(LayoutStore, DamagedRecordsRaiseTheArchiveException) {
    const Bytes full = LayoutBytes{}.Make();
    for (size_t cut : {size_t(3), size_t(100), full.size() / 2, full.size() - 1}) {
        SModuleReport report;
        SModuleLayout r(&report);
        Bytes part(full);
        part.resize(cut);
        EXPECT_THROW(Load(part, [&](CArchive& ar) { r.Serialize(ar, 11); }), CArchiveException) << cut;
    }
    // An older record with a negative or impossible cast count.
    for (int count : {-1, 0x7ffffff0}) {
        Bytes b = LayoutBytes{true, 12}.Make();
        b.resize(b.size() - CastBytes(true).size() - 8 - 4);
        b.i32(count);
        SModuleReport report;
        SModuleLayout r(&report);
        EXPECT_THROW(Load(b, [&](CArchive& ar) { r.SerializeOld(ar); }), CArchiveException) << count;
    }
}

TEST(LayoutStore, EngineLayoutRoundTrips) {
    Fixture f;
    SModuleLayout* layout = f.Make(Rect(0, 0, 3000, 1800));
    layout->AddModuleCast(SRect2d(0, 0, 3000, 1800), false, false);
    layout->GetSeparators().Add(SSeparatorLine(GPoint3d(1, 1, 0), GPoint3d(1, 1, 200), false, false));
    for (bool old : {false, true}) {
        const auto first = Store([&](CArchive& ar) { old ? layout->SerializeOld(ar) : layout->Serialize(ar, 11); });
        SModuleLayout r(&f.report);
        EXPECT_TRUE(Load(first, [&](CArchive& ar) { old ? r.SerializeOld(ar) : r.Serialize(ar, 11); }));
        EXPECT_EQ(r.GetCasts().GetSize(), 4);
        EXPECT_EQ(Store([&](CArchive& ar) { old ? r.SerializeOld(ar) : r.Serialize(ar, 11); }), first);
    }
}

TEST(LayoutStore, CastsWithoutLinesReadBackInEitherForm) {
    SModuleReport report;
    SModuleLayout layout(&report);
    layout.GetCasts().SetSize(2);  // the smallest casts a record can hold
    for (bool old : {false, true}) {
        const auto bytes = Store([&](CArchive& ar) { old ? layout.SerializeOld(ar) : layout.Serialize(ar, 11); });
        SModuleLayout r(&report);
        EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { old ? r.SerializeOld(ar) : r.Serialize(ar, 11); })) << old;
        EXPECT_EQ(r.GetCasts().GetSize(), 2);
    }
}

// ---------------------------------------------------------------- separators

Bytes SeparatorBytes(bool archiveCount, DWORD flags) {
    Bytes b;
    if (archiveCount)
        b.u16(1);
    else
        b.i32(1);
    b.f64(1).f64(2).f64(3).f64(4).f64(5).f64(6).u32(flags);
    return b;
}

TEST(SeparatorLines, CountEncodingFollowsTheVersion) {
    SSeparatorLines lines;
    lines.Add(SSeparatorLine(GPoint3d(1, 2, 3), GPoint3d(4, 5, 6), true, true));
    EXPECT_EQ(lines[0].flags, 3u);
    EXPECT_EQ(Store([&](CArchive& ar) { lines.Serialize(ar, 11); }), SeparatorBytes(false, 3));
    EXPECT_EQ(Store([&](CArchive& ar) { lines.Serialize(ar, 14); }), SeparatorBytes(true, 3));
    for (int version : {11, 14}) {
        SSeparatorLines r;
        EXPECT_TRUE(Load(SeparatorBytes(version >= 14, 1), [&](CArchive& ar) { r.Serialize(ar, version); }));
        ASSERT_EQ(r.GetSize(), 1);
        EXPECT_TRUE(r[0].IsHalfCount());
        EXPECT_FALSE(r[0].IsTemporary());
        EXPECT_EQ(r[0].end, GPoint3d(4, 5, 6));
    }
    SSeparatorLines empty;
    EXPECT_EQ(Store([&](CArchive& ar) { empty.Serialize(ar, 11); }), Bytes().i32(0));
    Bytes bad = Bytes().i32(-1);
    EXPECT_THROW(Load(bad, [&](CArchive& ar) { empty.Serialize(ar, 11); }), CArchiveException);
}

int Separators(const SModuleList& list) { return list.GetCount(kNone, SModule::Separator, kNone, kNone, 0); }

TEST(SeparatorLines, HalvesCountTogetherAndTemporaryTiesHaveNoLength) {
    SModuleReport report;
    struct Case {
        bool half, temporary;
        int expected;
    } cases[] = {{false, false, 3}, {true, false, 2}, {false, true, 3}};
    for (const Case& c : cases) {
        SSeparatorLines lines;
        for (int i = 0; i < 3; ++i)
            lines.Add(SSeparatorLine(GPoint3d(i * 100, 0, 0), GPoint3d(i * 100, 0, 200), c.half, c.temporary));
        SModuleList list(&report);
        EXPECT_TRUE(lines.CalcModule(list, &report, 1, 4, 0));
        EXPECT_EQ(Separators(list), c.expected) << c.half << c.temporary;
        SPArray<SModule> found;
        list.GetModule(found, SModule::Separator, kNone, kNone);
        ASSERT_EQ(found.GetSize(), 1);
        EXPECT_EQ(found[0]->GetSize(), c.temporary ? 0 : 200);
    }
    SModuleList list(&report);
    EXPECT_TRUE(SSeparatorLines().CalcModule(list, &report, 1, 4, 0));
    EXPECT_EQ(list.GetSize(), 0);
}

// ---------------------------------------------------------------- drawing

std::vector<const platform::gfx::DcCall*> Calls(const CRecordingDC& dc, const char* name) {
    std::vector<const platform::gfx::DcCall*> found;
    for (const auto& c : dc.Calls())
        if (c.name == name) found.push_back(&c);
    return found;
}

TEST(LayoutDrawing, SupportEndsAreCirclesAsTheViewSeesThem) {
    platform::gfx::EnsureGuiApplication();
    Fixture f;
    f.rule.UseSupport(true);
    f.rule.UseSeparator(true);
    SModuleLayout* layout = f.Make(Rect(0, 0, 1800, 1800, 3000));
    layout->GetSupportLines().Add(SLine3d(GPoint3d(300, 300, 2900), GPoint3d(300, 300, 0)));
    layout->GetSeparators().Add(SSeparatorLine(GPoint3d(10, 0, 0), GPoint3d(10, 0, 0), false, true));
    layout->GetSeparators().Add(SSeparatorLine(GPoint3d(20, 0, 0), GPoint3d(20, 100, 0), true, false));
    struct Case {
        double yDegrees;
    } cases[] = {{0}, {-90}};
    for (const Case& c : cases) {
        SView view(GPoint2d(500, 400), GPoint3d(), 0.1, 0, c.yDegrees);
        CRecordingDC dc;
        layout->DrawObject(&dc, view, nullptr);
        const auto ellipses = Calls(dc, "Ellipse");
        ASSERT_EQ(ellipses.size(), 2u);
        const POINT a = ellipses[0]->points[0], b = ellipses[0]->points[1];
        EXPECT_EQ(b.x - a.x, 20);
        const int expected = static_cast<int>(std::lround(std::fabs(20 * view.GetFront().z)));
        EXPECT_EQ(std::abs(b.y - a.y), expected) << c.yDegrees;
        // The temporary tie is one circle, the half tie a circle at its start and its segment.
        const auto arcs = Calls(dc, "AngleArc");
        ASSERT_EQ(arcs.size(), 2u);
        EXPECT_EQ(arcs[0]->counts[0], 3);
        EXPECT_EQ(arcs[0]->counts[2], 360);  // the sweep of ten turns draws the whole circle
    }
    SView flat(GPoint2d(500, 400), GPoint3d(), 0.1, 0, 0);
    EXPECT_NEAR(flat.GetFront().z, 0, 1e-9);
}

TEST(LayoutDrawing, CastsShowTheMarkOfTheirKind) {
    platform::gfx::EnsureGuiApplication();
    Fixture f;
    SModuleLayout* layout = f.Make(Rect(0, 0, 3000, 3000));
    // Diagonals: two for a wooden panel, two plus the centre lines for a resin panel,
    // one for standard plywood, none for processed plywood.
    struct Case {
        int kind, size;
        double w;
        size_t lines;
    } cases[] = {{0, 5, 600, 2}, {1, 5, 600, 4}, {2, 2, 600, 1}, {3, 2, 500, 0}};
    SView view(GPoint2d(500, 400), GPoint3d(), 0.1);
    for (const Case& c : cases) {
        SModuleLayout::Cast cast(layout, 0, c.kind, c.size, Rect(0, 0, c.w, 1800), false, false);
        ASSERT_EQ(cast.kind, c.kind);
        CRecordingDC dc;
        cast.DrawObject(&dc, view);
        EXPECT_EQ(Calls(dc, "LineTo").size(), c.lines) << c.kind;
        // The outline follows in the kind's pen.
        const auto outline = Calls(dc, "PolyPolyline");
        ASSERT_EQ(outline.size(), 1u) << c.kind;
        EXPECT_EQ(outline[0]->pen.lopnColor, SModule::GetModuleLineColor(c.kind));
    }
}

}  // namespace
