#include "object/solids.h"

#include "solid_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace solidtest;

namespace {

// Owns the solids the lists of a test point to.
struct Pool {
    std::vector<std::unique_ptr<SObject>> solids;
    SObject* Make(WORD term, BYTE base = 0, int32_t rank = 0, DWORD id = 0, DWORD span = 0x7fffffff)
    {
        solids.push_back(std::make_unique<SObject>());
        SObject* s = solids.back().get();
        s->m_term = term;
        s->m_baseParts = base;
        s->m_floorRank = rank;
        s->m_elementID = id;
        s->m_spanID = span;
        return s;
    }
};

void ExpectSorted(const SObjects& list)
{
    for (int i = 1; i < int(list.GetSize()); ++i)
        EXPECT_FALSE(*list[i - 1] > *list[i]) << i;
}

void DeleteAll(SObjects& list)
{
    for (int i = 0; i < int(list.GetSize()); ++i)
        delete list[i];
    list.RemoveAll();
}

TEST(SObjects, AddKeepsOrderAndArrival)
{
    Pool pool;
    SObjects list;
    EXPECT_EQ(list.Add(pool.Make(2)), 0);
    EXPECT_EQ(list.Add(pool.Make(1)), 0);
    EXPECT_EQ(list.Add(pool.Make(3)), 2);
    EXPECT_EQ(list[0]->m_term, 1);
    EXPECT_EQ(list[1]->m_term, 2);
    EXPECT_EQ(list[2]->m_term, 3);

    SObject* first = pool.Make(2, 4, 5, 8);
    SObject* second = pool.Make(2, 4, 5, 8);
    list.Add(first);
    EXPECT_EQ(list.Add(second), 3);
    EXPECT_EQ(list[2], first);
    EXPECT_EQ(list[3], second);
}

// Into 25 solids of even element IDs, every odd ID from before the first to
// after the last lands in its place (the range is halved above 10 entries).
TEST(SObjects, AddIntoLongListAtEveryPosition)
{
    for (DWORD id = 1; id <= 51; id += 2) {
        Pool pool;
        SObjects list;
        for (DWORD k = 0; k < 25; ++k)
            list.Add(pool.Make(0, 0, 0, 2 * k + 2));
        const int index = list.Add(pool.Make(0, 0, 0, id));
        EXPECT_EQ(index, int(id / 2)) << id;
        EXPECT_EQ(list[index]->m_elementID, id);
        ExpectSorted(list);
    }
    // Equal keys throughout a long list: the newcomer goes last.
    Pool pool;
    SObjects list;
    for (int k = 0; k < 30; ++k)
        list.Add(pool.Make(1));
    EXPECT_EQ(list.Add(pool.Make(1)), 30);
}

TEST(SObjects, AppendMergesSortedLists)
{
    Pool pool;
    SObjects a, b;
    for (DWORD id : {1, 4, 4, 9})
        a.Add(pool.Make(0, 0, 0, id));
    for (DWORD id : {0, 4, 5, 12, 13})
        b.Add(pool.Make(0, 0, 0, id));
    SObject* aFour = a[1];
    a.Append(b);
    ASSERT_EQ(a.GetSize(), 9);
    const DWORD expected[] = {0, 1, 4, 4, 4, 5, 9, 12, 13};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(a[i]->m_elementID, expected[i]) << i;
    EXPECT_EQ(a[2], aFour); // this list's equal solids come first
    EXPECT_EQ(a[4], b[1]);
}

TEST(SObjects, LookupsLeaveOutputsOnFailure)
{
    Pool pool;
    SObjects list;
    list.Add(pool.Make(0, 0, 0, 7, 1));
    list.Add(pool.Make(0, 0, 0, 7, 2));
    list.Add(pool.Make(0, 0, 0, 9, 2));
    EXPECT_EQ(list.Find(DWORD(7)), 0);
    EXPECT_EQ(list.Find(DWORD(8)), 0x7fffffff);
    int index = -5;
    EXPECT_FALSE(list.Find(index, DWORD(8)));
    EXPECT_EQ(index, -5);
    EXPECT_TRUE(list.Find(index, DWORD(9)));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list[DWORD(9)], list[2]);
    EXPECT_EQ(list[DWORD(3)], nullptr);

    SObject* found = nullptr;
    EXPECT_TRUE(list.GetObjectW(found, 7, 2));
    EXPECT_EQ(found, list[1]);
    EXPECT_TRUE(list.GetObjectW(found, 7));
    EXPECT_EQ(found, list[0]);
    SObject* untouched = pool.Make(0);
    found = untouched;
    EXPECT_FALSE(list.GetObjectW(found, 9, 1));
    EXPECT_FALSE(list.GetObjectW(found, 10));
    EXPECT_EQ(found, untouched);

    EXPECT_EQ(list.FindPointer(list[2]), 2);
    EXPECT_EQ(list.FindPointer(untouched), 0x7fffffff);

    list.SetSize(5);
    ASSERT_EQ(list.GetSize(), 5);
    EXPECT_EQ(list[3], nullptr);
    EXPECT_EQ(list[4], nullptr);
    EXPECT_EQ(list[2]->m_elementID, 9u);
    EXPECT_EQ(list.Find(DWORD(11)), 0x7fffffff); // null slots are passed over
}

TEST(SObjects, SortRestoresOrderAndPutsEmptySlotsLast)
{
    Pool pool;
    SObjects list;
    for (WORD term : {1, 2, 3})
        list.Add(pool.Make(term));
    list.SetSize(5);
    list[0]->m_term = 9; // changed behind the list's back
    list.Sort();
    EXPECT_EQ(list[0]->m_term, 2);
    EXPECT_EQ(list[1]->m_term, 3);
    EXPECT_EQ(list[2]->m_term, 9);
    EXPECT_EQ(list[3], nullptr);
    EXPECT_EQ(list[4], nullptr);
}

TEST(SObjects, MeasuresAndSetUp)
{
    Pool pool;
    SObjects list;
    EXPECT_EQ(list.GetVolume(), 0);
    EXPECT_EQ(list.GetSpace(), 0);
    SObject* a = pool.Make(0);
    SObject* b = pool.Make(1);
    BuildUnitCube(*a);
    BuildBox(*b, GPoint3d(0, 0, 0), GPoint3d(2, 1, 1));
    list.Add(a);
    list.Add(b);
    EXPECT_DOUBLE_EQ(list.GetVolume(), 3);
    EXPECT_DOUBLE_EQ(list.GetSpace(), 6 + 10);
    list.Setup();
    EXPECT_EQ(a->m_setup, 1);
    EXPECT_EQ(b->m_setup, 1);
    EXPECT_DOUBLE_EQ(list.GetVolume(), 3);
}

TEST(SObjects, ListsNeverOwnTheirSolids)
{
    Pool pool;
    SObject* s = pool.Make(4);
    {
        SObjects list;
        list.Add(s);
        SObjects copy(list);
        EXPECT_EQ(copy[0], s);
    }
    s->m_term = 5; // still alive (AddressSanitizer would see a freed solid)
    EXPECT_EQ(s->m_term, 5);
}

TEST(SObjects, CurrentLayoutRoundTripSorts)
{
    Pool pool;
    SObjects list;
    SObject* big = pool.Make(3, 0, 0, 1);
    BuildUnitCube(*big);
    list.Add(big);
    list.Add(pool.Make(1, 0, 0, 2));
    const Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar, 0); });
    ASSERT_EQ(bytes.size(), 2u + 80u + 80u + 8u * 24u + 6u * 60u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), Golden().u16(2).u32(2).bytes());

    // Stored in unsorted order (term 3 before term 1): loaded sorted.
    const Bytes swapped = Cat({Golden().u16(2), Bytes(bytes.begin() + 82, bytes.end()), Bytes(bytes.begin() + 2, bytes.begin() + 82)});
    SObjects back;
    back.Add(pool.Make(9)); // dropped, not deleted
    Load(swapped, [&](CArchive& ar) { back.Serialize(ar, 0); });
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[0]->m_elementID, 2u);
    EXPECT_EQ(back[1]->m_elementID, 1u);
    EXPECT_DOUBLE_EQ(back[1]->GetVolume(), 1);
    EXPECT_EQ(back[1]->m_faces.GetParent(), back[1]);
    DeleteAll(back);
}

TEST(SObjects, OlderLayoutWritesTheClassRecordOnce)
{
    Pool pool;
    SObjects list;
    list.Add(pool.Make(2, 0, 0, 5));
    list.Add(pool.Make(1, 0, 0, 6));
    const Bytes bytes = Store([&](CArchive& ar) { list.SerializeOld(ar); });
    Bytes body1 = Store([&](CArchive& ar) { list[0]->SerializeOld(ar); });
    Bytes body2 = Store([&](CArchive& ar) { list[1]->SerializeOld(ar); });
    // New class: FFFF, schema 10, name length 7, "SObject"; the second solid
    // refers to class index 1 (the first solid took index 2).
    const Bytes expected = Cat({Golden().i32(2), U8({0xFF, 0xFF, 0x0A, 0x00, 0x07, 0x00, 'S', 'O', 'b', 'j', 'e', 'c', 't'}),
                                body1, U8({0x01, 0x80}), body2});
    EXPECT_EQ(bytes, expected);

    // Stored out of order and loaded sorted; objects after the list can
    // refer to the solids through the archive's map.
    const Bytes swapped = Cat({Golden().i32(2), U8({0xFF, 0xFF, 0x0A, 0x00, 0x07, 0x00, 'S', 'O', 'b', 'j', 'e', 'c', 't'}),
                               body1, U8({0x01, 0x80}), body2, U8({0x02, 0x00})});
    SObjects back;
    Load(swapped, [&](CArchive& ar) {
        back.SerializeOld(ar);
        CObject* again = nullptr;
        ar >> again;
        EXPECT_EQ(again, back[1]); // index 2 is the first solid read (term 2)
    });
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[0]->m_term, 1);
    EXPECT_EQ(back[1]->m_term, 1); // the older layout keeps only a term flag
    DeleteAll(back);
}

TEST(SObjects, OlderLayoutRefusesOtherClasses)
{
    SObjects list;
    const Bytes wrong = Cat({Golden().i32(1), U8({0xFF, 0xFF, 0x0A, 0x00, 0x09, 0x00, 'G', 'P', 'o', 'i', 'n', 't', 's', '3', 'd'}),
                             Bytes(100, 0)});
    EXPECT_THROW(Load(wrong, [&](CArchive& ar) { list.SerializeOld(ar); }), CArchiveException);
    const Bytes null = Cat({Golden().i32(1), U8({0x00, 0x00}), Bytes(100, 0)});
    EXPECT_THROW(Load(null, [&](CArchive& ar) { list.SerializeOld(ar); }), CArchiveException);
    DeleteAll(list);
}

TEST(SObjects, TruncatedLoadKeepsWhatWasCreated)
{
    Pool pool;
    SObjects list;
    list.Add(pool.Make(1, 0, 0, 1));
    list.Add(pool.Make(2, 0, 0, 2));
    BuildUnitCube(*list[0]);
    Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar, 0); });
    bytes.resize(bytes.size() - 10);
    // A count the stream cannot hold raises before any solid is made.
    SObjects none;
    EXPECT_THROW(Load(Golden().u16(3).bytes(), [&](CArchive& ar) { none.Serialize(ar, 0); }), CArchiveException);
    EXPECT_EQ(none.GetSize(), 0);
    SObjects back;
    EXPECT_THROW(Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 0); }), CArchiveException);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[0]->m_elementID, 1u);
    EXPECT_NE(back[1], nullptr); // created and partly read: the owner deletes it
    DeleteAll(back);
}

} // namespace

namespace {

// The first index of the element's solid, looking at every slot.
int ScanFor(const SObjects& list, DWORD id)
{
    for (int i = 0; i < int(list.GetSize()); ++i)
        if (list[i] && list[i]->m_elementID == id)
            return i;
    return 0x7fffffff;
}

void ExpectLookupsAsScanning(const SObjects& list, DWORD last)
{
    for (DWORD id = 0; id <= last; ++id) {
        EXPECT_EQ(list.Find(id), ScanFor(list, id)) << id;
        SObject* solid = nullptr;
        EXPECT_EQ(list.GetObjectW(solid, id), ScanFor(list, id) != 0x7fffffff) << id;
    }
}

} // namespace

// Filling in bulk puts the solids exactly where adding them one by one
// would: into empty and filled lists, with many equal keys, into a list
// whose keys changed after it was filled (not in order any more), and with
// keys too far apart for the 32-bit order to be a true order.
TEST(SObjects, AddAllGivesTheOrderOfAddingOneByOne)
{
    struct Case {
        const char* name;
        int before, added;
        int32_t rankSpan; // 0: any rank
        DWORD idSpan;
        bool disorder;
    };
    const Case cases[] = {
        {"into an empty list", 0, 300, 3, 40, false},
        {"into a filled list", 200, 300, 3, 40, false},
        {"all keys equal", 50, 60, 1, 1, false},
        {"list out of order", 120, 80, 3, 40, true},
        {"ranks far apart", 40, 60, 0, 40, false},
        {"IDs far apart", 40, 60, 3, 0xf0000000u, false},
    };
    for (const Case& c : cases) {
        Pool pool;
        uint32_t seed = 7;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        auto make = [&] {
            const uint32_t r = next();
            const int32_t rank = c.rankSpan ? int32_t(next() % uint32_t(c.rankSpan)) - 1 : int32_t(next());
            return pool.Make(WORD(r % 2), BYTE((r >> 8) % 3), rank, DWORD(next() % c.idSpan));
        };
        std::vector<SObject*> first, more;
        for (int i = 0; i < c.before; ++i)
            first.push_back(make());
        for (int i = 0; i < c.added; ++i)
            more.push_back(make());
        more.insert(more.begin() + 5, nullptr);
        SObjects bulk, single;
        for (SObject* s : first) {
            bulk.Add(s);
            single.Add(s);
        }
        if (c.disorder)
            for (int i = 0; i < int(first.size()); i += 3)
                first[size_t(i)]->m_term = WORD(5 - first[size_t(i)]->m_term);
        bulk.AddAll(more.data(), int(more.size()));
        for (SObject* s : more)
            if (s)
                single.Add(s);
        ASSERT_EQ(bulk.GetSize(), single.GetSize()) << c.name;
        for (int i = 0; i < int(bulk.GetSize()); ++i)
            ASSERT_EQ(bulk[i], single[i]) << c.name << " at " << i;
        ExpectLookupsAsScanning(bulk, 50);
    }
}

// The element ID index answers as a scan of the list after every way of
// changing the list: sorted and bulk insertion, removal, empty slots,
// sorting after keys changed, a slot written in place, merging and copying.
TEST(SObjects, LookupsFollowEveryChangeOfTheList)
{
    Pool pool;
    SObjects list;
    for (DWORD k = 0; k < 40; ++k)
        list.Add(pool.Make(WORD(k % 3), 0, 0, k % 17)); // several solids per ID
    ExpectLookupsAsScanning(list, 20);
    list.RemoveAt(3);
    list.RemoveAt(10, 5);
    ExpectLookupsAsScanning(list, 20);
    SObject* more[] = {pool.Make(0, 0, 0, 30), pool.Make(2, 0, 0, 2), pool.Make(1, 0, 0, 31)};
    list.AddAll(more, 3);
    ExpectLookupsAsScanning(list, 40);
    list.SetSize(int(list.GetSize()) + 2);
    ExpectLookupsAsScanning(list, 40);
    list[0]->m_term = 9;
    list.Sort();
    ExpectLookupsAsScanning(list, 40);
    list[5] = pool.Make(0, 0, 0, 35);
    ExpectLookupsAsScanning(list, 40);
    SObjects other;
    other.Add(pool.Make(0, 0, 0, 36));
    list.Append(other);
    ExpectLookupsAsScanning(list, 40);
    const SObjects copy(list);
    ExpectLookupsAsScanning(copy, 40);
    SObjects assigned;
    assigned.Add(pool.Make(0, 0, 0, 1));
    ExpectLookupsAsScanning(assigned, 3);
    assigned = list;
    ExpectLookupsAsScanning(assigned, 40);
    while (list.GetSize() > 0) {
        list.RemoveAt(list.GetSize() / 2);
        ExpectLookupsAsScanning(list, 40);
    }
    list.Add(pool.Make(0, 0, 0, 4));
    list.RemoveAll();
    ExpectLookupsAsScanning(list, 5);
}
