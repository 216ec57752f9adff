// SArray, SPArray and SMap: searching, equality, block moves, map copies and
// the stored array layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morv/containers.h"
#include "platform/core/file.h"

namespace {

SArray<CStringW> Letters(const char16_t* s) {
    SArray<CStringW> a;
    for (; *s; ++s) a.Add(CStringW(*s));
    return a;
}

std::u16string Joined(const SArray<CStringW>& a) {
    std::u16string r;
    for (const CStringW& s : a) r += s.GetString();
    return r;
}

TEST(SArrayTest, FindFromEitherEnd) {
    SArray<int> empty;
    int index = 42;
    EXPECT_EQ(empty.Find(1), morv::kNotFound);
    EXPECT_EQ(empty.FindFromBehind(1), 0x7fffffff);
    EXPECT_FALSE(empty.Find(index, 1));
    EXPECT_FALSE(empty.FindFromBehind(index, 1));
    EXPECT_EQ(index, 42);  // untouched

    SArray<int> a;
    for (int v : {5, 7, 5, 9}) a.Add(v);
    EXPECT_EQ(a.Find(5), 0);
    EXPECT_EQ(a.FindFromBehind(5), 2);
    EXPECT_TRUE(a.Find(index, 9));
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(a.FindFromBehind(index, 7));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(a.Find(index, 8));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(a.Last(), 9);
}

TEST(SArrayTest, Equality) {
    auto make = [](std::initializer_list<int> v) {
        SArray<int> a;
        for (int x : v) a.Add(x);
        return a;
    };
    struct Case {
        SArray<int> a, b;
        bool equal;
    } cases[] = {
        {make({1, 2}), make({1, 2}), true},
        {make({1, 2}), make({2, 1}), false},
        {make({1, 2}), make({1, 2, 3}), false},
        {make({}), make({}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    SArray<int> self = make({3});
    self = self;
    EXPECT_EQ(self, make({3}));
    SArray<int> copy(self);
    EXPECT_EQ(copy, self);
}

TEST(SArrayTest, MoveToBlocks) {
    struct Case {
        int from, to, count;
        bool moved;
        const char16_t* result;
    } cases[] = {
        {0, 4, 2, true, u"CDABE"},  {3, 1, 2, true, u"ADEBC"},  {1, 5, 1, true, u"ACDEB"},
        {0, 5, 1, true, u"BCDEA"},  {4, 0, 1, true, u"EABCD"},  {2, 2, 1, false, u"ABCDE"},
        {1, 2, 1, false, u"ABCDE"}, {1, 3, 2, false, u"ABCDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "," << c.to << "," << c.count);
        SArray<CStringW> a = Letters(u"ABCDE");
        EXPECT_EQ(a.MoveTo(c.from, c.to, c.count), c.moved);
        EXPECT_EQ(Joined(a), c.result);
        SArray<std::string> s;  // the same through constructors for a type that may not move as bytes
        for (char ch : std::string("ABCDE")) s.Add(std::string(1, ch));
        s.MoveTo(c.from, c.to, c.count);
        std::u16string joined;
        for (const std::string& x : s) joined += static_cast<char16_t>(x[0]);
        EXPECT_EQ(joined, c.result);
    }
}

TEST(SArrayTest, StoredLayout) {
    SArray<int> a;
    a.Add(1);
    a.Add(2);
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        a.Serialize(ar);
    }
    std::vector<BYTE> bytes(f.GetData(), f.GetData() + f.GetLength());
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}));
    f.SeekToBegin();
    SArray<int> back;
    {
        CArchive ar(&f, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back, a);
}

struct Item {
    int id;
    bool operator==(const Item& o) const { return id == o.id; }
};

TEST(SPArrayTest, FindComparesObjectsFindPointerComparesAddresses) {
    Item a{1}, b{2}, probe{2};
    SPArray<Item> p;
    p.Add(&a);
    p.Add(&b);
    p.Add(&a);
    int index = -1;
    EXPECT_EQ(p.Find(&probe), 1);
    EXPECT_FALSE(p.FindPointer(index, &probe));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(p.FindPointer(index, &b));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(p.FindFromBehind(&a), 2);
    EXPECT_TRUE(p.MoveTo(0, 3, 1));
    EXPECT_EQ(p.Last(), &a);
    EXPECT_EQ(p[0], &b);
    SPArray<Item> copy(p);  // shares the objects
    EXPECT_EQ(copy[0], &b);
}

TEST(SMapTest, CopyAndKeyPresence) {
    SMap<DWORD, double> src, dst;
    SMap<DWORD, double> empty;
    dst[9] = 9.0;
    dst.Copy(empty);
    EXPECT_TRUE(dst.IsEmpty());

    EXPECT_TRUE(src.IsKeyEmpty(3));
    for (DWORD k : {3u, 20u, 37u, 5u}) src[k] = k * 1.5;  // 3, 20 and 37 share a bucket
    EXPECT_FALSE(src.IsKeyEmpty(3));
    dst[99] = 1.0;
    dst.Copy(src);
    EXPECT_EQ(dst.GetCount(), 4);
    EXPECT_TRUE(dst.IsKeyEmpty(99));
    for (DWORD k : {3u, 20u, 37u, 5u}) {
        double v = 0;
        EXPECT_TRUE(dst.Lookup(k, v));
        EXPECT_EQ(v, k * 1.5);
    }
    EXPECT_EQ(dst.GetHashTableSize(), 17u);
    dst = dst;  // self-assignment keeps the entries
    EXPECT_EQ(dst.GetCount(), 4);
    SMap<DWORD, double> copy(src);
    EXPECT_EQ(copy.GetCount(), 4);
}

}  // namespace
