// Others elements' records from damaged files (found by long fuzz runs):
// what loads builds its solids in bounded time (about 19 s in a sanitized
// build while orienting faces was quadratic in their number).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <memory>
#include <vector>

#include "material/kit/tests/element_fixture.h"
#include "material/others/type2others.h"
#include "platform/fuzz/archivebytes.h"

namespace {

TEST(OthersDamaged, BuildsInBoundedTime) {
    for (const char* name : {"others_records-slow.bin", "others_records-slow-2.bin"}) {
        SCOPED_TRACE(name);
        const std::vector<BYTE> bytes = FileBytes(std::string(KIV_TEST_DATA) + "/" + name);
        ASSERT_GT(bytes.size(), 1u);
        ASSERT_EQ(bytes[0] % 5, 2);  // the record of a type 2 element
        elementfixture::ElementBuilding b;
        b.list.m_Others.SetDefaultSettings();
        const DWORD plate = b.list.m_Others.Add(u"P", 0);
        b.list.m_Others.GetData(plate)->SetValue(0, 200.0);
        const DWORD machine = b.list.m_Others.Add(u"M", 0x200);
        b.list.m_Others.GetData(machine)->SetRect(SRect3d(-600, -400, 0, 600, 400, 300));
        const auto start = std::chrono::steady_clock::now();
        auto o = std::make_unique<SType2Others>();
        if (!ArchiveLoad(bytes.data() + 1, bytes.size() - 1, [&](CArchive& ar) { o->Serialize(ar); })) continue;
        o->m_dwFloorID = b.fSL;
        o->m_dwParentID = 0x7fffffffu;
        o->m_dwListID = b.list.m_Others.GetID(0);
        o->m_dwMaterialID = 0x7fffffffu;
        o->m_pMaterials = &b.ms;
        o->SetEarthWork(true);
        o->MakeObject();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
}

}  // namespace
