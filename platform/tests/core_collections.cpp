// Arrays, maps, lists and the sort: behaviour, checked errors, map order and
// stored layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/afx.h"
#include "platform/tests/core_archive_support.h"

namespace {

using namespace kivtest;

template <class F>
void Load(Bytes b, F read) {
    CMemFile f(b.data(), static_cast<UINT>(b.size()));
    CArchive ar(&f, CArchive::load);
    read(ar);
    EXPECT_FALSE(ar.HasMoreData());
}

template <class F>
bool ThrowsInvalidArg(F f) {
    try {
        f();
    } catch (CInvalidArgException&) {
        return true;
    }
    return false;
}

template <class A>
std::vector<typename A::value_type> Items(const A& a) {
    return std::vector<typename A::value_type>(a.begin(), a.end());
}

TEST(CArrayTest, SizeGrowthAndZeroFill) {
    CArray<int, int> a;
    a.SetSize(3);
    EXPECT_EQ(Items(a), (std::vector<int>{0, 0, 0}));
    a[1] = 5;
    a.SetSize(2);
    a.SetSize(4);  // regrown elements start at zero again
    EXPECT_EQ(Items(a), (std::vector<int>{0, 5, 0, 0}));
    EXPECT_EQ(a.GetUpperBound(), 3);
    for (int i = 0; i < 1000; ++i) a.Add(i);
    EXPECT_EQ(a.GetSize(), 1004);
    EXPECT_EQ(a[1003], 999);
    a.FreeExtra();
    EXPECT_EQ(a[1003], 999);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CArrayTest, CheckedAccessorsRaiseInvalidArgument) {
    CArray<int, int> a;
    a.Add(1);
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(1, 0); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.ElementAt(2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a[5]; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(0, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAtGrow(-1, 0); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(0, static_cast<const CArray<int, int>*>(nullptr)); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.Append(a); }));
    EXPECT_EQ(Items(a), (std::vector<int>{1}));
}

TEST(CArrayTest, InsertAndRemoveBlocks) {
    CArray<int, int> a;
    for (int i : {1, 2, 3}) a.Add(i);
    a.InsertAt(1, 9, 2);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 9, 9, 2, 3}));
    a.InsertAt(7, 4);  // beyond the end: grows first
    EXPECT_EQ(Items(a), (std::vector<int>{1, 9, 9, 2, 3, 0, 0, 4}));
    a.RemoveAt(1, 2);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 0, 0, 4}));
    CArray<int, int> b;
    b.Add(7);
    b.Add(8);
    a.InsertAt(1, &b);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 7, 8, 2, 3, 0, 0, 4}));
    a.SetAtGrow(9, 5);
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a.Append(b), 10);
    CArray<int, int> c;
    c.Copy(a);
    EXPECT_EQ(Items(c), Items(a));
}

TEST(CArrayTest, ElementOfTheSameArraySurvivesGrowth) {
    CArray<CStringW, const CStringW&> a;
    a.Add(CStringW(u"first"));
    for (int i = 0; i < 100; ++i) a.Add(a[0]);        // the argument lives in the block being regrown
    a.InsertAt(0, a[50], 3);
    a.SetAtGrow(200, a[0]);
    EXPECT_EQ(a[0], CStringW(u"first"));
    EXPECT_EQ(a[103], CStringW(u"first"));
    EXPECT_EQ(a[200], CStringW(u"first"));
    EXPECT_TRUE(a[150].IsEmpty());
}

TEST(CArrayTest, NonRelocatableElementsMoveWithTheirConstructors) {
    // std::string keeps short text inside itself, so it must not be moved as bytes.
    static_assert(!platform::IsRelocatableV<std::string>);
    static_assert(platform::IsRelocatableV<CStringW> && platform::IsRelocatableV<CArray<int, int>>);
    CArray<std::string, const std::string&> a;
    for (int i = 0; i < 200; ++i) a.Add(std::to_string(i));
    a.InsertAt(0, std::string("x"), 2);
    a.RemoveAt(10, 5);
    a.FreeExtra();
    EXPECT_EQ(a[0], "x");
    EXPECT_EQ(a[2], "0");
    EXPECT_EQ(a[10], "13");
    EXPECT_EQ(a.GetSize(), 197);
}

// An element that counts how often it is moved.
struct CountedMoves {
    static inline long long moves = 0;
    int v = 0;
    CountedMoves() = default;
    explicit CountedMoves(int x) : v(x) {}
    CountedMoves(const CountedMoves&) = default;
    CountedMoves(CountedMoves&& o) noexcept : v(o.v) { ++moves; }
    CountedMoves& operator=(const CountedMoves&) = default;
};

TEST(CArrayTest, AddingOneAtATimeMovesEachElementAFewTimes) {
    // Elements moved when the block is regrown: the growth step scales with
    // the size, so a long array costs a bounded number of moves per element
    // (a fixed step would move the whole array every few thousand adds).
    static_assert(!platform::IsRelocatableV<CountedMoves>);
    constexpr int n = 200000;
    CountedMoves::moves = 0;
    CArray<CountedMoves, const CountedMoves&> a;
    for (int i = 0; i < n; ++i) a.Add(CountedMoves(i));
    EXPECT_EQ(a[n - 1].v, n - 1);
    EXPECT_LT(CountedMoves::moves, 10LL * n);
}

TEST(CArrayTest, StoredLayouts) {
    CArray<int, int> ints;
    ints.Add(1);
    ints.Add(-1);
    CByteArray bytes;
    bytes.Add(0xAB);
    CStringArray strings;
    strings.Add(u"a");
    strings.Add(u"");
    CArray<CStringA, const CStringA&> narrow;
    narrow.Add(CStringA("ab"));
    struct Case {
        const char* name;
        CObject* array;
        Bytes expected;
    } cases[] = {
        {"int", &ints, {0x02, 0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"byte", &bytes, {0x01, 0x00, 0xAB}},
        {"wide strings", &strings, {0x02, 0x00, 0xFF, 0xFE, 0xFF, 0x01, 0x61, 0x00, 0xFF, 0xFE, 0xFF, 0x00}},
        {"narrow strings", &narrow, {0x01, 0x00, 0x02, 0x61, 0x62}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = Store([&](CArchive& ar) { c.array->Serialize(ar); });
        EXPECT_EQ(b, c.expected);
        Load(b, [&](CArchive& ar) { c.array->Serialize(ar); });  // reading replaces the content
        EXPECT_EQ(Store([&](CArchive& ar) { c.array->Serialize(ar); }), c.expected);
    }
}

struct Tagged {
    using kiv_raw_storable = std::true_type;
    Tagged() = default;
    Tagged(const Tagged& o) : a(o.a), b(o.b) {}
    Tagged& operator=(const Tagged& o) = default;
    WORD a = 0;
    WORD b = 0;
};
struct Untagged {
    Untagged() = default;
    Untagged(const Untagged& o) : a(o.a) {}
    Untagged& operator=(const Untagged& o) = default;
    WORD a = 0;
};

TEST(CArrayTest, RawStorageOnlyForPlainOrFlaggedTypes) {
    CArray<Tagged, const Tagged&> t;
    t.Add(Tagged{});
    t[0].a = 0x0102;
    t[0].b = 0x0304;
    EXPECT_EQ(Store([&](CArchive& ar) { t.Serialize(ar); }), (Bytes{0x01, 0x00, 0x02, 0x01, 0x04, 0x03}));
    CArray<Untagged, const Untagged&> u;
    u.Add(Untagged{});
    EXPECT_THROW(Store([&](CArchive& ar) { u.Serialize(ar); }), CNotSupportedException);
}

// A record with padding after its ID (4 bytes) and at its end (7 bytes).
struct Padded {
    DWORD id = 0;
    double x = 0;
    BYTE flag = 0;
};

TEST(CArrayTest, PaddingOfRawRecordsIsStoredAsZero) {
#if !defined(__has_builtin) || !__has_builtin(__builtin_clear_padding)
    GTEST_SKIP() << "this compiler cannot tell the padding of a record";
#endif
    // Enough records for several blocks of the staged copy.
    CArray<Padded, const Padded&> a;
    a.SetSize(700);
    std::memset(static_cast<void*>(a.GetData()), 0xCD, 700 * sizeof(Padded));
    for (int i = 0; i < 700; ++i) {
        a[i].id = static_cast<DWORD>(i);
        a[i].x = 1.5;
        a[i].flag = 1;
    }
    const Bytes b = Store([&](CArchive& ar) { a.Serialize(ar); });
    ASSERT_EQ(b.size(), 2u + 700u * 24u);
    const Bytes first(b.begin() + 2, b.begin() + 26);
    EXPECT_EQ(first, (Bytes{0, 0, 0, 0, 0, 0, 0, 0,  // id, padding
                            0, 0, 0, 0, 0, 0, 0xF8, 0x3F,  // 1.5
                            1, 0, 0, 0, 0, 0, 0, 0}));  // flag, padding
    for (size_t i = 0; i < 700; ++i) {
        SCOPED_TRACE(i);
        const uint8_t* r = b.data() + 2 + i * 24;
        EXPECT_EQ(r[0] | r[1] << 8, static_cast<int>(i));
        for (int k : {4, 5, 6, 7, 17, 18, 19, 20, 21, 22, 23}) ASSERT_EQ(r[k], 0) << k;
    }
    // The memory itself is left as it was, and the records read back.
    EXPECT_EQ(reinterpret_cast<const BYTE*>(a.GetData())[4], 0xCD);
    CArray<Padded, const Padded&> back;
    Load(b, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 700);
    EXPECT_EQ(back[699].id, 699u);
    EXPECT_EQ(back[699].x, 1.5);
}

TEST(CStringListTest, OrderPositionsAndLayout) {
    CStringList l;
    l.AddTail(u"b");
    l.AddHead(u"a");
    POSITION pc = l.AddTail(u"c");
    l.InsertBefore(pc, u"bc");
    EXPECT_EQ(l.GetCount(), 4);
    std::vector<std::u16string> seen;
    for (POSITION p = l.GetHeadPosition(); p;) seen.emplace_back(l.GetNext(p).GetString());
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"a", u"b", u"bc", u"c"}));
    EXPECT_EQ(l.Find(u"bc"), l.FindIndex(2));
    EXPECT_EQ(l.Find(u"zz"), nullptr);
    l.RemoveAt(l.Find(u"bc"));
    EXPECT_EQ(l.RemoveHead(), CStringW(u"a"));
    EXPECT_EQ(l.GetTail(), CStringW(u"c"));

    Bytes b = Store([&](CArchive& ar) { l.Serialize(ar); });
    EXPECT_EQ(b, (Bytes{0x02, 0x00, 0xFF, 0xFE, 0xFF, 0x01, 'b', 0, 0xFF, 0xFE, 0xFF, 0x01, 'c', 0}));
    CStringList back;
    Load(b, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetHead(), CStringW(u"b"));
}

class CCounted : public CObject {
    DECLARE_SERIAL(CCounted)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
    WORD m_n = 0;
};
IMPLEMENT_SERIAL(CCounted, CObject, 1)

TEST(CObArrayTest, StoresObjectsWithTags) {
    CCounted x;
    x.m_n = 5;
    CObArray a;
    a.Add(&x);
    a.Add(nullptr);
    a.Add(&x);
    Bytes b = Store([&](CArchive& ar) { a.Serialize(ar); });
    Bytes expected = {0x03, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'C', 'C', 'o', 'u', 'n', 't', 'e', 'd',
                      0x05, 0x00, 0x00, 0x00, 0x02, 0x00};
    EXPECT_EQ(b, expected);
    CObArray back;
    Load(b, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back[1], nullptr);
    EXPECT_EQ(back[0], back[2]);
    EXPECT_EQ(static_cast<CCounted*>(back[0])->m_n, 5);
    delete back[0];
}

TEST(HashKeyTest, IntegerAndTextHashes) {
    // (16807 * k) mod (2^31 - 1) of the low 32 bits as a signed number.
    struct Case {
        uint64_t key;
        UINT hash;
    } cases[] = {{0, 0}, {1, 16807}, {2, 33614}, {127773, 127773u * 16807u % 2147483647u},
                 {0x7FFFFFFF, 0}, {0xFFFFFFFF, 2147466840u}, {0x80000000, 2147466840u},
                 {0x100000001ull, 16807}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(HashKey<uint64_t>(c.key), c.hash);
        EXPECT_EQ(HashKey<DWORD>(static_cast<DWORD>(c.key)), c.hash);
    }
    EXPECT_EQ(HashKey<int>(-1), 2147466840u);
    EXPECT_EQ(HashKey(CStringW(u"ab")), 97u * 33u + 98u);
    // Narrow bytes count as signed chars: 0x82 adds -126.
    EXPECT_EQ(HashKey(CStringA("\x82")), static_cast<UINT>(-126));
}

TEST(CMapTest, IterationOrderIsBucketThenNewestFirst) {
    // Buckets (hash % 17): 1→11, 2→5, 3→16, 17→0, 34→0, 100→12, 0xFFFFFFFF→14.
    CMap<DWORD, DWORD, WORD, WORD> m;
    WORD v = 1;
    for (DWORD k : {1u, 2u, 3u, 17u, 34u, 100u, 0xFFFFFFFFu}) m[k] = v++;
    m.SetAt(17, 44);  // an existing key keeps its place
    std::vector<DWORD> order;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        DWORD k;
        WORD val;
        m.GetNextAssoc(pos, k, val);
        order.push_back(k);
    }
    EXPECT_EQ(order, (std::vector<DWORD>{34, 17, 2, 1, 100, 0xFFFFFFFF, 3}));

    Bytes b = Store([&](CArchive& ar) { m.Serialize(ar); });
    Bytes expected = {0x07, 0x00,
                      34, 0, 0, 0, 5, 0,   17, 0, 0, 0, 44, 0,  2, 0, 0, 0, 2, 0,  1, 0, 0, 0, 1, 0,
                      100, 0, 0, 0, 6, 0,  0xFF, 0xFF, 0xFF, 0xFF, 7, 0,  3, 0, 0, 0, 3, 0};
    EXPECT_EQ(b, expected);

    // Loading re-inserts each pair at the head of its bucket: 17 now comes before 34.
    CMap<DWORD, DWORD, WORD, WORD> back;
    Load(b, [&](CArchive& ar) { back.Serialize(ar); });
    Bytes again = Store([&](CArchive& ar) { back.Serialize(ar); });
    Bytes swapped = expected;
    std::swap_ranges(swapped.begin() + 2, swapped.begin() + 8, swapped.begin() + 8);
    EXPECT_EQ(again, swapped);
}

TEST(CMapTest, LookupRemoveAndReuse) {
    CMap<CStringW, const CStringW&, int, int> m;
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    m[CStringW(u"a")] = 1;
    m[CStringW(u"b")];  // inserted value-initialised
    int v = -1;
    EXPECT_TRUE(m.Lookup(CStringW(u"b"), v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(m.RemoveKey(CStringW(u"a")));
    EXPECT_FALSE(m.RemoveKey(CStringW(u"a")));
    EXPECT_FALSE(m.Lookup(CStringW(u"a"), v));
    for (int i = 0; i < 100; ++i) m[CStringW(std::to_string(i).c_str())] = i;
    EXPECT_EQ(m.GetCount(), 101);
    EXPECT_TRUE(m.Lookup(CStringW(u"57"), v));
    EXPECT_EQ(v, 57);
    m.RemoveAll();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_TRUE(ThrowsInvalidArg([&] {
        POSITION p = nullptr;
        CStringW k;
        int val;
        m.GetNextAssoc(p, k, val);
    }));
}

TEST(QSortTest, StableAndInBoundsWithAToleranceComparator) {
    // Compares within 0.5, which is not a strict weak order.
    struct Item {
        double v;
        int tag;
    };
    auto cmp = [](const void* a, const void* b) {
        double d = static_cast<const Item*>(a)->v - static_cast<const Item*>(b)->v;
        return d < -0.5 ? -1 : d > 0.5 ? 1 : 0;
    };
    std::vector<Item> items;
    for (int i = 0; i < 500; ++i) items.push_back({static_cast<double>((i * 37) % 101) * 0.3, i});
    platform::QSort(items.data(), items.data() + items.size(), cmp);
    EXPECT_EQ(items.size(), 500u);

    // The qsort-shaped form gives the same stable order.
    std::vector<Item> raw;
    for (int i = 0; i < 300; ++i) raw.push_back({static_cast<double>((i * 13) % 7), i});
    std::vector<Item> typed = raw;
    platform::QSort(raw.data(), raw.size(), sizeof(Item), cmp);
    platform::QSort(typed.data(), typed.data() + typed.size(), cmp);
    for (size_t i = 0; i < raw.size(); ++i) ASSERT_EQ(raw[i].tag, typed[i].tag);

    std::vector<Item> exact;
    for (int i = 0; i < 300; ++i) exact.push_back({static_cast<double>(i % 7), i});
    platform::QSort(exact.data(), exact.data() + exact.size(), cmp);
    for (size_t i = 1; i < exact.size(); ++i) {
        ASSERT_LE(exact[i - 1].v, exact[i].v);
        if (exact[i - 1].v == exact[i].v) {
            ASSERT_LT(exact[i - 1].tag, exact[i].tag);  // stable
        }
    }
}

}  // namespace
