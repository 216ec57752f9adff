// A window whose wall stands on another floor than the window: its wall
// moved there with the wall's own floor setter, or the document so written
// by another writer. The window is kept, written and read, and its body is
// built from its wall: the sample saved and reopened gives back the model
// as it was, bodies included.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsetup.h"
#include "jobbook/project/projectdata.h"
#include "jobbook/project/tests/records.h"
#include "jobbook/tests/bytes.h"
#include "material/element/tests/model_snapshot.h"
#include "material/opening/opening.h"
#include "object/solid.h"

namespace {

constexpr DWORD kSampleBuildingID = 1001;

std::vector<BYTE> SampleBytes() {
    std::ifstream in(KIV_TEST_DATA "/sample.kiv", std::ios::binary);
    return std::vector<BYTE>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SInputData& InputOf(SProjectData& p) { return *p.GetBuilding(kSampleBuildingID)->GetInputData(); }

SOpening* WindowOf(SMaterials& ms) {
    for (int i = 0; i < ms.GetSize(); ++i)
        if (auto* o = dynamic_cast<SOpening*>(ms.GetDataByIndex(i)); o && !o->IsDelete()) return o;
    return nullptr;
}

// A floor of the list other than `floor`.
DWORD OtherFloor(const SList& list, DWORD floor) {
    for (int i = 0; i < list.m_Floor.GetSize(); ++i)
        if (list.m_Floor.GetID(i) != floor) return list.m_Floor.GetID(i);
    return SMaterials::kNone;
}

std::vector<BYTE> RecordOf(SMaterial& m) {
    return jobbooktest::Store([&](CArchive& ar) { m.Serialize(ar); });
}

// What the user is shown of the building: the model's picture brought up to
// date as the program does before it shows it (a window's place is taken
// from its wall then, not read), and the body each element builds (volume
// and box).
struct Seen {
    modelsnapshot::Snapshot model;
    std::map<DWORD, std::vector<double>> bodies;
    bool operator==(const Seen&) const = default;
};

Seen SeenOf(SProjectData& p) {
    SInputData& input = InputOf(p);
    SMaterials& ms = input.GetMaterials();
    Seen s;
    modelsnapshot::Options shown;
    shown.refreshed = true;
    s.model = modelsnapshot::Take(input.GetList(), ms, shown);
    SetupObjects(ms, nullptr);
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        if (m->IsDelete() || !m->IsMakeObject(0) || !m->GetObjectW(0)) continue;
        const SObject& body = *m->GetObjectW(0);
        const SRect3d& r = body.m_bounds;
        s.bodies[m->GetMaterialID()] = {body.GetVolume(), r.x1, r.y1, r.z1, r.x2, r.y2, r.z2};
    }
    return s;
}

// The document opens whole with the window on another floor than its wall,
// as the user had it when it was saved (had; null: as read); it saves with
// nothing left out and reopens as it was.
void ExpectOpensWholeAndReopensAsItWas(const std::vector<BYTE>& bytes, SProjectData* had) {
    std::unique_ptr<SProjectData> p;
    try {
        p = projectrecords::OpenDocument(bytes);
    } catch (CException& e) {
        FAIL() << "refused: " << CStringA(e.GetMessageText()).GetString();
    }
    SMaterials& ms = InputOf(*p).GetMaterials();
    SOpening* window = WindowOf(ms);
    ASSERT_TRUE(window);
    ASSERT_TRUE(ms[window->GetParentID()]);
    EXPECT_NE(window->GetFloorID(), ms[window->GetParentID()]->GetFloorID());
    ms.BuildFloorDataMap();
    EXPECT_TRUE(ms.FindBreaches(true).empty());
    if (had) {
        const Seen was = SeenOf(*had), read = SeenOf(*p);
        EXPECT_TRUE(was.model == read.model) << modelsnapshot::Differences(was.model, read.model);
        EXPECT_TRUE(was.bodies == read.bodies);
    }

    const std::vector<BYTE> saved = projectrecords::StoreDocument(*p);
    EXPECT_TRUE(ms.GetLeftOutOnStore().empty());
    const Seen before = SeenOf(*p);
    std::unique_ptr<SProjectData> back = projectrecords::OpenDocument(saved);
    const Seen after = SeenOf(*back);
    EXPECT_TRUE(before.model == after.model) << modelsnapshot::Differences(before.model, after.model);
    EXPECT_TRUE(before.bodies == after.bodies);
    // Shown on its wall: the window's body along the wall's and its sill in
    // the wall's height, on whatever floor the wall stands.
    ASSERT_TRUE(after.bodies.count(window->GetMaterialID()));
    ASSERT_TRUE(after.bodies.count(window->GetParentID()));
    const std::vector<double>& cut = after.bodies.at(window->GetMaterialID());
    const std::vector<double>& wall = after.bodies.at(window->GetParentID());
    EXPECT_GT(cut[0], 0.0);
    EXPECT_GE(cut[1], wall[1]);
    EXPECT_LE(cut[4], wall[4]);
    EXPECT_GE(cut[3], wall[3]);
    EXPECT_LT(cut[3], wall[6]);
}

// Each way of putting the sample's window on another floor than its wall
// opens whole; it saves with nothing left out, and reopens as it was, the
// window with its body.
TEST(HostFloors, AWindowOnAnotherFloorThanItsWallIsKeptSavedAndReopened) {
    const std::vector<BYTE> sample = SampleBytes();
    ASSERT_FALSE(sample.empty());
    struct Case {
        const char* what;
        std::function<std::vector<BYTE>(SProjectData&)> bytes;  // the document, from the sample opened
        bool saved;  // saved from the sample opened: reopens as that was
    };
    const Case cases[] = {
        {"the wall moved to the other floor by its own setter",
         [](SProjectData& p) {
             SMaterials& ms = InputOf(p).GetMaterials();
             SOpening* window = WindowOf(ms);
             SMaterial* wall = ms[window->GetParentID()];
             const DWORD other = OtherFloor(InputOf(p).GetList(), wall->GetFloorID());
             EXPECT_TRUE(wall->SetFloorID(other));
             ms.PostUpdateAll();
             EXPECT_NE(window->GetFloorID(), wall->GetFloorID());
             std::vector<BYTE> out = projectrecords::StoreDocument(p);
             EXPECT_TRUE(ms.GetLeftOutOnStore().empty());
             return out;
         },
         true},
        {"the window's floor changed in the sample's bytes",
         [&](SProjectData& p) {
             SOpening* window = WindowOf(InputOf(p).GetMaterials());
             const std::vector<BYTE> was = RecordOf(*window);
             window->m_dwFloorID = OtherFloor(InputOf(p).GetList(), window->GetFloorID());
             const std::vector<BYTE> now = RecordOf(*window);
             std::vector<BYTE> out = sample;
             const auto at = std::search(out.begin(), out.end(), was.begin(), was.end());
             EXPECT_NE(at, out.end());
             if (at != out.end()) std::copy(now.begin(), now.end(), at);
             return out;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<SProjectData> opened = projectrecords::OpenDocument(sample);
        ASSERT_TRUE(opened);
        ExpectOpensWholeAndReopensAsItWas(c.bytes(*opened), c.saved ? opened.get() : nullptr);
    }
}

}  // namespace
