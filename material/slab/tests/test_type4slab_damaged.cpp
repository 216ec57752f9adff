// Twisted-slab records from damaged files (found by long fuzz runs): each
// loads or is refused, and what loads builds its body, walks its grips and
// builds again in bounded time. The first: orienting the faces of its solids
// weighed every face against every other for each edge (over 45 s in a
// sanitized build; SolidTurn in the solid tests shows it in any build). The
// second: cutting its finely divided body against the others' body.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/slab/type4slab.h"
#include "platform/core/asan.h"
#include "platform/fuzz/archivebytes.h"

namespace {

class Type4SlabDamaged : public ::testing::TestWithParam<const char*> {};

TEST_P(Type4SlabDamaged, BuildsAndEditsInBoundedTime) {
    const std::vector<BYTE> bytes = FileBytes(std::string(KIV_TEST_DATA) + "/" + GetParam());
    ASSERT_FALSE(bytes.empty());
    const auto start = std::chrono::steady_clock::now();
    auto* slab = new SType4Slab;
    if (!ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) { slab->Serialize(ar); })) {
        delete slab;
        return;
    }
    SList list;
    const DWORD floor = list.m_Floor.Add(u"1F");
    const DWORD type = list.m_Slab.Add(u"S", 0);
    list.m_Slab.GetData(type)->m_dStart = 200.0;
    list.m_Slab.GetData(type)->m_dEnd = 100.0;
    SMaterials ms;
    ms.Setup(&list);
    slab->m_dwFloorID = floor;
    slab->m_dwListID = type;
    slab->m_dwParentID = 0x7fffffffu;
    ms.Add(slab);
    slab->MakeObject();
    const SArray<DWORD> ids = slab->GetIDs(3, SMaterial::kAllKinds);
    for (int k = 0; k < static_cast<int>(ids.GetSize()); ++k) {
        slab->Select(ids[k], slab->GetPoint(ids[k]), false);
        slab->MoveTo(ids[k], slab->GetPoint(ids[k]) + GPoint3d(250.0, -125.0, 30.0), false);
    }
    slab->SetTopHeight(slab->GetTopHeight() + 100.0);
    slab->MakeObject();
    // The second slab is divided as finely as the editor allows and has
    // both extras: a few seconds in a plain build, four times that with
    // the address sanitizer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(KIV_ASAN ? 60 : 20));
}

INSTANTIATE_TEST_SUITE_P(FuzzFindings, Type4SlabDamaged,
                         ::testing::Values("type4slab_load-hang.bin", "type4slab_load-slow-cut.bin"));

}  // namespace
