// The count and length report: the seven queries of every one of its
// thirteen lists (one table-driven test per query form, each list checked
// against the same records while the other lists hold a decoy), the span
// set, copying, and the stored layout with the column pieces of version 27.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "jobbook/estimation/entityreport.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "object/face.h"

using estimationtest::Bytes;
using estimationtest::Element;
using estimationtest::Load;
using estimationtest::Store;

namespace {

constexpr DWORD kAny = 0x7fffffff;

struct Spec {
    DWORD material, floor, span, key;
    double length;
};

template <class R>
R* Make(const Spec& s) {
    SArray<SLine3d> lines;
    lines.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(s.length, 0, 0)));
    if constexpr (std::is_same_v<R, SEntityListPieceData>) {
        const Element e(s.material, s.floor, 1, u"x", s.key);
        return new R(&e, s.span);
    } else if constexpr (std::is_same_v<R, SEntityListLengthData>) {
        const Element e(s.material, s.floor, 1, u"x", s.key);
        return new R(&e, &lines, s.span);
    } else {
        const Element e(s.material, s.floor, 1, u"x", 0);
        return new R(&e, &lines, int(s.key), CStringW(u"r"), s.span);
    }
}

// Element 5 twice, 7 and 9, in this order.
const Spec kRecords[] = {
    {5, 1, 12, 4, 1.0},
    {7, 1, 14, 4, 2.0},
    {5, 2, 12, 6, 4.0},
    {9, 1, 12, 4, 8.0},
};
// What every other list holds: a record all the filters above accept.
const Spec kDecoy = {100, 1, 12, 4, 16.0};

SArray<DWORD> Spans(std::initializer_list<DWORD> ids) {
    SArray<DWORD> a;
    for (DWORD id : ids) a.Add(id);
    return a;
}

std::vector<DWORD> Vec(const SArray<DWORD>& a) { return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()); }

// One list of the report seen through its seven queries; records come back
// as their indexes in the list.
struct Kind {
    const char* name;
    bool piece;
    std::function<void(SEntityReport&, const Spec&)> add;
    std::function<std::vector<int>(const SEntityReport&, const SArray<DWORD>&, DWORD)> bySpans;
    std::function<std::vector<int>(const SEntityReport&, DWORD, DWORD)> bySpan;
    std::function<double(const SEntityReport&, DWORD, DWORD, DWORD)> sum;
    std::function<std::vector<DWORD>(const SEntityReport&, const SArray<DWORD>&, DWORD, DWORD)> idsBySpans;
    std::function<std::vector<DWORD>(const SEntityReport&, DWORD, DWORD, DWORD)> idsBySpan;
    std::function<std::vector<int>(const SEntityReport&, const SArray<DWORD>&, DWORD, DWORD)> listBySpans;
    std::function<std::vector<int>(const SEntityReport&, DWORD, DWORD, DWORD)> listBySpan;
};

// The indexes in the list of the records an output array holds; the array
// starts out longer than any answer, so that it must shrink to the count.
template <class R, class Q>
std::vector<int> Indexes(const SPArray<R>& list, Q query) {
    SPArray<R> out;
    out.SetSize(20);
    const int n = query(out);
    EXPECT_EQ(out.GetSize(), n);
    std::vector<int> indexes;
    for (int i = 0; i < out.GetSize(); ++i) {
        int at = -1;
        EXPECT_TRUE(list.FindPointer(at, out[i]));  // the report's own record
        indexes.push_back(at);
    }
    return indexes;
}

template <class Q>
std::vector<DWORD> IDs(Q query) {
    SArray<DWORD> out;
    out.SetSize(20);
    const int n = query(out);
    EXPECT_EQ(out.GetSize(), n);
    return Vec(out);
}

#define KIND(K, R, Key, list)                                                                                    \
    Kind {                                                                                                       \
        #K, std::is_same_v<R, SEntityListPieceData>,                                                            \
            [](SEntityReport& r, const Spec& s) { r.list.Add(Make<R>(s)); },                                     \
            [](const SEntityReport& r, const SArray<DWORD>& spans, DWORD m) {                                    \
                return Indexes(r.list, [&](SPArray<R>& o) { return r.Get##K(o, spans, m); });                    \
            },                                                                                                   \
            [](const SEntityReport& r, DWORD span, DWORD m) {                                                    \
                return Indexes(r.list, [&](SPArray<R>& o) { return r.Get##K(o, span, m); });                     \
            },                                                                                                   \
            [](const SEntityReport& r, DWORD span, DWORD floor, DWORD key) { return r.Get##K(span, floor, Key(key)); }, \
            [](const SEntityReport& r, const SArray<DWORD>& spans, DWORD floor, DWORD key) {                     \
                return IDs([&](SArray<DWORD>& o) { return r.Get##K##IDs(o, spans, floor, Key(key)); });          \
            },                                                                                                   \
            [](const SEntityReport& r, DWORD span, DWORD floor, DWORD key) {                                     \
                return IDs([&](SArray<DWORD>& o) { return r.Get##K##IDs(o, span, floor, Key(key)); });           \
            },                                                                                                   \
            [](const SEntityReport& r, const SArray<DWORD>& spans, DWORD floor, DWORD key) {                     \
                return Indexes(r.list, [&](SPArray<R>& o) { return r.Get##K##List(o, spans, floor, Key(key)); });\
            },                                                                                                   \
            [](const SEntityReport& r, DWORD span, DWORD floor, DWORD key) {                                     \
                return Indexes(r.list, [&](SPArray<R>& o) { return r.Get##K##List(o, span, floor, Key(key)); }); \
            },                                                                                                   \
    }

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        KIND(FoundationPiece, SEntityListPieceData, DWORD, m_FoundationPiece),
        KIND(FoundationLength, SEntityListLengthData, DWORD, m_FoundationLength),
        KIND(ColumnPiece, SEntityListPieceData, DWORD, m_ColumnPiece),
        KIND(ColumnLength, SEntityListLengthData, DWORD, m_ColumnLength),
        KIND(GirderLength, SEntityListLengthData, DWORD, m_GirderLength),
        KIND(WallLength, SEntityListLengthData, DWORD, m_WallLength),
        KIND(OthersPiece, SEntityListPieceData, DWORD, m_OthersPiece),
        KIND(OthersLength, SEntityListLengthData, DWORD, m_OthersLength),
        KIND(OpeningPiece, SEntityListPieceData, DWORD, m_OpeningPiece),
        KIND(HandrailLength, SEntityRangeLengthData, int, m_Handrail),
        KIND(StepLength, SEntityRangeLengthData, int, m_Step),
        KIND(DrainLength, SEntityRangeLengthData, int, m_Drain),
        KIND(GirderPCLength, SEntityListLengthData, DWORD, m_GirderPCLength),
    };
    return kinds;
}

// A report whose list `kind` holds the four records and whose other lists
// hold a decoy each.
void Fill(SEntityReport& report, size_t kind) {
    for (size_t k = 0; k < Kinds().size(); ++k) {
        if (k == kind)
            for (const Spec& s : kRecords) Kinds()[k].add(report, s);
        else
            Kinds()[k].add(report, kDecoy);
    }
}

using Ints = std::vector<int>;
using Ids = std::vector<DWORD>;

}  // namespace

TEST(EntityReport, RecordsOfAnElementInSpans) {
    for (size_t k = 0; k < Kinds().size(); ++k) {
        const Kind& kind = Kinds()[k];
        SCOPED_TRACE(kind.name);
        SEntityReport r;
        Fill(r, k);
        EXPECT_EQ(kind.bySpans(r, Spans({}), 5), (Ints{0, 2}));  // an empty list takes every span
        EXPECT_EQ(kind.bySpans(r, Spans({12}), 5), (Ints{0, 2}));
        EXPECT_EQ(kind.bySpans(r, Spans({13, 14}), 7), (Ints{1}));
        EXPECT_EQ(kind.bySpans(r, Spans({14}), 5), Ints{});
        EXPECT_EQ(kind.bySpans(r, Spans({}), kAny), Ints{});  // no wildcard for the element
    }
}

TEST(EntityReport, RecordsOfAnElementInOneSpan) {
    for (size_t k = 0; k < Kinds().size(); ++k) {
        const Kind& kind = Kinds()[k];
        SCOPED_TRACE(kind.name);
        SEntityReport r;
        Fill(r, k);
        EXPECT_EQ(kind.bySpan(r, kAny, 5), (Ints{0, 2}));
        EXPECT_EQ(kind.bySpan(r, 12, 9), (Ints{3}));
        EXPECT_EQ(kind.bySpan(r, 14, 5), Ints{});
        EXPECT_EQ(kind.bySpan(r, kAny, 8), Ints{});
    }
}

TEST(EntityReport, SumsCountPiecesAndAddLengths) {
    for (size_t k = 0; k < Kinds().size(); ++k) {
        const Kind& kind = Kinds()[k];
        SCOPED_TRACE(kind.name);
        SEntityReport r;
        Fill(r, k);
        const struct {
            DWORD span, floor, key;
            double pieces, length;
        } cases[] = {
            {kAny, kAny, kAny, 4, 15}, {kAny, 1, 4, 3, 11}, {12, kAny, kAny, 3, 13},
            {14, kAny, kAny, 1, 2},    {kAny, 2, kAny, 1, 4}, {kAny, kAny, 6, 1, 4},
            {kAny, 3, kAny, 0, 0},     {13, kAny, kAny, 0, 0},
        };
        for (const auto& c : cases)
            EXPECT_EQ(kind.sum(r, c.span, c.floor, c.key), kind.piece ? c.pieces : c.length)
                << c.span << " " << c.floor << " " << c.key;
        SEntityReport empty;
        EXPECT_EQ(kind.sum(empty, kAny, kAny, kAny), 0.0);
    }
}

TEST(EntityReport, DistinctElementsInSpans) {
    for (size_t k = 0; k < Kinds().size(); ++k) {
        const Kind& kind = Kinds()[k];
        SCOPED_TRACE(kind.name);
        SEntityReport r;
        Fill(r, k);
        EXPECT_EQ(kind.idsBySpans(r, Spans({}), kAny, kAny), (Ids{5, 7, 9}));
        EXPECT_EQ(kind.idsBySpans(r, Spans({12}), 1, 4), (Ids{5, 9}));
        EXPECT_EQ(kind.idsBySpans(r, Spans({14, 12}), kAny, 6), (Ids{5}));
        EXPECT_EQ(kind.idsBySpans(r, Spans({13}), kAny, kAny), Ids{});
    }
}

TEST(EntityReport, DistinctElementsInOneSpan) {
    for (size_t k = 0; k < Kinds().size(); ++k) {
        const Kind& kind = Kinds()[k];
        SCOPED_TRACE(kind.name);
        SEntityReport r;
        Fill(r, k);
        EXPECT_EQ(kind.idsBySpan(r, kAny, kAny, kAny), (Ids{5, 7, 9}));
        EXPECT_EQ(kind.idsBySpan(r, 14, kAny, kAny), (Ids{7}));
        EXPECT_EQ(kind.idsBySpan(r, kAny, 2, kAny), (Ids{5}));
        EXPECT_EQ(kind.idsBySpan(r, kAny, kAny, 5), Ids{});
    }
}

TEST(EntityReport, RecordListsInSpans) {
    for (size_t k = 0; k < Kinds().size(); ++k) {
        const Kind& kind = Kinds()[k];
        SCOPED_TRACE(kind.name);
        SEntityReport r;
        Fill(r, k);
        EXPECT_EQ(kind.listBySpans(r, Spans({}), 1, kAny), (Ints{0, 1, 3}));
        EXPECT_EQ(kind.listBySpans(r, Spans({12}), kAny, 6), (Ints{2}));
        EXPECT_EQ(kind.listBySpans(r, Spans({12, 14}), kAny, kAny), (Ints{0, 1, 2, 3}));
        EXPECT_EQ(kind.listBySpans(r, Spans({12}), 3, kAny), Ints{});
    }
}

TEST(EntityReport, RecordListsInOneSpan) {
    for (size_t k = 0; k < Kinds().size(); ++k) {
        const Kind& kind = Kinds()[k];
        SCOPED_TRACE(kind.name);
        SEntityReport r;
        Fill(r, k);
        EXPECT_EQ(kind.listBySpan(r, kAny, kAny, 4), (Ints{0, 1, 3}));
        EXPECT_EQ(kind.listBySpan(r, 12, 2, kAny), (Ints{2}));
        EXPECT_EQ(kind.listBySpan(r, kAny, kAny, kAny), (Ints{0, 1, 2, 3}));
        EXPECT_EQ(kind.listBySpan(r, 14, 2, kAny), Ints{});
    }
}

TEST(EntityReport, SpanSetCopiesAndClearing) {
    SEntityReport r;
    EXPECT_TRUE(r.GetSpanIDsByReport().empty());
    Fill(r, 3);  // spans 12 and 14 only
    EXPECT_EQ(r.GetSpanIDsByReport(), (std::set<DWORD>{12, 14}));
    r.m_Drain.Add(Make<SEntityRangeLengthData>({1, 1, kAny, 0, 1.0}));
    EXPECT_EQ(r.GetSpanIDsByReport(), (std::set<DWORD>{12, 14, kAny}));
    r.m_Notes.Add(new SSpecialMentionText(u"note"));

    auto bytes = [](SEntityReport& x) { return Store([&](CArchive& ar) { x.Serialize(ar, 27); }); };
    SEstimationLists* const owner = reinterpret_cast<SEstimationLists*>(&r);  // never dereferenced
    r.SetOwner(owner);
    SEntityReport copy(r);
    EXPECT_EQ(copy.GetOwner(), owner);
    EXPECT_EQ(bytes(copy), bytes(r));
    ASSERT_EQ(copy.m_ColumnLength.GetSize(), 4);
    EXPECT_NE(copy.m_ColumnLength[0], r.m_ColumnLength[0]);  // records of its own

    SEntityReport assigned;
    assigned.m_Handrail.Add(Make<SEntityRangeLengthData>({3, 3, 3, 3, 3.0}));
    assigned = r;
    EXPECT_EQ(assigned.GetOwner(), nullptr);
    EXPECT_EQ(bytes(assigned), bytes(r));
    assigned = assigned;  // itself: nothing lost
    EXPECT_EQ(bytes(assigned), bytes(r));

    copy.InitializeReport();
    EXPECT_TRUE(copy.GetSpanIDsByReport().empty());
    EXPECT_EQ(copy.m_Notes.GetSize(), 1);
    copy.Initialize();
    EXPECT_EQ(copy.m_Notes.GetSize(), 0);
}

TEST(EntityReport, StoredLayout) {
    SEntityReport r;
    r.m_ColumnPiece.Add(Make<SEntityListPieceData>({5, 1, 12, 4, 0}));
    r.m_Step.Add(Make<SEntityRangeLengthData>({6, 2, 14, 1, 2.5}));
    const Bytes piece =
        Bytes().u32(5).u32(1).u32(12).u8(1).str({'x'}).str({'C', '1'}).str({'6', '0', '0', 'x', '6', '0', '0'}).u32(4);
    const Bytes step = Bytes().u32(6).u32(2).u32(14).u8(1).str({'x'}).str({'r'}).str({}).u32(1).f64(2.5);
    Bytes v27 = Bytes().u16(0).u16(0).u16(1);
    v27.insert(v27.end(), piece.begin(), piece.end());
    v27.u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(1);
    v27.insert(v27.end(), step.begin(), step.end());
    v27.u16(0).u16(0).u16(0);  // drains, precast girders, notes
    EXPECT_EQ(Store([&](CArchive& ar) { r.Serialize(ar, 27); }), v27);

    SEntityReport back;
    EXPECT_TRUE(Load(v27, [&](CArchive& ar) { back.Serialize(ar, 27); }));
    ASSERT_EQ(back.m_ColumnPiece.GetSize(), 1);
    EXPECT_EQ(back.m_ColumnPiece[0]->GetListID(), 4u);
    EXPECT_EQ(back.GetStepLength(kAny, kAny, 1), 2.5);
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, 27); }), v27);

    // Version 26 has no column pieces.
    Bytes v26 = Bytes().u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(1);
    v26.insert(v26.end(), step.begin(), step.end());
    v26.u16(0).u16(0).u16(0);
    EXPECT_EQ(Store([&](CArchive& ar) { r.Serialize(ar, 26); }), v26);
    SEntityReport old;
    EXPECT_TRUE(Load(v26, [&](CArchive& ar) { old.Serialize(ar, 26); }));
    EXPECT_EQ(old.m_ColumnPiece.GetSize(), 0);
    EXPECT_EQ(old.m_Step.GetSize(), 1);

    // Cut short or claiming more records than it holds: the archive's
    // exception, and what was read goes with the report.
    for (size_t cut : {size_t(1), size_t(8), v27.size() - 20, v27.size() - 1}) {
        SEntityReport part;
        const std::vector<BYTE> b(v27.begin(), v27.begin() + static_cast<long>(cut));
        EXPECT_THROW(Load(b, [&](CArchive& ar) { part.Serialize(ar, 27); }), CArchiveException) << cut;
    }
    SEntityReport many;
    EXPECT_THROW(Load(Bytes().u16(5000).u32(1), [&](CArchive& ar) { many.Serialize(ar, 27); }), CArchiveException);
}
