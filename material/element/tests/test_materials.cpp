// The element container: factory, IDs, lookups, defaults, refresh, copy,
// and its stored record with the elements it parks for the project store.
#include <gtest/gtest.h>

#include <functional>

#include "material/element/extendothers.h"
#include "material/element/tests/element_kinds.h"
#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"

using namespace elementtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

struct Stored : Building {
    Bytes Store() {
        return liststest::Store([&](CArchive& ar) { ms.Serialize(ar); });
    }
    // The elements in container order, by class name.
    std::vector<std::string> Order() const {
        std::vector<std::string> v;
        for (int i = 0; i < ms.GetSize(); ++i) v.emplace_back(ms.GetDataByIndex(i)->GetRuntimeClass()->m_lpszClassName);
        return v;
    }
};

std::vector<DWORD> Ids(const SArray<DWORD>& a) { return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()); }

template <class T>
T* Make(DWORD id, DWORD floor = kNone, DWORD parent = kNone) {
    auto* m = new T;
    m->m_dwMaterialID = id;
    m->m_dwFloorID = floor;
    m->m_dwParentID = parent;
    return m;
}

}  // namespace

TEST(SMaterialsFactory, KindsWithoutClassGiveNullButFamiliesStillSelect) {
    Stored b;
    struct Case {
        int code, type;
    } none[] = {{11, 2}, {11, 3}, {8, 0}, {12, 0}, {29, 0}, {0, 0}, {30, 0}, {3, 0}, {28, 0}, {-1, 0}};
    for (const auto& c : none) EXPECT_EQ(b.ms.MakeMaterial(c.code, c.type, b.f1, kNone), nullptr) << c.code;
    EXPECT_EQ(SMaterials::GetMaterialClass(29), RUNTIME_CLASS(SMaterial));
    EXPECT_EQ(SMaterials::GetMaterialClass(8), RUNTIME_CLASS(TestGirder));
    EXPECT_EQ(SMaterials::GetMaterialClass(30), nullptr);
    b.Add<TestGirder>(b.f1);
    b.Add<TestColumn>(b.f1);
    b.Add<TestGirder>(kNone);  // no floor: passes every floor restriction
    b.Add<TestGirder>(b.f2);
    EXPECT_EQ(Ids(b.ms.GetIDs(8, b.f1)), (std::vector<DWORD>{0, 2}));
    EXPECT_EQ(Ids(b.ms.GetIDs(6, kNone)), (std::vector<DWORD>{0, 2, 3}));
    EXPECT_EQ(Ids(b.ms.GetIDs(29, b.f2)), (std::vector<DWORD>{2, 3}));
    EXPECT_EQ(Ids(b.ms.GetIDs(3, kNone)), std::vector<DWORD>{});
    // A made element is owned by the container but not added; a refused list ID drops it.
    SMaterial* m = b.ms.MakeMaterial(4, 0, b.f1, 10);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Materials(), &b.ms);
    EXPECT_EQ(m->GetListID(), 10u);
    EXPECT_EQ(m->GetMaterialID(), kNone);
    delete m;
    EXPECT_EQ(b.ms.MakeMaterial(4, 0, b.f1, 99), nullptr);
    EXPECT_EQ(b.ms.GetSize(), 4);
}

TEST(SMaterialsIDs, AddHandsOutIDsAndAttachKeepsThem) {
    Stored b;
    EXPECT_EQ(b.ms.Add(Make<TestColumn>(kNone, b.f1)), 0u);
    EXPECT_EQ(b.ms.Add(Make<TestColumn>(kNone, b.f1)), 1u);
    SPArray<SMaterial> parked;
    parked.Add(Make<TestWall>(5, b.f1));
    parked.Add(Make<TestWall>(9, b.f1));
    b.ms.Attach(parked);
    EXPECT_EQ(b.ms.GetNextMaterialID(), 2u);
    EXPECT_NE(b.ms[5u], nullptr);
    EXPECT_EQ(b.ms[9u]->Materials(), &b.ms);
    SArray<DWORD> want;
    want.Add(3);
    want.Add(99);
    want[0] = 1;
    SPArray<SMaterial> found = b.ms[want];
    ASSERT_EQ(found.GetSize(), 2);
    EXPECT_EQ(found[0], b.ms[1u]);
    EXPECT_EQ(found[1], nullptr);
    // The array Add files every element before appending them.
    SPArray<SMaterial> more;
    more.Add(new TestColumn);
    more.Add(new TestColumn);
    b.ms.Add(more);
    EXPECT_EQ(more[1]->GetMaterialID(), 3u);
    EXPECT_EQ(b.ms.GetSize(), 6);
    b.ms.RemoveAt(99);  // no such element: nothing happens
    b.ms.RemoveAt(5);
    EXPECT_EQ(b.ms[5u], nullptr);
    EXPECT_EQ(b.ms.GetFloorData(b.f1)->size(), 3u);  // two added, two attached, one removed
}

TEST(SMaterialsSolids, SolidListsFollowWhatElementsBuild) {
    Stored b;
    auto* c = b.Add<TestColumn>(b.f1);
    EXPECT_EQ(b.ms.GetObjects(0).GetSize(), 1);
    EXPECT_EQ(b.ms.GetObjects(0)[0]->m_elementID, c->GetMaterialID());
    c->makeMask = 0b1010;
    b.ms.UpdateObjectList(c);
    EXPECT_EQ(b.ms.GetObjects(0).GetSize(), 0);
    EXPECT_EQ(b.ms.GetObjects(1).GetSize(), 1);
    EXPECT_EQ(b.ms.GetObjects(3).GetSize(), 1);
    b.ms.RemoveAt(c->GetMaterialID());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(b.ms.GetObjects(k).GetSize(), 0);
}

TEST(SMaterialsDefaults, PrototypeAnswersListQuestions) {
    Stored b;
    EXPECT_EQ(b.ms.GetFloorID(), b.list.m_Floor.GetID(0));  // the first floor of the list
    EXPECT_EQ(b.ms.GetListID(), kNone);
    EXPECT_FALSE(b.ms.SetListID(10));    // no prototype
    EXPECT_FALSE(b.ms.SetDefault(8, 0)); // nothing is made for small beams
    EXPECT_EQ(b.ms.GetDefaultBaseParts(), 29);
    ASSERT_TRUE(b.ms.SetDefault(4, 0));
    EXPECT_EQ(b.ms.GetListID(), 10u);
    EXPECT_EQ(Ids(b.ms.GetListIDs()), (std::vector<DWORD>{10, 11}));
    EXPECT_TRUE(b.ms.SetListID(11));
    EXPECT_FALSE(b.ms.SetListID(99));
    EXPECT_EQ(b.ms.GetListID(), 11u);
    EXPECT_FALSE(b.ms.SetFloorID(1234));
    EXPECT_TRUE(b.ms.SetFloorID(b.f1));
    const DWORD id = b.ms.New(SRadian(30.0));
    ASSERT_EQ(id, 0u);
    EXPECT_EQ(b.ms[id]->GetListID(), 11u);
    EXPECT_EQ(b.ms[id]->GetFloorID(), b.f1);
    EXPECT_NEAR(b.ms[id]->m_Angle.GetAngle(), 30.0, 1e-9);
    const DWORD drain = b.ms.NewDrain(SRadian());  // the drain of the slab family
    ASSERT_NE(drain, kNone);
    EXPECT_EQ(b.ms[drain]->GetBaseParts(), 20);
    // Remembered per kind: back to columns after another kind.
    ASSERT_TRUE(b.ms.SetDefault(6, 0));
    ASSERT_TRUE(b.ms.SetDefault(4, 1));
    EXPECT_EQ(b.ms.GetListID(), 11u);
    ASSERT_TRUE(b.ms.SetDefault(29, 0));
    EXPECT_EQ(b.ms.GetPrototype(), nullptr);
    EXPECT_EQ(b.ms.GetListID(), kNone);
    EXPECT_EQ(b.ms.GetListIDs().GetSize(), 0);
}

TEST(SMaterialsRefresh, PostUpdateAllRemovesDeletedAndFixesFixPoints) {
    Stored b;
    auto* keep = b.Add<TestColumn>(b.f1);
    keep->m_dwFixPointID = 7;  // not among its points
    b.Add<TestColumn>(b.f2);
    auto* gone = b.Add<TestGroup>(b.f1);
    auto* child = b.Add<TestColumn>(b.f1, keep->GetMaterialID());
    gone->Delete();
    b.list.m_Floor.Delete(b.f2);
    b.list.RemoveList();
    b.ms.PostUpdateAll();
    EXPECT_EQ(b.Order(), (std::vector<std::string>{"TestColumn", "TestColumn"}));
    EXPECT_EQ(keep->GetFixPointID(), 0u);
    ASSERT_EQ(keep->GetChildArray().GetSize(), 1);
    EXPECT_EQ(keep->GetChildArray().GetAt(0), child);
}

TEST(SMaterialsRefresh, ChangedIdsRefreshOnlyThemAndElementsWithoutBody) {
    Stored b;
    auto* changed = b.Add<TestColumn>(b.f1);
    auto* quiet = b.Add<TestColumn>(b.f1);
    auto* noBody = b.Add<TestColumn>(b.f1);
    noBody->makeMask = 0;
    b.ms.PostUpdateByChangeIds({changed->GetMaterialID()});
    EXPECT_EQ(changed->postUpdates, 1);
    EXPECT_EQ(quiet->postUpdates, 0);
    EXPECT_EQ(noBody->postUpdates, 1);
}

TEST(SMaterialsCopy, AssignmentKeepsOrderIDsAndFilesSolids) {
    Stored b;
    b.Add<TestGirder>(b.f1);
    b.Add<TestColumn>(b.f2);
    b.Add<TestWall>(b.f1);
    b.ms.RemoveAt(0);
    SMaterials copy;
    copy.Setup(&b.list);
    copy.Add(new TestColumn);
    copy = b.ms;
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy.GetDataByIndex(0)->GetMaterialID(), 1u);
    EXPECT_EQ(copy.GetDataByIndex(1)->GetMaterialID(), 2u);
    EXPECT_STREQ(copy.GetDataByIndex(1)->GetRuntimeClass()->m_lpszClassName, "TestWall");
    EXPECT_EQ(copy.GetDataByIndex(0)->Materials(), &copy);
    EXPECT_EQ(copy.GetNextMaterialID(), 3u);
    ASSERT_EQ(copy.GetObjects(0).GetSize(), 1);
    EXPECT_NE(copy.GetObjects(0)[0], b.ms.GetObjects(0)[0]);
    // The floor map holds the copies, never the elements the copy replaced.
    ASSERT_NE(copy.GetFloorData(b.f1), nullptr);
    EXPECT_EQ(copy.GetFloorData(b.f1)->front(), copy.GetDataByIndex(1));
}

// ---- storage ----

TEST(SMaterialsStore, ParksBearingWallsTheirOpeningsAndUnderlays) {
    Stored b;
    auto* wall = b.Add<TestWall>(b.f1);                                    // 0
    auto* bearing = b.Add<TestBearingWall>(b.f1);                          // 1
    auto* early = b.Add<TestOpening>(b.f1, bearing->GetMaterialID());      // 2
    b.Add<TestUnderlay>(kNone);                                            // 3
    auto* late = b.Add<TestOpening>(b.f1, bearing->GetMaterialID());       // 4
    const Bytes wallRecord = liststest::Store([&](CArchive& ar) { wall->Serialize(ar); });
    const Bytes got = b.Store();
    const std::string name = "TestWall";
    const Bytes want = Golden()
                           .u32(102).u32(5).i32(1)
                           .u16(0xFFFF).u16(10).u16(static_cast<WORD>(name.size())).bytes(Bytes(name.begin(), name.end()))
                           .bytes(wallRecord);
    EXPECT_EQ(got, want);
    // Parked, not moved: the elements keep their places in memory.
    EXPECT_EQ(b.Order(), (std::vector<std::string>{"TestWall", "TestBearingWall", "TestOpening", "TestUnderlay",
                                                   "TestOpening"}));
    EXPECT_EQ(b.ms.GetDataByIndex(2), early);
    EXPECT_EQ(b.ms.GetDataByIndex(4), late);
    EXPECT_EQ(b.ms.GetUnderlayArray().GetSize(), 1);
    ASSERT_EQ(b.ms.GetExtendMaterialArray().GetSize(), 3);
    EXPECT_EQ(b.ms.GetExtendMaterialArray()[0], late);
    EXPECT_EQ(b.ms.GetExtendMaterialArray()[1], early);
    EXPECT_EQ(b.ms.GetExtendMaterialArray()[2], bearing);
}

// A store never refuses for one element: an opening without its host is
// left out, an element the user deleted is not written, and of two live
// elements of one ID the earlier is left out; the caller hears of the
// elements left out. What is written reads back whole.
TEST(SMaterialsStore, LeavesOutWhatCannotBeWrittenAndNamesItWritesOnlyLiveElements) {
    struct Case {
        const char* what;
        std::function<void(Stored&, SMaterial* wall, SMaterial* window)> make;
        std::vector<DWORD> dropped;
        int written;  // elements in the record (of wall, window, column)
    };
    const Case cases[] = {
        {"whole", [](Stored&, SMaterial*, SMaterial*) {}, {}, 3},
        {"window's host not held", [](Stored&, SMaterial*, SMaterial* window) { window->m_dwParentID = 77; }, {1}, 2},
        // Deleted as a refresh that keeps bodies leaves it: the wall marked
        // deleted, its window deleted too, neither written.
        {"wall deleted as editing deletes it", [](Stored&, SMaterial* wall, SMaterial*) { wall->Delete(); }, {}, 1},
        {"wall deleted, its window left live",
         [](Stored&, SMaterial* wall, SMaterial*) { wall->m_dwState |= SMaterial::kDeleted; }, {1}, 1},
        {"element deleted", [](Stored& b, SMaterial*, SMaterial*) { b.ms[2u]->Delete(); }, {}, 2},
        {"floor removed",
         [](Stored& b, SMaterial*, SMaterial*) {
             b.list.m_Floor.Delete(b.f2);
             b.list.RemoveList();
         },
         {}, 2},
        // (the window's parent ID then finds the column, which hosts nothing)
        {"ID held twice by live elements", [](Stored& b, SMaterial*, SMaterial*) { b.ms[2u]->m_dwMaterialID = 0; },
         {0, 1}, 1},
        // (a live wall hosts on whatever floor it stands)
        {"window on another floor than its wall",
         [](Stored& b, SMaterial*, SMaterial* window) { ASSERT_TRUE(window->SetFloorID(b.f2)); }, {}, 3},
        {"wall moved to another floor, its window left",
         [](Stored& b, SMaterial* wall, SMaterial*) { ASSERT_TRUE(wall->SetFloorID(b.f2)); }, {}, 3},
    };
    for (const Case& c : cases) {
        Stored b;
        auto* wall = b.Add<TestWall>(b.f1);       // 0
        auto* window = b.Add<TestOpening>(b.f1);  // 1
        b.Add<TestColumn>(b.f2);                  // 2
        ASSERT_TRUE(window->SetParentID(wall->GetMaterialID()));
        c.make(b, wall, window);
        const Bytes got = b.Store();
        EXPECT_EQ(b.ms.GetDroppedIDs(), c.dropped) << c.what;
        EXPECT_EQ(b.ms.GetSize(), 3) << c.what;  // what was not written is still in memory
        SMaterials back;
        back.Setup(&b.list);
        ASSERT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); })) << c.what;
        EXPECT_EQ(back.GetSize(), c.written) << c.what;
        EXPECT_TRUE(back.HoldsStoredLinks()) << c.what;
        EXPECT_TRUE(back.FindBreaches(false).empty()) << c.what;
        // Stored again, the same bytes: nothing more is left out.
        EXPECT_EQ(liststest::Store([&](CArchive& ar) { back.Serialize(ar); }), got) << c.what;
        EXPECT_TRUE(back.GetDroppedIDs().empty()) << c.what;
    }
}

// A column whose record cannot be written (the disk filled up under it).
class TestUnwritable : public TestColumn {
    DECLARE_SERIAL(TestUnwritable)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) AfxThrowArchiveException(CArchiveException::genericException);
        TestColumn::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(TestUnwritable, TestColumn, VERSIONABLE_SCHEMA | 10)

namespace {
// What the container holds, element by element in its order: the object,
// its class, its own record, its state bits and children; the next ID, the
// floor map and what each ID's lookup finds.
struct Held {
    std::vector<const SMaterial*> objects;
    std::vector<std::string> classes;
    std::vector<Bytes> records;
    std::vector<DWORD> states;
    std::vector<std::vector<const SMaterial*>> children;
    std::vector<const SMaterial*> found;
    std::vector<std::vector<SMaterial*>> floors;
    std::vector<std::vector<int>> othersStates;
    DWORD next = 0;
    bool operator==(const Held&) const = default;
};

Held HeldBy(Stored& b) {
    Held h;
    for (int i = 0; i < b.ms.GetSize(); ++i) {
        SMaterial* m = b.ms.GetDataByIndex(i);
        h.objects.push_back(m);
        h.classes.emplace_back(m->GetRuntimeClass()->m_lpszClassName);
        h.records.push_back(m->IsKindOf(RUNTIME_CLASS(TestUnwritable))
                                ? Bytes()
                                : liststest::Store([&](CArchive& ar) { m->Serialize(ar); }));
        h.states.push_back(m->m_dwState);
        h.children.emplace_back(m->m_Children.GetData(), m->m_Children.GetData() + m->m_Children.GetSize());
        h.found.push_back(b.ms[m->GetMaterialID()]);
        if (auto* o = dynamic_cast<TestOthers*>(m)) h.othersStates.push_back(o->states);
    }
    for (DWORD f : {b.f1, b.f2, kNone})
        h.floors.push_back(b.ms.GetFloorData(f) ? *b.ms.GetFloorData(f) : std::vector<SMaterial*>());
    h.next = b.ms.GetNextMaterialID();
    return h;
}
}  // namespace

// A store changes nothing in memory, whether it writes or fails: what it
// cannot write (an opening without host, the earlier of two live elements
// of one ID, a next ID below a live ID) it leaves out of the bytes only and
// names; elements keep their order, states and children, others elements
// their (empty) states.
TEST(SMaterialsStore, AStoreChangesNothingInMemory) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the write fails" : "written");
        Stored b;
        auto* wall = b.Add<TestWall>(b.f1);                                       // 0
        auto* window = b.Add<TestOpening>(b.f1);                                  // 1
        auto* bearing = b.Add<TestBearingWall>(b.f1);                             // 2
        auto* hosted = b.Add<TestOpening>(b.f1);                                  // 3
        b.Add<TestUnderlay>(kNone);                                               // 4
        b.Add<TestOthers>(b.f1);                                                  // 5
        b.Add<TestOpening>(b.f1, 40);                                             // 6: no host
        b.Add<TestColumn>(b.f2)->Delete();                                        // 7: deleted
        ASSERT_TRUE(window->SetParentID(wall->GetMaterialID()));
        ASSERT_TRUE(hosted->SetParentID(bearing->GetMaterialID()));
        SPArray<SMaterial> read;
        read.Add(Make<TestColumn>(0, b.f2));  // takes the wall's ID: the wall is left out, and its window
        read.Add(Make<TestGirder>(30, b.f2));  // above the next ID
        b.ms.Attach(read);
        if (fails) b.Add<TestUnwritable>(b.f1);
        b.ms.BuildFloorDataMap();
        const Held before = HeldBy(b);
        Bytes got;
        if (fails) {
            EXPECT_THROW(got = b.Store(), CArchiveException);
        } else {
            ASSERT_NO_THROW(got = b.Store());
        }
        EXPECT_TRUE(HeldBy(b) == before);
        if (fails) continue;
        const SMaterialsLeftOut& left = b.ms.GetLeftOutOnStore();
        EXPECT_EQ(left.openings, (std::vector<DWORD>{1, 6}));
        EXPECT_EQ(left.twins, std::vector<DWORD>{0});
        EXPECT_EQ(left.nextID, 8u);
        EXPECT_EQ(left.writtenNextID, 31u);
        EXPECT_EQ(b.ms.GetDroppedIDs(), (std::vector<DWORD>{0, 1, 6}));
        SMaterials back;
        back.Setup(&b.list);
        ASSERT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
        EXPECT_EQ(back.GetNextMaterialID(), 31u);
        EXPECT_TRUE(back.FindBreaches(false).empty());
        // Written: the others element, the column of ID 0 and the girder;
        // parked: the underlay, the bearing wall and its opening.
        EXPECT_EQ(back.GetSize(), 3);
        EXPECT_EQ(b.ms.GetUnderlayArray().GetSize(), 1);
        EXPECT_EQ(b.ms.GetExtendMaterialArray().GetSize(), 2);
    }
}

// A live ID at or above the next ID: the bytes carry a next ID above it, so
// that the next element drawn after reopening takes a free one; memory keeps
// its own and the caller hears of both.
TEST(SMaterialsStore, ALiveIDAboveTheNextRaisesTheStoredNextID) {
    Stored b;
    b.Add<TestColumn>(b.f1)->m_dwMaterialID = 9;
    Bytes got = b.Store();
    EXPECT_EQ(b.ms.GetNextMaterialID(), 1u);
    EXPECT_EQ(b.ms.GetLeftOutOnStore().nextID, 1u);
    EXPECT_EQ(b.ms.GetLeftOutOnStore().writtenNextID, 10u);
    SMaterials back;
    back.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetNextMaterialID(), 10u);
    EXPECT_TRUE(back.FindBreaches(false).empty());
    // The highest ID has no next one: the stored next ID stays there (not 0).
    b.Add<TestColumn>(b.f1)->m_dwMaterialID = 0xffffffffu;
    got = b.Store();
    EXPECT_EQ(b.ms.GetLeftOutOnStore().writtenNextID, 0xffffffffu);
    ASSERT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetNextMaterialID(), 0xffffffffu);
    // Nothing to raise: nothing named.
    b.ms.RemoveAt(0xffffffffu);
    b.ms.RemoveAt(9u);
    b.Store();
    EXPECT_TRUE(b.ms.GetLeftOutOnStore().empty());
}

// Two elements of one ID (deleted remains that an older writer stored beside
// the element recreated by undo): the last, which every lookup finds, stays.
TEST(SMaterialsStore, KeepLastOfEachIDKeepsWhatLookupsFind) {
    Stored b;
    SPArray<SMaterial> read;
    read.Add(Make<TestColumn>(0, b.f1));
    read.Add(Make<TestColumn>(1, b.f1));
    read.Add(Make<TestGirder>(0, b.f1));
    SMaterial* last = Make<TestGirder>(0, b.f2);
    read.Add(last);
    b.ms.Attach(read);
    EXPECT_EQ(b.ms.KeepLastOfEachID(), 2);
    ASSERT_EQ(b.ms.GetSize(), 2);
    EXPECT_EQ(b.ms[0u], last);
    EXPECT_EQ(b.ms.GetDataByIndex(0)->GetMaterialID(), 1u);
    EXPECT_EQ(b.ms.KeepLastOfEachID(), 0);
}

TEST(SMaterialsStore, OthersGetDefaultHollowOutStates) {
    Stored b;
    auto* plain = b.Add<TestOthers>(b.f1);
    auto* set = b.Add<TestOthers>(b.f1);
    set->states = {0, 1, 0};
    b.list.ReleaseUpdate();
    b.Store();
    // The record carries all states; the element keeps its own (none).
    EXPECT_TRUE(plain->states.empty());
    EXPECT_FALSE(plain->IsUpdate());
    auto& ext = b.ms.GetExtendOthersArray();
    ASSERT_EQ(ext.GetSize(), 2);
    auto* e0 = static_cast<SExtendOthers*>(ext[0]);
    auto* e1 = static_cast<SExtendOthers*>(ext[1]);
    EXPECT_EQ(e0->GetObjectID(), plain->GetMaterialID());
    EXPECT_EQ(e0->GetHollowOutPartsCheckStates(), std::vector<int>(28, 1));
    EXPECT_EQ(e1->GetHollowOutPartsCheckStates(), (std::vector<int>{0, 1, 0}));
    // Its record: version, material ID, count, states.
    const Bytes rec = liststest::Store([&](CArchive& ar) { e1->Serialize(ar); });
    EXPECT_EQ(rec, Bytes(Golden().u32(15).u32(1).i32(3).i32(0).i32(1).i32(0)));
    SExtendOthers back;
    EXPECT_TRUE(liststest::Load(rec, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetHollowOutPartsCheckStates(), e1->GetHollowOutPartsCheckStates());
    b.Store();  // a second store rebuilds the array
    EXPECT_EQ(ext.GetSize(), 2);
}

namespace {
// A container record of a given version with one element per floor ID.
Bytes OldContainer(DWORD version, const std::vector<DWORD>& floors) {
    Golden g;
    g.u32(version).u32(static_cast<DWORD>(floors.size())).i32(static_cast<int>(floors.size()));
    const std::string name = "TestColumn";
    for (size_t i = 0; i < floors.size(); ++i) {
        if (i == 0)
            g.u16(0xFFFF).u16(10).u16(static_cast<WORD>(name.size())).bytes(Bytes(name.begin(), name.end()));
        else
            g.u16(0x8001);  // the class read first
        g.u32(version < 11 ? 10 : 11).u32(static_cast<DWORD>(i)).u32(kNone).u32(kNone).u32(floors[i]).u32(kNone).f64(0);
        g.u32(0);                       // flag word (parts code from the kind below version 12)
        if (version >= 11) g.text("");
    }
    return g;
}
}  // namespace

TEST(SMaterialsLoad, OldContainersDropElementsOnMissingFloorsBelowVersion11) {
    Stored b;
    for (DWORD version : {10u, 11u}) {
        b.ms.SetDefault(4, 0);
        const Bytes rec = OldContainer(version, {b.f1, 4321, kNone});
        EXPECT_TRUE(liststest::Load(rec, [&](CArchive& ar) { b.ms.Serialize(ar); })) << version;
        EXPECT_EQ(b.ms.GetSize(), version < 11 ? 2 : 3) << version;
        EXPECT_EQ(b.ms.GetFloorID(), b.list.m_Floor.GetID(0));
        EXPECT_EQ(b.ms.GetDefaultBaseParts(), 29);
        EXPECT_EQ(b.ms.GetObjects(0).GetSize(), version < 11 ? 2 : 3);
        EXPECT_EQ(b.ms.GetDataByIndex(0)->GetParts(), 1);  // column's default parts code
    }
}

TEST(SMaterialsLoad, OpeningsGoWithTheirWallDroppedFromAMissingFloorBelowVersion11) {
    Stored b;
    const DWORD gone = b.list.m_Floor.Add(u"3F");
    auto* wall = b.Add<TestWall>(gone);  // on a floor the building no longer lists when read
    b.Add<TestOpening>(gone, wall->GetMaterialID());
    b.Add<TestColumn>(b.f1);
    Bytes rec = b.Store();
    b.list.m_Floor.Delete(gone);
    b.list.RemoveList();
    for (DWORD version : {10u, 11u}) {
        std::memcpy(rec.data(), &version, 4);
        SMaterials back;
        back.Setup(&b.list);
        EXPECT_TRUE(liststest::Load(rec, [&](CArchive& ar) { back.Serialize(ar); })) << version;
        EXPECT_EQ(back.GetSize(), version < 11 ? 1 : 3) << version;
        EXPECT_TRUE(back.HoldsStoredLinks()) << version;
    }
}

TEST(SMaterialsLoad, OpeningsOfOldRecordsAreRebasedOnTheirHost) {
    Stored b;
    auto* wall = b.Add<TestWall>(b.f1);
    b.Add<TestOpening>(b.f1, wall->GetMaterialID());
    Bytes rec = b.Store();
    for (DWORD version : {11u, 12u}) {
        std::memcpy(rec.data(), &version, 4);
        SMaterials back;
        back.Setup(&b.list);
        liststest::Load(rec, [&](CArchive& ar) { back.Serialize(ar); });
        EXPECT_EQ(static_cast<TestOpening*>(back.GetDataByIndex(1))->rebased, version < 12 ? 1 : 0);
    }
}

TEST(SMaterialsLoad, DamagedRecordsRaiseAndKeepWhatWasRead) {
    Stored b;
    b.Add<TestWall>(b.f1);
    b.Add<TestColumn>(b.f1);
    const Bytes good = b.Store();
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
        int kept;
    };
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes hugeCount = good;
    const int n = 1 << 30;
    std::memcpy(hugeCount.data() + 8, &n, 4);
    Bytes negative = good;
    const int minus = -1;
    std::memcpy(negative.data() + 8, &minus, 4);
    const std::string other = "TestNotElement";
    Bytes notElement = Golden().u32(102).u32(1).i32(1).u16(0xFFFF).u16(1).u16(static_cast<WORD>(other.size()))
                           .bytes(Bytes(other.begin(), other.end()));
    Bytes nullObject = Golden().u32(102).u32(1).i32(1).u16(0);
    Bytes unknown = Golden().u32(102).u32(1).i32(1).u16(0xFFFF).u16(10).u16(4).bytes(Bytes{'N', 'o', 'n', 'e'});
    Case cases[] = {
        {"truncated", truncated, CArchiveException::endOfFile, 1},
        {"count beyond the stream", hugeCount, CArchiveException::endOfFile, 0},
        {"negative count", negative, CArchiveException::badIndex, 0},
        {"not an element", notElement, CArchiveException::badClass, 0},
        {"null object", nullObject, CArchiveException::badIndex, 0},
        {"unknown class", unknown, CArchiveException::badClass, 0},
    };
    for (const auto& c : cases) {
        SMaterials back;
        back.Setup(&b.list);
        try {
            liststest::Load(c.bytes, [&](CArchive& ar) { back.Serialize(ar); });
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        EXPECT_EQ(back.GetSize(), c.kept) << c.what;
    }
}

// ---- wholeness ----

namespace {
std::vector<SMaterialsBreach> Breaches(const SMaterials& ms, bool edited) { return ms.FindBreaches(edited); }
using B = SMaterialsBreach;
}  // namespace

// A building as editing leaves it (children arrays, floor map) has no breach;
// each kind of breach is named once, by the element that shows it.
TEST(SMaterialsWhole, EachBreachIsFoundByTheElementThatShowsIt) {
    struct Case {
        const char* what;
        std::function<void(Stored&, SMaterial* wall, SMaterial* window)> make;
        std::vector<B> read, edited;  // what FindBreaches(false) and (true) name
    };
    const Case cases[] = {
        {"whole", [](Stored&, SMaterial*, SMaterial*) {}, {}, {}},
        {"ID at the next ID", [](Stored& b, SMaterial*, SMaterial*) { b.Add<TestColumn>(b.f1)->m_dwMaterialID = 3; },
         {{B::kIDNotBelowNext, 3}}, {{B::kIDNotBelowNext, 3}}},
        {"ID held twice",
         [](Stored& b, SMaterial*, SMaterial*) {
             SPArray<SMaterial> read;
             read.Add(Make<TestColumn>(0, b.f1));
             b.ms.Attach(read);
         },
         // (the window's parent ID now finds the column: neither a wall nor its parent)
         {{B::kIDHeldTwice, 0}, {B::kOpeningWithoutHost, 1}},
         {{B::kIDHeldTwice, 0}, {B::kOpeningWithoutHost, 1}, {B::kChildrenMismatch, 1}}},
        {"ID twice beside a deleted remain",
         [](Stored& b, SMaterial*, SMaterial*) {
             auto* c = b.Add<TestColumn>(b.f1);
             c->Delete();
             c->m_dwMaterialID = 0;
         },
         {}, {}},
        // (one rule for a host, as read and as edited)
        {"host deleted, window left", [](Stored&, SMaterial* wall, SMaterial*) { wall->m_dwState |= SMaterial::kDeleted; },
         {{B::kOpeningWithoutHost, 1}}, {{B::kOpeningWithoutHost, 1}}},
        // (a live wall hosts on whatever floor it stands)
        {"window on another floor than its wall",
         [](Stored& b, SMaterial*, SMaterial* window) { ASSERT_TRUE(window->SetFloorID(b.f2)); }, {}, {}},
        {"wall moved to another floor, its window left",
         [](Stored& b, SMaterial* wall, SMaterial*) { ASSERT_TRUE(wall->SetFloorID(b.f2)); }, {}, {}},
        {"window and wall moved to another floor together",
         [](Stored& b, SMaterial* wall, SMaterial* window) {
             ASSERT_TRUE(wall->SetFloorID(b.f2));
             ASSERT_TRUE(window->SetFloorID(b.f2));
         },
         {}, {}},
        {"host not held", [](Stored&, SMaterial*, SMaterial* window) { window->m_dwParentID = 40; },
         {{B::kOpeningWithoutHost, 1}}, {{B::kOpeningWithoutHost, 1}, {B::kChildrenMismatch, 1}}},
        {"host is no wall",
         [](Stored& b, SMaterial* wall, SMaterial* window) {
             auto* column = b.Add<TestColumn>(b.f1);
             wall->RemoveChild(window);
             window->m_dwParentID = kNone;
             EXPECT_TRUE(window->SetParentID(column->GetMaterialID()));
         },
         {{B::kOpeningWithoutHost, 1}}, {{B::kOpeningWithoutHost, 1}}},
        {"wall deleted as editing deletes it", [](Stored&, SMaterial* wall, SMaterial*) { wall->Delete(); }, {}, {}},
        {"child not in its parent's array", [](Stored&, SMaterial* wall, SMaterial* window) { wall->RemoveChild(window); },
         {}, {{B::kChildrenMismatch, 1}}},
        {"floor changed without refiling",
         [](Stored& b, SMaterial* wall, SMaterial* window) {
             window->m_dwFloorID = b.f2;
             wall->m_dwFloorID = b.f2;
         },
         {}, {{B::kFloorMapMisfiled, 0}, {B::kFloorMapMisfiled, 1}, {B::kFloorMapMisfiled, 0}, {B::kFloorMapMisfiled, 1}}},
    };
    for (const Case& c : cases) {
        Stored b;
        auto* wall = b.Add<TestWall>(b.f1);
        auto* window = b.Add<TestOpening>(b.f1);
        ASSERT_TRUE(window->SetParentID(wall->GetMaterialID()));
        b.ms.BuildFloorDataMap();
        c.make(b, wall, window);
        EXPECT_EQ(Breaches(b.ms, false), c.read) << c.what;
        auto edited = Breaches(b.ms, true);
        EXPECT_EQ(edited, c.edited) << c.what;
    }
}
