// Others elements' records from damaged files (found by long fuzz runs):
// what loads builds its solids in time proportional to its faces, a
// multiple of the same steps on the sound type 2 record of the target's
// seeds, timed in the same run. Orienting the faces of a solid looks up the
// neighbours of each edge among the faces that share its two vertices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "material/kit/tests/element_fixture.h"
#include "material/others/type2others.h"
#include "platform/fuzz/archivebytes.h"
#include "platform/fuzz/replaytime.h"

namespace {

// Loads the record of a type 2 element (behind its type byte) and builds
// its solids on a floor with earthwork, as the fuzz target does.
struct Type2Building {
    elementfixture::ElementBuilding b;
    Type2Building() {
        b.list.m_Others.SetDefaultSettings();
        const DWORD plate = b.list.m_Others.Add(u"P", 0);
        b.list.m_Others.GetData(plate)->SetValue(0, 200.0);
        const DWORD machine = b.list.m_Others.Add(u"M", 0x200);
        b.list.m_Others.GetData(machine)->SetRect(SRect3d(-600, -400, 0, 600, 400, 300));
    }
    bool Build(const std::vector<BYTE>& bytes) {
        auto o = std::make_unique<SType2Others>();
        if (!ArchiveLoad(bytes.data() + 1, bytes.size() - 1, [&](CArchive& ar) { o->Serialize(ar); })) return false;
        o->m_dwFloorID = b.fSL;
        o->m_dwParentID = 0x7fffffffu;
        o->m_dwListID = b.list.m_Others.GetID(0);
        o->m_dwMaterialID = 0x7fffffffu;
        o->m_pMaterials = &b.ms;
        o->SetEarthWork(true);
        o->MakeObject();
        return true;
    }
};

TEST(OthersDamaged, BuildsInTimeProportionalToItsFaces) {
    const std::vector<BYTE> seed = FileBytes(std::string(KIV_TEST_DATA) + "/../../fuzz/corpus/records/type2");
    ASSERT_GT(seed.size(), 1u);
    ASSERT_EQ(seed[0] % 5, 2);
    for (const char* name : {"others_records-slow.bin", "others_records-slow-2.bin"}) {
        SCOPED_TRACE(name);
        const std::vector<BYTE> bytes = FileBytes(std::string(KIV_TEST_DATA) + "/" + name);
        ASSERT_GT(bytes.size(), 1u);
        ASSERT_EQ(bytes[0] % 5, 2);  // the record of a type 2 element
        Type2Building building;
        bool loaded = false;
        // The least of three runs of the finding and of eight of the seed: a
        // build of a few milliseconds, once, may take several times as long
        // while the machine is busy.
        const replaytime::Ratio r =
            replaytime::Measure([&] { loaded = building.Build(bytes); }, [&] { building.Build(seed); }, 8, 3);
        ASSERT_TRUE(loaded);  // a record that no longer loads times nothing
        EXPECT_LT(r.ratio, 35) << r;
    }
}

}  // namespace
