// Count and length records: built from an element and its segments, the
// range record's own list name, and the stored layout of each.
#include <gtest/gtest.h>

#include "jobbook/estimation/entitydata.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "object/face.h"

using estimationtest::Bytes;
using estimationtest::Element;
using estimationtest::Load;
using estimationtest::Store;

namespace {

SArray<SLine3d> Segments() {
    SArray<SLine3d> lines;
    lines.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(3, 4, 0)));   // 5
    lines.Add(SLine3d(GPoint3d(1, 1, 1), GPoint3d(1, 1, -1)));  // 2
    return lines;
}

template <class R>
Bytes Write(R& r, int version = 27) {
    return Bytes(Store([&](CArchive& ar) { r.Serialize(ar, version); }));
}

template <class R>
R Read(const std::vector<BYTE>& b, int version = 27) {
    R r;
    EXPECT_TRUE(Load(b, [&](CArchive& ar) { r.Serialize(ar, version); }));
    return r;
}

const std::vector<BYTE> kHashira = {0x92, 0x8C};  // 柱

}  // namespace

TEST(EntityData, BuiltFromElements) {
    const Element e(7, 2, 0x104, u"柱", 4);
    const SEntityListPieceData piece(&e, 12);
    EXPECT_EQ(piece.GetListID(), 4u);
    EXPECT_EQ(piece.GetSpanID(), 12u);
    EXPECT_EQ(piece.GetParts(), 4);  // the element's own parts code
    EXPECT_EQ(piece.GetListName(), CStringW(u"C1"));

    const SArray<SLine3d> lines = Segments();
    const SEntityListLengthData length(&e, &lines, 3);
    EXPECT_EQ(length.GetListID(), 4u);
    EXPECT_DOUBLE_EQ(length.GetLength(), 7.0);
    const SArray<SLine3d> none;
    EXPECT_EQ(SEntityListLengthData(&e, &none, 3).GetLength(), 0.0);

    SEntityRangeLengthData range(&e, &lines, 2, CStringW(u"H≦1100"), 3);
    EXPECT_EQ(range.GetIndex(), 2u);
    EXPECT_DOUBLE_EQ(range.GetLength(), 7.0);
    EXPECT_EQ(range.GetListName(), CStringW(u"H≦1100"));  // the range, not the schedule row
    EXPECT_EQ(range.GetListSize(), CStringW(u"600x600"));  // still the element's
    EXPECT_EQ(range.GetName(), CStringW(u"柱"));

    SEntityRangeLengthData copy(range), assigned;
    assigned = range;
    EXPECT_EQ(Write(copy), Write(range));
    EXPECT_EQ(Write(assigned), Write(range));
}

TEST(EntityData, StoredLayouts) {
    const Bytes base = Bytes().u32(7).u32(2).u32(12).u8(4).str(kHashira).str({'C', '1'}).str({'X'});
    const struct {
        const char* name;
        Bytes own;
    } layouts[] = {
        {"piece", Bytes().u32(4)},
        {"length", Bytes().u32(4).f64(7.5)},
        {"range", Bytes().u32(2).f64(7.5)},
    };
    for (const auto& l : layouts) {
        Bytes b = base;
        b.insert(b.end(), l.own.begin(), l.own.end());
        const std::string which = l.name;
        for (int version : {26, 27}) {  // the version does not change the layout
            if (which == "piece") {
                auto r = Read<SEntityListPieceData>(b, version);
                EXPECT_EQ(r.GetListID(), 4u);
                EXPECT_EQ(r.GetName(), CStringW(u"柱"));
                EXPECT_EQ(Write(r, version), b);
            } else if (which == "length") {
                auto r = Read<SEntityListLengthData>(b, version);
                EXPECT_EQ(r.GetListID(), 4u);
                EXPECT_EQ(r.GetLength(), 7.5);
                EXPECT_EQ(Write(r, version), b);
            } else {
                auto r = Read<SEntityRangeLengthData>(b, version);
                EXPECT_EQ(r.GetIndex(), 2u);
                EXPECT_EQ(r.GetLength(), 7.5);
                EXPECT_EQ(r.GetListName(), CStringW(u"C1"));
                EXPECT_EQ(Write(r, version), b);
            }
        }
        // Cut short anywhere, the record raises the archive's exception.
        for (size_t cut : {size_t(3), base.size(), b.size() - 1}) {
            const std::vector<BYTE> part(b.begin(), b.begin() + static_cast<long>(cut));
            SEntityListLengthData r;
            EXPECT_THROW(Load(part, [&](CArchive& ar) { r.Serialize(ar, 27); }), CArchiveException) << cut;
        }
    }
}
