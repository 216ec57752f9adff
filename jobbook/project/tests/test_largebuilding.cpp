// Large buildings: the indexed lookups (elements by ID, children by parent,
// solids by element) and the solids filed in bulk give what scanning and
// filing one by one give: the same elements, children, solids, order and
// IDs, on the bundled sample and on generated buildings, through set-up,
// adding, editing, copying, storing and loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/objectsetup.h"
#include "jobbook/project/projectdata.h"
#include "jobbook/project/tests/generated_building.h"
#include "jobbook/project/tests/project_test.h"
#include "material/element/materials.h"
#include "object/solids.h"

namespace {

// Everything the lookups and the filing decide, in order.
struct Snapshot {
    struct Element {
        DWORD id, parent, fixPoint;
        std::vector<DWORD> children;
        bool operator==(const Element&) const = default;
    };
    struct Solid {
        DWORD element, span;
        WORD term;
        BYTE baseParts;
        int32_t rank;
        INT_PTR faces, points;
        double x1, y1, z1, x2, y2, z2;
        bool operator==(const Solid&) const = default;
    };
    std::vector<Element> elements;
    std::vector<Solid> solids[4];
    std::vector<DWORD> found; // the element found for each ID asked (none: kNone)
    std::vector<DWORD> floors; // per floor of an element: the floor, its list's IDs in order, kNone
    std::vector<double> frame; // the footings' pedestals and the columns' bottom points
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const SMaterials& ms)
{
    Snapshot s;
    for (int i = 0; i < ms.GetSize(); ++i) {
        const SMaterial* m = ms.GetDataByIndex(i);
        Snapshot::Element e{m->GetMaterialID(), m->GetParentID(), m->GetFixPointID(), {}};
        for (INT_PTR c = 0; c < m->GetChildArray().GetSize(); ++c)
            e.children.push_back(m->GetChildArray().GetAt(c)->GetMaterialID());
        s.elements.push_back(e);
    }
    for (int kind = 0; kind < 4; ++kind) {
        const SObjects& list = ms.GetObjects(kind);
        for (int i = 0; i < int(list.GetSize()); ++i) {
            const SObject* o = list[i];
            const SRect3d& b = o->m_bounds;
            s.solids[kind].push_back({o->m_elementID, o->m_spanID, o->m_term, o->m_baseParts, o->m_floorRank,
                                      o->m_faces.GetSize(), o->m_points.GetSize(), b.x1, b.y1, b.z1, b.x2, b.y2,
                                      b.z2});
        }
    }
    // The floor map: each floor an element names, with the elements filed there.
    std::set<DWORD> floorIDs{SMaterials::kNone};
    for (int i = 0; i < ms.GetSize(); ++i)
        floorIDs.insert(ms.GetDataByIndex(i)->GetFloorID());
    for (DWORD floor : floorIDs) {
        s.floors.push_back(floor);
        if (const std::vector<SMaterial*>* filed = ms.GetFloorData(floor))
            for (const SMaterial* m : *filed)
                s.floors.push_back(m->GetMaterialID());
        s.floors.push_back(SMaterials::kNone);
    }
    for (int i = 0; i < ms.GetSize(); ++i) {
        const SMaterial* m = ms.GetDataByIndex(i);
        if (const auto* f = dynamic_cast<const SDetachedFoundation*>(m)) {
            const SRectangle& r = f->GetPedestal();
            s.frame.insert(s.frame.end(), {r.p1.x, r.p1.y, r.p2.x, r.p2.y, r.d.x, r.d.y});
        } else if (const auto* c = dynamic_cast<const SColumn*>(m)) {
            const GPoint3d b = c->GetPoint(0);
            s.frame.insert(s.frame.end(), {b.x, b.y, b.z});
        }
    }
    // Every ID up to past the last, through the container and the lists.
    for (DWORD id = 0; id <= ms.GetNextMaterialID() + 1; ++id) {
        const SMaterial* m = ms[id];
        s.found.push_back(m ? m->GetMaterialID() : SMaterials::kNone);
        for (int kind = 0; kind < 4; ++kind)
            s.found.push_back(DWORD(ms.GetObjects(kind).Find(id)));
    }
    return s;
}

// Puts more behind what a snapshot holds.
void Append(Snapshot& s, const Snapshot& more)
{
    s.elements.insert(s.elements.end(), more.elements.begin(), more.elements.end());
    for (int kind = 0; kind < 4; ++kind)
        s.solids[kind].insert(s.solids[kind].end(), more.solids[kind].begin(), more.solids[kind].end());
    s.found.insert(s.found.end(), more.found.begin(), more.found.end());
    s.floors.insert(s.floors.end(), more.floors.begin(), more.floors.end());
    s.frame.insert(s.frame.end(), more.frame.begin(), more.frame.end());
}

// What a step leaves behind, done once with indexes and once scanning.
template <class Step>
void ExpectSameBothWays(Step step)
{
    Snapshot indexed, scanned;
    {
        kivgen::Scanning mode(false);
        indexed = step();
    }
    {
        kivgen::Scanning mode(true);
        scanned = step();
    }
    ASSERT_EQ(indexed.elements.size(), scanned.elements.size());
    for (size_t i = 0; i < indexed.elements.size(); ++i)
        EXPECT_TRUE(indexed.elements[i] == scanned.elements[i]) << "element " << i;
    for (int kind = 0; kind < 4; ++kind) {
        ASSERT_EQ(indexed.solids[kind].size(), scanned.solids[kind].size()) << kind;
        for (size_t i = 0; i < indexed.solids[kind].size(); ++i)
            EXPECT_TRUE(indexed.solids[kind][i] == scanned.solids[kind][i]) << "kind " << kind << " solid " << i;
    }
    EXPECT_TRUE(indexed.found == scanned.found);
    EXPECT_TRUE(indexed.floors == scanned.floors);
    EXPECT_TRUE(indexed.frame == scanned.frame);
}

constexpr DWORD kSampleBuildingID = 1001;

// A copy of the bundled sample project.
const char* SamplePath() { return KIV_TEST_DATA "/sample.kiv"; }

SInputData* SampleInput(SProjectData& project)
{
    SBuildingData* b = project.GetBuilding(kSampleBuildingID);
    return b ? b->GetInputData() : nullptr;
}

TEST(LargeBuilding, SampleLoadsAndSetsUpAsWhenScanning)
{
    ExpectSameBothWays([] {
        std::unique_ptr<SProjectData> project = kivfile::OpenFile(CStringW::FromUtf8(SamplePath()));
        EXPECT_NE(project, nullptr);
        SInputData* input = project ? SampleInput(*project) : nullptr;
        EXPECT_NE(input, nullptr);
        if (!input)
            return Snapshot{};
        const Snapshot loaded = Take(input->GetMaterials());
        EXPECT_GT(loaded.solids[0].size(), 10u);
        EXPECT_TRUE(SetupBuildingObjects(*project->GetBuilding(kSampleBuildingID)));
        Snapshot s = Take(input->GetMaterials());
        Append(s, loaded);
        return s;
    });
}

// A document read from its bytes stores the same bytes again.
std::vector<BYTE> StoredDocument(SProjectData& project)
{
    return jobbooktest::Store([&](CArchive& ar) { kivfile::Store(ar, project); });
}

void ExpectStoredAsRead(const std::vector<BYTE>& bytes)
{
    std::unique_ptr<SProjectData> back;
    EXPECT_TRUE(jobbooktest::Load(bytes, [&](CArchive& ar) { back = kivfile::Load(ar); }));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(StoredDocument(*back) == bytes);
}

TEST(LargeBuilding, DocumentsStoreTheBytesTheyWereReadFrom)
{
    // The sample project, opened from its file.
    std::ifstream in(SamplePath(), std::ios::binary);
    const std::vector<BYTE> sample{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(sample.empty());
    std::unique_ptr<SProjectData> project = kivfile::OpenFile(CStringW::FromUtf8(SamplePath()));
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(StoredDocument(*project) == sample);

    // A framed generated building with a formwork report of a record per
    // solid (names, faces, empty records among them) and its others states.
    SProjectData made;
    made.ProjectID = 1;
    auto* b = new SBuildingData;
    b->BuildingID = 1;
    made.Add(b);
    b->CreateInputData();
    kivgen::Generate(*b->GetInputData(), 1500, true);
    SMaterials& ms = b->GetInputData()->GetMaterials();
    SetupObjects(ms, nullptr);
    b->CreateActualEstimationData();
    SEstimationData* e = b->GetActualEstimationData();
    e->EnableMoldReport(true);
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        e->m_MoldReport.m_MoldData.Add(new SMoldData(m, i % 5 == 0 ? nullptr : m->GetObjectW(0)));
    }
    ASSERT_GT(e->m_MoldReport.m_MoldData.GetSize(), 1000);
    const std::vector<BYTE> bytes = StoredDocument(made);
    ExpectStoredAsRead(bytes);
}

class Generated : public ::testing::TestWithParam<int> {};

TEST_P(Generated, SetUpAsWhenScanning)
{
    const int n = GetParam();
    ExpectSameBothWays([n] {
        SInputData input;
        kivgen::Generate(input, n, true);
        SetupObjects(input.GetMaterials(), nullptr);
        Snapshot s = Take(input.GetMaterials());
        // The columns found their footings and were lowered onto them.
        SArray<DWORD> floors;
        input.GetList().m_Floor.GetIDs(floors, 2);
        SPArray<SMaterial> columns;
        input.GetMaterials().GetMaterials(columns, 4, SMaterials::kNone);
        EXPECT_EQ(columns.GetSize(), INT_PTR(std::min(n / 16, 8)));
        for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
            const auto* c = dynamic_cast<const SColumn*>(columns[i]);
            EXPECT_TRUE(c && c->GetBottomHeight() < input.GetList().m_Floor.GetBottom(floors[0]) + 199.0) << i;
        }
        // A second pass over set-up elements (their solid keys now differ).
        SetupObjects(input.GetMaterials(), nullptr);
        EXPECT_TRUE(Take(input.GetMaterials()) == s);
        return s;
    });
}

// Many columns on one floor, some footings under two of them and some
// columns off every footing: each footing weighs its floor's columns once
// in a pass (not once for each column), with the same pedestals and the
// same columns lowered.
TEST(LargeBuilding, FootingsUnderManyColumnsAsWhenScanning)
{
    ExpectSameBothWays([] {
        SInputData input;
        constexpr int kPairs = 48;
        kivgen::Generate(input, 16 * kPairs, true, kPairs);
        SMaterials& ms = input.GetMaterials();
        SPArray<SMaterial> footings, columns;
        ms.GetMaterials(footings, 2, SMaterials::kNone);
        ms.GetMaterials(columns, 4, SMaterials::kNone);
        EXPECT_EQ(footings.GetSize(), kPairs);
        // A second column beside every third footing's (on its edge), and
        // one between footings, on none.
        for (INT_PTR i = 0; i < columns.GetSize(); i += 3) {
            const auto* c = dynamic_cast<const SColumn*>(columns[i]);
            EXPECT_NE(c, nullptr);
            if (!c)
                continue;
            const GPoint3d b = c->GetPoint(0);
            for (double dx : {900.0, 3000.0}) {
                auto* extra = new SColumn;
                extra->m_dwFloorID = c->GetFloorID();
                extra->m_dwListID = c->GetListID();
                ms.Add(extra);
                GFrame3d axis;
                axis.SetLoop(false);
                axis.SetType(1);
                axis.Add(GPoint3d(b.x + dx, b.y, b.z + 100.0));
                axis.Add(GPoint3d(b.x + dx, b.y, b.z + 3900.0));
                extra->NewDirect(axis, 8, SColumnShape());
            }
        }
        SetupObjects(ms, nullptr);
        Snapshot s = Take(ms);
        // Half the columns moved up and refreshed alone: they ask the
        // footings, which lower them again.
        ms.GetMaterials(columns, 4, SMaterials::kNone);
        std::vector<DWORD> moved;
        for (INT_PTR i = 0; i < columns.GetSize(); i += 2) {
            columns[i]->MoveTo(GPoint3d(0.0, 0.0, 150.0));
            moved.push_back(columns[i]->GetMaterialID());
        }
        ms.PostUpdateByChangeIds(moved);
        Append(s, Take(ms));
        // Everything refreshed, the footings first set to refresh.
        for (INT_PTR i = 0; i < footings.GetSize(); ++i)
            footings[i]->SetUpdate(true);
        ms.PostUpdateAll();
        Append(s, Take(ms));
        return s;
    });
}

// Columns moved across the footings (each column asking those it stands on
// or stood on, and those that counted it): off onto bare ground, onto the
// neighbouring footing, onto a footing's edge; then the footings moved under
// columns that stayed. Pedestals, bottoms and solids as when every column
// asks every footing of its floor.
TEST(LargeBuilding, ColumnsMovedAcrossFootingsAsWhenScanning)
{
    ExpectSameBothWays([] {
        SInputData input;
        constexpr int kPairs = 40;
        input.Create(0, 8, 0, 1);
        kivgen::AddFrame(input, kPairs);
        SMaterials& ms = input.GetMaterials();
        SetupObjects(ms, nullptr);
        Snapshot s = Take(ms);
        SPArray<SMaterial> footings, columns;
        ms.GetMaterials(footings, 2, SMaterials::kNone);
        ms.GetMaterials(columns, 4, SMaterials::kNone);
        // Footings are 2000 square on a 6000 grid, columns 600 square.
        const GPoint3d moves[] = {{0.0, 3000.0, 0.0}, {6000.0, 0.0, 0.0}, {1100.0, 0.0, 0.0}, {-1400.0, 300.0, 0.0}};
        std::vector<DWORD> moved;
        for (INT_PTR i = 0; i < columns.GetSize(); i += 3) {
            // Picked first: the footprint before the move is remembered.
            static_cast<SColumn*>(columns[i])->BottomEndChanged();
            columns[i]->MoveTo(moves[(i / 3) % 4]);
            moved.push_back(columns[i]->GetMaterialID());
        }
        ms.PostUpdateByChangeIds(moved);
        Append(s, Take(ms));
        // Every fifth footing moved half its width under its column.
        moved.clear();
        for (INT_PTR i = 1; i < footings.GetSize(); i += 5) {
            footings[i]->MoveTo(GPoint3d(1000.0, -500.0, 0.0));
            moved.push_back(footings[i]->GetMaterialID());
        }
        ms.PostUpdateByChangeIds(moved);
        Append(s, Take(ms));
        ms.PostUpdateAll();
        Append(s, Take(ms));
        return s;
    });
}

TEST_P(Generated, AddedTogetherAsWhenAddedOneByOne)
{
    const int n = GetParam();
    ExpectSameBothWays([n] {
        SInputData input;
        kivgen::Generate(input, n);
        SMaterials& ms = input.GetMaterials();
        // A group into the fresh building, then one into the set-up one.
        for (int round = 0; round < 2; ++round) {
            std::vector<SMaterial*> made = kivgen::MakeElements(input, n / 2 + 3);
            SPArray<SMaterial> group;
            for (SMaterial* m : made)
                group.Add(m);
            group.InsertAt(1, static_cast<SMaterial*>(nullptr)); // empty slots are passed over
            if (SMaterials::s_bScanLookups) {
                for (SMaterial* m : made)
                    ms.Add(m);
            } else {
                ms.Add(group);
            }
            kivgen::Shape(made);
            SetupObjects(ms, nullptr);
        }
        return Take(ms);
    });
}

TEST_P(Generated, EditsCopiesAndStorageAsWhenScanning)
{
    const int count = GetParam();
    ExpectSameBothWays([count] {
        SInputData input;
        kivgen::Generate(input, count, true);
        SMaterials& ms = input.GetMaterials();
        SetupObjects(ms, nullptr);
        const DWORD n = ms.GetNextMaterialID();
        // Removing parents and children, and an ID that is not there.
        for (DWORD id : {DWORD(0), n / 2, n - 1, n + 7})
            ms.RemoveAt(id);
        // An element put in another's place, and elements attached with
        // their own IDs (one of them an ID already held).
        SMaterial* replacing = kivgen::MakeElements(input, 1).front();
        replacing->m_dwMaterialID = n / 6;
        SMaterial* old = ms.Replace(replacing);
        delete (old ? old : replacing);
        std::vector<SMaterial*> made = kivgen::MakeElements(input, 3);
        SPArray<SMaterial> attached;
        for (size_t i = 0; i < made.size(); ++i) {
            made[i]->m_dwMaterialID = i == 0 ? n / 3 : n + 10 + DWORD(i);
            attached.Add(made[i]);
        }
        ms.Attach(attached);
        // Changes that refile an element's solids.
        if (SMaterial* m = ms[n / 4])
            m->SetHollowOut(true);
        if (SMaterial* m = ms[n / 5])
            m->SetFloorID(m->GetFloorID());
        // Every seventh element leaves and as many new ones come (the floor
        // lists lose and gain members in many places); one element moves to
        // the top floor, where a new filing of every element puts it.
        for (DWORD id = 1; id < n; id += 7)
            ms.RemoveAt(id);
        for (SMaterial* m : kivgen::MakeElements(input, int(n / 7)))
            ms.Add(m);
        if (SMaterial* m = ms[n / 8]) {
            SArray<DWORD> floors;
            input.GetList().m_Floor.GetIDs(floors, 4);
            m->SetFloorID(floors[floors.GetSize() - 1]);
            ms.BuildFloorDataMap();
        }
        SetupObjects(ms, nullptr);
        // A copy, and the copy stored and read back.
        SInputData copy(nullptr, &input);
        const std::vector<BYTE> bytes = jobbooktest::Store([&](CArchive& ar) { copy.Serialize(ar); });
        SInputData back;
        EXPECT_TRUE(jobbooktest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
        Snapshot s = Take(copy.GetMaterials());
        Append(s, Take(back.GetMaterials()));
        return s;
    });
}

INSTANTIATE_TEST_SUITE_P(Sizes, Generated, ::testing::Values(1, 6, 97, 1500));

} // namespace
