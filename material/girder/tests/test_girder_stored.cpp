// A girder record from a damaged file whose base position (-2147483648)
// overflowed the section edge points once loaded: the record is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "material/girder/girder.h"
#include "material/kit/tests/element_fixture.h"
#include "platform/core/afx.h"
#include "platform/fuzz/archivebytes.h"

namespace {

TEST(GirderStored, BasePositionOutOfRangeIsRefused) {
    std::vector<BYTE> bytes = FileBytes(std::string(KIV_TEST_DATA) + "/girder_record-base-position.bin");
    ASSERT_FALSE(bytes.empty());
    elementfixture::ElementBuilding b;
    SGirder* g = b.Add<SGirder>(b.fSL, b.girderEnds);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        g->Serialize(ar);
        ADD_FAILURE() << "loaded with base position " << g->GetBasePosition();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

}  // namespace
