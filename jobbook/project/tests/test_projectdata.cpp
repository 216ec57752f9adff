// The project body of a .kiv document: golden bytes of what it writes, the
// older bodies it reads, its chunks, and the building list.
#include "project_test.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "jobbook/project/tests/records.h"
#include "material/opening/opening.h"
#include "material/others/type1others.h"
#include "material/underlay/underlay.h"
#include "material/wall/bearingwall.h"

using namespace projecttest;

namespace {

Bytes EmptyProjectGolden(DWORD id, const char16_t* name) {
    Bytes b;
    b.cls("SProjectData", 20).i32(16).u32(id).add(ProjectProperty(name));
    return b.i32(0).i32(0).writer();
}

TEST(ProjectBody, EmptyProjectWritesExactly) {
    SProjectData p;
    p.ProjectID = 0x12345678;
    p.Name = u"現場A";
    EXPECT_EQ(StoreObject(&p), EmptyProjectGolden(0x12345678, u"現場A"));
}

TEST(ProjectBody, TwoBuildingsWriteThreeChunksAndVersion102Records) {
    SProjectData p;
    p.ProjectID = 7;
    p.Add(NewBuilding(21));
    p.Add(NewBuilding(22));
    Bytes per;
    per.i32(0).i32(0);
    Bytes expected;
    expected.cls("SProjectData", 20).i32(16).u32(7).add(ProjectProperty()).i32(2);
    // Class 1 and project 2 in the map; the building class takes 3.
    expected.cls("SBuildingData", 11).add(EmptyBuildingBody(21, 7));
    expected.u16(0x8003).add(EmptyBuildingBody(22, 7));
    expected.i32(3).writer().chunk(1000, per).chunk(1001, per).chunk(1002, per);
    EXPECT_EQ(StoreObject(&p), expected);
    // Writing the body leaves every building ready for a standalone store.
    EXPECT_TRUE(p[0]->IsFromSocket());
    EXPECT_TRUE(p[1]->IsFromSocket());
}

TEST(ProjectBody, RoundTripIsByteIdentical) {
    SProjectData p;
    p.ProjectID = 99;
    p.Name = u"テスト";
    p.Address = u"東京都";
    p.OrderedDate = COleDateTime(2020, 4, 1, 0, 0, 0);
    p.PlanType = 1;
    p.TotalSpace = 1234.5;
    SBuildingData* b = NewBuilding(5);
    p.Add(b);
    SMaterial* others = AddOthers(*b);
    dynamic_cast<SHollowOutStates*>(others)->SetHollowOutPartsCheckStates({1, 0, 1}, false);
    p.Add(NewBuilding(6));
    const Bytes first = StoreObject(&p);
    bool all = false;
    auto q = LoadObject<SProjectData>(first, &all);
    ASSERT_TRUE(q);
    EXPECT_TRUE(all);
    ASSERT_EQ(q->GetBuildingSize(), 2);
    EXPECT_EQ(q->Name, CStringW(u"テスト"));
    EXPECT_EQ(q->TotalSpace, 1234.5);
    EXPECT_EQ((*q)[0]->ProjectID, 99u);
    EXPECT_EQ((*q)[0]->GetOpenedFlags(), DWORD(SBuildingData::kAllParts));
    SMaterials& m = (*q)[0]->GetInputData()->GetMaterials();
    ASSERT_EQ(m.GetSize(), 1);
    EXPECT_EQ(StatesOf(m.GetDataByIndex(0)), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(StoreObject(q.get()), first);
}

// Project 3 with building 1, into which the test adds its elements.
SBuildingData& OneBuilding(SProjectData& p) {
    p.ProjectID = 3;
    p.Add(NewBuilding(1));
    return *p[0];
}

// The stored body of a project up to its chunk count (empty when not found).
Bytes BodyBeforeChunks(SProjectData& p) {
    const Bytes stored = StoreObject(&p);
    const size_t tail = TailOffset(stored, 3);
    if (tail == std::string::npos) return Bytes();
    return Bytes(std::vector<BYTE>(stored.begin(), stored.begin() + static_cast<long>(tail)));
}

TEST(ProjectBody, OthersWithoutStatesGetAllOnesAndChunksOfOtherKindsAreSkipped) {
    SProjectData p;
    SMaterial* others = AddOthers(OneBuilding(p));
    const DWORD id = others->GetMaterialID();
    const Bytes head = BodyBeforeChunks(p);
    ASSERT_FALSE(head.empty());

    // No chunks: the element read has no states and gets 28 ones.
    Bytes none = head;
    none.i32(0).writer();
    auto q = LoadObject<SProjectData>(none);
    ASSERT_TRUE(q);
    EXPECT_EQ(StatesOf((*q)[0]->GetInputData()->GetMaterials().GetDataByIndex(0)), std::vector<int>(28, 1));

    // A chunk of kind 1003 is passed over; the others chunk after it applies.
    Bytes record;
    record.i32(1).cls("SExtendOthers", 10).u32(15).u32(id).i32(2).i32(5).i32(6);
    Bytes four = head;
    four.i32(4).writer().chunk(1000, Bytes().i32(0)).chunk(1001, Bytes().i32(0));
    four.chunk(1003, Bytes().u8(1).u8(2).u8(3)).chunk(1002, record);
    bool all = false;
    q = LoadObject<SProjectData>(four, &all);
    ASSERT_TRUE(q);
    EXPECT_TRUE(all);
    SMaterials& m = (*q)[0]->GetInputData()->GetMaterials();
    EXPECT_EQ(StatesOf(m.GetDataByIndex(0)), (std::vector<int>{5, 6}));
    ASSERT_EQ(m.GetExtendOthersArray().GetSize(), 1);
}

// The body's bytes with one element's ID replaced: the element is found by
// its own record (version, then its ID) and the ID in it overwritten. Our
// store never writes two elements of one ID; older stores did.
Bytes WithID(const Bytes& body, SMaterial* m, DWORD id) {
    const Bytes record = jobbooktest::Store([&](CArchive& ar) { m->Serialize(ar); });
    Bytes out = body;
    const auto at = std::search(out.begin(), out.end(), record.begin(), record.end());
    EXPECT_NE(at, out.end());
    if (at != out.end()) std::memcpy(&*at + 4, &id, 4);
    return out;
}

// Two elements under one ID. The writers leave such twins of one element
// only: the deleted remains beside the copy undo recreated, of one class
// (whatever was edited since may differ). Those open with the element every
// lookup finds, and the reader says how many it merged; twins of two
// classes no writer makes, and the document is refused.
TEST(ProjectBody, TwinsOfOneClassOpenAsTheLookupsFindThemOthersAreRefused) {
    SProjectData p;
    SBuildingData& b = OneBuilding(p);
    SMaterial* first = AddOthers(b);
    first->SetTerm(1);
    SMaterial* again = AddOthers(b);
    again->SetTerm(2);
    SMaterial* third = AddOthers(b);
    auto* other = new SType1Others;
    b.GetInputData()->GetMaterials().Add(other);
    Bytes body = BodyBeforeChunks(p);
    ASSERT_FALSE(body.empty());
    body.i32(0).writer();
    const DWORD id = first->GetMaterialID();

    // The remains (first) and the copy recreated after them (again).
    std::unique_ptr<SProjectData> q;
    ASSERT_NO_THROW(q = LoadObject<SProjectData>(WithID(body, again, id)));
    ASSERT_TRUE(q);
    SMaterials& m = (*q)[0]->GetInputData()->GetMaterials();
    ASSERT_EQ(m.GetSize(), 3);
    ASSERT_TRUE(m[id]);
    EXPECT_EQ(m[id]->GetTerm(), 2);
    EXPECT_EQ(q->GetMergedOnOpen(), (std::vector<SProjectData::Merged>{{1, 1}}));
    m.BuildFloorDataMap();  // as editing files it
    EXPECT_TRUE(m.FindBreaches(true).empty());

    // Three of one class (undone and redone twice): two merged.
    const Bytes three = WithID(WithID(body, again, id), third, id);
    ASSERT_NO_THROW(q = LoadObject<SProjectData>(three));
    EXPECT_EQ(q->GetMergedOnOpen(), (std::vector<SProjectData::Merged>{{1, 2}}));

    // An others element of another type under the ID: refused.
    EXPECT_THROW(LoadObject<SProjectData>(WithID(body, other, id)), CArchiveException);

    // Without twins nothing is merged.
    ASSERT_NO_THROW(q = LoadObject<SProjectData>(body));
    EXPECT_TRUE(q->GetMergedOnOpen().empty());
}

// A document as a writer that kept the deleted remains of a bearing wall
// beside its copy recreated by undo writes it: the remains stood first in
// its element array, the copy last; the bearing walls, collected from the
// end, put the copy first in the extended materials chunk and the remains
// after it. Made here from two walls, the remains' ID then set to the
// copy's. The document the fuzz target keeps as doc_twins_extended.
std::vector<BYTE> ExtendedTwinsDocument() {
    SProjectData p;
    SBuildingData& b = OneBuilding(p);
    b.CreateInputData();
    SMaterials& ms = b.GetInputData()->GetMaterials();
    auto* remains = new SBearingWall;
    ms.Add(remains);
    auto* copy = new SBearingWall;
    ms.Add(copy);
    EXPECT_TRUE(remains->SetExtraUpperLeft(77.0));  // the copy keeps 0.0
    return WithID(Bytes(projectrecords::StoreDocument(p)), remains, copy->GetMaterialID());
}

void ExpectTheCopyOpens(const std::vector<BYTE>& bytes) {
    std::unique_ptr<SProjectData> q;
    ASSERT_NO_THROW(q = projectrecords::OpenDocument(bytes));
    ASSERT_TRUE(q);
    SMaterials& m = (*q)[0]->GetInputData()->GetMaterials();
    ASSERT_EQ(m.GetSize(), 1);
    const auto* wall = dynamic_cast<const SBearingWall*>(m.GetDataByIndex(0));
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->GetExtraUpperLeft(), 0.0);
    EXPECT_EQ(q->GetMergedOnOpen(), (std::vector<SProjectData::Merged>{{1, 1}}));
    ASSERT_EQ(m.GetExtendMaterialArray().GetSize(), 1);
    EXPECT_EQ(m.GetExtendMaterialArray()[0], wall);
    m.BuildFloorDataMap();
    EXPECT_TRUE(m.FindBreaches(true).empty());
    // Saved again, it holds the copy alone and opens as it was.
    std::unique_ptr<SProjectData> again = projectrecords::OpenDocument(projectrecords::StoreDocument(*q));
    SMaterials& back = (*again)[0]->GetInputData()->GetMaterials();
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ(dynamic_cast<const SBearingWall*>(back.GetDataByIndex(0))->GetExtraUpperLeft(), 0.0);
    EXPECT_TRUE(again->GetMergedOnOpen().empty());
}

// Of twins in the extended materials chunk the copy that stood last in the
// writer's element array (the first in the chunk) opens, and is counted as
// merged; the main element chunk keeps the last of each ID.
TEST(ProjectBody, TwinsInTheExtendedChunkOpenAsTheCopyThatStoodLast) {
    // Made here, and as the fuzz target keeps it (after its mode byte).
    std::ifstream in(KIV_TEST_DATA "/../../fuzz/corpus/kivbody/doc_twins_extended", std::ios::binary);
    const std::vector<BYTE> seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(seed.size(), 1u);
    {
        SCOPED_TRACE("made here");
        ExpectTheCopyOpens(ExtendedTwinsDocument());
    }
    SCOPED_TRACE("the fuzz seed");
    ExpectTheCopyOpens(std::vector<BYTE>(seed.begin() + 1, seed.end()));
}

// Opened, a building's walls know their windows (the children arrays a
// refresh builds), so that deleting a wall takes its windows with it; what
// was read stores again byte for byte.
TEST(ProjectBody, OpeningBuildsTheChildrenArrays) {
    SProjectData p;
    SBuildingData& b = OneBuilding(p);
    b.CreateInputData();
    SMaterials& ms = b.GetInputData()->GetMaterials();
    auto* wall = new SBearingWall;
    ms.Add(wall);
    auto* window = new SOpening;
    ms.Add(window);
    ASSERT_TRUE(window->SetParentID(wall->GetMaterialID()));
    const Bytes stored = StoreObject(&p);
    std::unique_ptr<SProjectData> q = LoadObject<SProjectData>(stored);
    ASSERT_TRUE(q);
    SMaterials& read = (*q)[0]->GetInputData()->GetMaterials();
    SMaterial* readWall = read[wall->GetMaterialID()];
    ASSERT_TRUE(readWall);
    ASSERT_EQ(readWall->GetChildArray().GetSize(), 1);
    EXPECT_EQ(readWall->GetChildArray()[0], read[window->GetMaterialID()]);
    EXPECT_EQ(StoreObject(q.get()), stored);
    readWall->Delete();
    ASSERT_TRUE(read[window->GetMaterialID()]);
    EXPECT_TRUE(read[window->GetMaterialID()]->IsDelete());
}

// A stored body or building record cut at its chunks: what comes before the
// chunk count, and the kind and image of each chunk.
struct Chunked {
    Bytes head;
    std::vector<std::pair<uint64_t, Bytes>> chunks;

    // The record again with these chunks (a chunk index, -1 for an image of
    // three bytes or -2 for an image of empty entries, under each kind).
    Bytes With(const std::vector<std::pair<uint64_t, int>>& list, int positions = 1) const {
        Bytes b = head;
        b.i32(static_cast<int32_t>(list.size())).writer();
        Bytes empty;
        for (int i = 0; i < positions; ++i) empty.i32(0);
        for (const auto& [kind, from] : list)
            b.chunk(kind, from == -2 ? empty
                          : from < 0 ? Bytes().u8(1).u8(2).u8(3)
                                     : chunks[static_cast<size_t>(from)].second);
        return b;
    }
};

Chunked CutAtChunks(const Bytes& stored, int count) {
    Chunked c;
    const size_t tail = TailOffset(stored, count);
    if (tail == std::string::npos) return c;
    c.head = Bytes(std::vector<BYTE>(stored.begin(), stored.begin() + static_cast<long>(tail)));
    for (size_t at = tail + 20; at + 16 <= stored.size();) {
        uint64_t kind = 0, length = 0;
        std::memcpy(&kind, stored.data() + at, 8);
        std::memcpy(&length, stored.data() + at + 8, 8);
        const auto from = stored.begin() + static_cast<long>(at + 16);
        c.chunks.emplace_back(kind, Bytes(std::vector<BYTE>(from, from + static_cast<long>(length))));
        at += 16 + static_cast<size_t>(length);
    }
    return c;
}

// An others record that names an element of another kind (or none) is read
// without effect; a second record for an others element, or an others
// element that no record names once the records were read, is damage.
TEST(ProjectBody, OthersRecordsNamingNoOthersElementAreReadWithoutEffect) {
    SProjectData p;
    SBuildingData& b = OneBuilding(p);
    const DWORD others = AddOthers(b)->GetMaterialID();
    auto* wall = new SBearingWall;
    b.GetInputData()->GetMaterials().Add(wall);
    const DWORD wallID = wall->GetMaterialID();
    Bytes head = BodyBeforeChunks(p);
    ASSERT_FALSE(head.empty());
    const Bytes stored = StoreObject(&p);
    const Chunked body = CutAtChunks(stored, 3);
    ASSERT_EQ(body.chunks.size(), 3u);
    auto records = [](std::vector<std::pair<DWORD, std::vector<int>>> list) {
        Bytes r;
        r.i32(static_cast<int32_t>(list.size()));
        bool first = true;
        for (const auto& [id, states] : list) {
            if (first)
                r.cls("SExtendOthers", 10);
            else
                r.u16(0x8001);  // the class again, by its index
            first = false;
            r.u32(15).u32(id).i32(static_cast<int32_t>(states.size()));
            for (int v : states) r.i32(v);
        }
        return r;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<DWORD, std::vector<int>>> list;
        bool opens;
    } cases[] = {
        {"a record naming the bearing wall", {{others, {5, 6}}, {wallID, {7}}}, true},
        {"a record naming nothing held", {{777, {7}}, {others, {5, 6}}}, true},
        {"the others element named twice", {{others, {5, 6}}, {others, {7}}}, false},
        {"the others element named by none", {{wallID, {7}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = head;
        bytes.i32(3).writer().chunk(1000, body.chunks[0].second).chunk(1001, body.chunks[1].second);
        bytes.chunk(1002, records(c.list));
        std::unique_ptr<SProjectData> q;
        try {
            q = LoadObject<SProjectData>(bytes);
        } catch (CArchiveException& e) {
            EXPECT_FALSE(c.opens) << CStringA(e.GetMessageText()).GetString();
            continue;
        }
        ASSERT_TRUE(c.opens) << "opened";
        ASSERT_TRUE(q);
        SMaterials& m = (*q)[0]->GetInputData()->GetMaterials();
        EXPECT_EQ(StatesOf(m[others]), (std::vector<int>{5, 6}));
        EXPECT_TRUE(m[wallID]);
    }
}

// The elements of a building and what its three side arrays hold.
std::vector<INT_PTR> SideArrays(SBuildingData& b) {
    SMaterials& m = b.GetInputData()->GetMaterials();
    return {m.GetSize(), m.GetUnderlayArray().GetSize(), m.GetExtendMaterialArray().GetSize(),
            m.GetExtendOthersArray().GetSize()};
}

// A body with buildings always carries the underlay, extended materials and
// extended others chunks, a building record of its own the last two. One of
// them missing while a chunk of another kind (or a second of one kind) stands
// in its place is a chunk whose kind was damaged: the document is refused as
// damaged, not opened without that chunk's elements. So is a second chunk of
// one of these kinds beside all three (its entries would be applied twice). A chunk of a kind this
// reader does not know, beside all of them, is passed over, and the record
// reads and writes back whole.
TEST(ProjectBody, DamagedChunkKindsAreRefusedUnknownKindsBesideAllAreSkipped) {
    SProjectData p;
    SBuildingData& b = OneBuilding(p);
    AddOthers(b);
    b.GetInputData()->GetMaterials().Add(new SUnderlay);
    b.GetInputData()->GetMaterials().Add(new SBearingWall);
    const Bytes project = StoreObject(&p);
    ASSERT_TRUE(b.IsFromSocket());
    const Bytes building = StoreObject(&b);
    const Chunked body = CutAtChunks(project, 3), record = CutAtChunks(building, 2);
    std::unique_ptr<SBuildingData> alone = LoadObject<SBuildingData>(building);  // no underlay chunk of its own
    ASSERT_TRUE(alone);
    ASSERT_EQ(body.chunks.size(), 3u);
    ASSERT_EQ(record.chunks.size(), 2u);
    std::unique_ptr<SProjectData> whole = LoadObject<SProjectData>(project);
    ASSERT_TRUE(whole);
    const projectrecords::Records records = projectrecords::Of(*whole);
    for (const char* side : {"b0.input.underlays", "b0.input.extendMaterials", "b0.input.extendOthers"})
        ASSERT_EQ(records.count(side) ? records.at(side) : 0, 1) << side;
    SProjectData none;
    const Chunked empty = CutAtChunks(StoreObject(&none), 0);

    enum Of { Project, Building, NoBuildings };
    const struct Case {
        const char* what;
        Of of;
        std::vector<std::pair<uint64_t, int>> chunks;
        bool opens;
    } cases[] = {
        {"underlay chunk of kind 1003", Project, {{1003, 0}, {1001, 1}, {1002, 2}}, false},
        {"extended materials chunk of kind 1003", Project, {{1000, 0}, {1003, 1}, {1002, 2}}, false},
        {"extended others chunk of kind 1003", Project, {{1000, 0}, {1001, 1}, {1003, 2}}, false},
        {"underlay chunk of a high kind", Project, {{1000 | 1ULL << 56, 0}, {1001, 1}, {1002, 2}}, false},
        {"underlay chunk of kind 1001", Project, {{1001, 0}, {1001, 1}, {1002, 2}}, false},
        {"extended materials chunk of kind 1000", Project, {{1000, 0}, {1000, 1}, {1002, 2}}, false},
        {"extended others chunk of kind 1001", Project, {{1000, 0}, {1001, 1}, {1001, 2}}, false},
        {"a second extended materials chunk", Project, {{1000, 0}, {1001, 1}, {1002, 2}, {1001, 1}}, false},
        {"a second underlay chunk", Project, {{1000, 0}, {1001, 1}, {1002, 2}, {1000, 0}}, false},
        {"a second extended others chunk first", Project, {{1002, 2}, {1000, 0}, {1001, 1}, {1002, 2}}, false},
        {"building: a second extended materials chunk", Building, {{1001, 0}, {1002, 1}, {1001, 0}}, false},
        {"building: a second, empty extended materials chunk", Building, {{1001, 0}, {1002, 1}, {1001, -2}}, false},
        {"a second, empty extended materials chunk", Project, {{1000, 0}, {1001, 1}, {1002, 2}, {1001, -2}}, false},
        {"kind 1003 first", Project, {{1003, -1}, {1000, 0}, {1001, 1}, {1002, 2}}, true},
        {"kind 1003 amid", Project, {{1000, 0}, {1001, 1}, {1003, -1}, {1002, 2}}, true},
        {"kind 1003 last", Project, {{1000, 0}, {1001, 1}, {1002, 2}, {1003, -1}}, true},
        {"kind 1003 in a project without buildings", NoBuildings, {{1003, -1}}, true},
        {"building: extended materials chunk of kind 1003", Building, {{1003, 0}, {1002, 1}}, false},
        {"building: extended others chunk of kind 1001", Building, {{1001, 0}, {1001, 1}}, false},
        {"building: kind 1003 amid", Building, {{1001, 0}, {1003, -1}, {1002, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = (c.of == Project ? body : c.of == Building ? record : empty).With(c.chunks);
        std::unique_ptr<CObject> read;
        bool all = false;
        try {
            all = Load(bytes, [&](CArchive& ar) { read.reset(ar.ReadObject(nullptr)); });
        } catch (CArchiveException& e) {
            EXPECT_FALSE(c.opens) << CStringA(e.GetMessageText()).GetString();
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            EXPECT_EQ(e.GetMessageText(), CStringW(u"ファイルの形式が正しくありません。"));
            continue;
        }
        if (!c.opens) {
            ADD_FAILURE() << "opened";
            continue;
        }
        EXPECT_TRUE(all);
        if (c.of == Building) {
            auto* back = dynamic_cast<SBuildingData*>(read.get());
            ASSERT_TRUE(back);
            EXPECT_EQ(SideArrays(*back), SideArrays(*alone));
            EXPECT_EQ(StoreObject(back), building);
            continue;
        }
        auto* back = dynamic_cast<SProjectData*>(read.get());
        ASSERT_TRUE(back);
        if (c.of == NoBuildings) continue;
        EXPECT_EQ(projectrecords::Of(*back), records);
        // Written back as this writer writes a project: its three chunks.
        EXPECT_EQ(StoreObject(back), project);
    }
}

// The property block below version 15.
Bytes OldProperty(const char16_t* name) {
    Bytes b;
    b.i32(10).str(name).u32(44).str(u"100-0001").u32(13).str(u"千代田区").date(0, 43000.0).i32(2);
    return b.f64(10.5).f64(20.5);
}

TEST(ProjectBody, ReadsOlderBodies) {
    struct Case {
        int version;
        Bytes body;
        DWORD projectID;
        bool newProperty;
    };
    std::vector<Case> cases;
    cases.push_back({9, Bytes().i32(9).add(OldProperty(u"九")), 0x7fffffff, false});
    cases.push_back({11, Bytes().i32(11).i32(777).add(OldProperty(u"十一")).i32(0), 0x7fffffff, false});
    cases.push_back({13, Bytes().i32(13).u32(55).add(OldProperty(u"十三")).i32(0), 0x7fffffff, false});
    cases.push_back({14, Bytes().i32(14).u32(55).add(OldProperty(u"十四")).i32(0), 55, false});
    cases.push_back({15, Bytes().i32(15).u32(56).add(ProjectProperty(u"十五")).i32(0), 56, true});
    for (Case& c : cases) {
        SCOPED_TRACE(c.version);
        Bytes bytes;
        bytes.cls("SProjectData", 20).add(c.body);
        bool all = false;
        auto p = LoadObject<SProjectData>(bytes, &all);
        ASSERT_TRUE(p);
        EXPECT_TRUE(all);
        EXPECT_EQ(p->ProjectID, c.projectID);
        EXPECT_EQ(p->GetBuildingSize(), 0);
        if (c.newProperty) continue;
        EXPECT_EQ(p->OrdererCompanyID, 0x7fffffffu);
        EXPECT_EQ(p->OrdererID, 44u);
        EXPECT_EQ(p->PostalCode, CStringW(u"100-0001"));
        EXPECT_EQ(p->PrefectureID, 13u);
        EXPECT_EQ(p->Address, CStringW(u"千代田区"));
        EXPECT_EQ(double(p->OrderedDate), 43000.0);
        EXPECT_EQ(p->ArchitectureType, 2);
        EXPECT_EQ(p->PlanType, 0);
        EXPECT_EQ(p->TotalSpace, 20.5);
    }
}

TEST(ProjectBody, WritesTheOlderPropertyBlockWhenAsked) {
    SProjectData p;
    p.Name = u"九";
    p.OrdererID = 44;
    p.PostalCode = u"100-0001";
    p.PrefectureID = 13;
    p.Address = u"千代田区";
    p.OrderedDate = COleDateTime(43000.0);
    p.ArchitectureType = 2;
    p.BuildingSpace = 10.5;
    p.TotalSpace = 20.5;
    EXPECT_EQ(Stored([&](CArchive& ar) { p.SerializeProperty(ar, 14); }), OldProperty(u"九"));
}

TEST(ProjectBody, Version10KeepsBuildingFieldsAndModelsApart) {
    SList list;
    SMaterials materials;
    materials.Setup(&list);
    Bytes bytes;
    bytes.cls("SProjectData", 20).i32(10).add(OldProperty(u"十")).i32(1);
    bytes.cls("SBuildingData", 11).add(BuildingProperty(u"A棟", 3));
    bytes.add(Stored([&](CArchive& ar) { list.Serialize(ar); }));
    bytes.add(Stored([&](CArchive& ar) { materials.Serialize(ar); }));
    bool all = false;
    auto p = LoadObject<SProjectData>(bytes, &all);
    ASSERT_TRUE(p);
    EXPECT_TRUE(all);
    ASSERT_EQ(p->GetBuildingSize(), 1);
    EXPECT_EQ((*p)[0]->Name, CStringW(u"A棟"));
    EXPECT_EQ((*p)[0]->UseID, 3u);
    EXPECT_TRUE((*p)[0]->GetInputData());
}

TEST(ProjectBody, DamagedBodiesRaiseTheArchiveException) {
    SProjectData p;
    p.ProjectID = 1;
    SBuildingData* b = NewBuilding(2);
    p.Add(b);
    AddOthers(*b);
    const Bytes good = StoreObject(&p);
    for (size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(n)));
        EXPECT_THROW(LoadObject<SProjectData>(cut), CArchiveException) << n;
    }
    // A chunk that claims more than the stream holds allocates nothing.
    Bytes huge = EmptyProjectGolden(1, u"");
    huge.resize(huge.size() - 20);
    huge.i32(1).writer().u64(1000).u64(1ULL << 40);
    EXPECT_THROW(LoadObject<SProjectData>(huge), CArchiveException);
    // A newer body than this library writes is refused.
    Bytes newer;
    newer.cls("SProjectData", 20).i32(17).u32(1).add(ProjectProperty()).i32(0).i32(0).writer();
    EXPECT_THROW(LoadObject<SProjectData>(newer), CArchiveException);
    // The same building twice in the list.
    Bytes twice;
    twice.cls("SProjectData", 20).i32(16).u32(1).add(ProjectProperty()).i32(2);
    twice.cls("SBuildingData", 11).add(EmptyBuildingBody(2, 1)).u16(4).i32(0).writer();
    EXPECT_THROW(LoadObject<SProjectData>(twice), CArchiveException);
}

TEST(ProjectBuildings, ListOperations) {
    SProjectData p;
    p.ProjectID = 10;
    EXPECT_EQ(p.Add(NewBuilding(1)), 1u);
    p.Add(NewBuilding(2));
    p.Add(NewBuilding(2));
    EXPECT_EQ(p[0]->ProjectID, 10u);
    EXPECT_EQ(p.GetBuilding(2), p[2]);
    int index = -1;
    EXPECT_TRUE(p.Find(index, 2));
    EXPECT_EQ(index, 1);
    index = -5;
    EXPECT_FALSE(p.Find(index, 9));
    EXPECT_EQ(index, -5);
    EXPECT_EQ(p.GetBuilding(9), nullptr);

    SBuildingData* other = NewBuilding(9);
    EXPECT_EQ(p.ReplaceBuilding(other), nullptr);
    delete other;
    EXPECT_EQ(p.GetBuildingSize(), 3);
    SBuildingData* replacement = NewBuilding(2);
    SBuildingData* old = p[2];
    EXPECT_EQ(p.ReplaceBuilding(replacement), old);
    EXPECT_EQ(p[2], replacement);
    delete old;

    EXPECT_FALSE(p.RemoveAt(3));
    EXPECT_FALSE(p.RemoveAt(-1));
    EXPECT_FALSE(p.RemoveAt(DWORD(9)));
    EXPECT_TRUE(p.RemoveAt(DWORD(2)));
    EXPECT_EQ(p.GetBuildingSize(), 2);
    EXPECT_EQ(p[1]->BuildingID, 2u);
    EXPECT_TRUE(p.RemoveAt(0));
    EXPECT_EQ(p.GetBuildingSize(), 1);
}

TEST(ProjectBuildings, NewIDsAvoidThoseInUse) {
    SProjectData p;
    p.Add(NewBuilding(100));
    p.Add(NewBuilding(200));
    std::vector<DWORD> draws{100, 200, 100, 300};
    size_t next = 0;
    EXPECT_EQ(p.GetNewID([&](DWORD& v) {
        v = draws[next++];
        return true;
    }),
              300u);
    EXPECT_EQ(next, 4u);
    // Without a generator the C library's stands in: 30 bits at most.
    const DWORD fallback = p.GetNewID([](DWORD&) { return false; });
    EXPECT_LT(fallback, 1u << 30);
    EXPECT_NE(p.GetBuilding(fallback), p[0]);
    const DWORD id = p.GetNewID();
    EXPECT_LT(id, 1u << 30);
    EXPECT_FALSE(p.GetBuilding(id));
}

TEST(ProjectFields, NameTablesCopiesAndEmptyValues) {
    EXPECT_EQ(SProjectData::GetArchitectureType(0), CStringW(u"新築工事"));
    EXPECT_EQ(SProjectData::GetArchitectureType(5), CStringW(u"解体工事"));
    EXPECT_EQ(SProjectData::GetArchitectureType(6), CStringW());
    EXPECT_EQ(SProjectData::GetPlanType(1), CStringW(u"施工図"));
    EXPECT_EQ(SProjectData::GetPlanType(2), CStringW());
    SProjectData p;
    EXPECT_EQ(p.OrderedDate.GetStatus(), COleDateTime::null);
    p.ProjectID = 4;
    p.Name = u"x";
    p.CreatorID = 8;
    p.SetDatabase(true);
    p.Add(NewBuilding(1));
    SProjectData copy(&p);
    EXPECT_EQ(copy.ProjectID, 4u);
    EXPECT_EQ(copy.CreatorID, 8u);
    EXPECT_TRUE(copy.IsDatabase());
    EXPECT_EQ(copy.GetBuildingSize(), 0);
    SProjectData props;
    props.CopyProperty(&p);
    EXPECT_EQ(props.Name, CStringW(u"x"));
    EXPECT_EQ(props.ProjectID, 0x7fffffffu);
    EXPECT_EQ(props.CreatorID, 0x7fffffffu);
    EXPECT_FALSE(p.SaveAsExtended(u"x", nullptr));
}

}  // namespace
