// Documents with one byte changed: each is refused with the archive's
// exception or opens with every record the undamaged document holds. A
// damaged count or length must not send the reading into bytes that read
// as "no part here" and leave the rest of the document unread.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/errorlogs.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/layoutdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/objectsetup.h"
#include "jobbook/project/planningdata.h"
#include "jobbook/project/tests/generated_building.h"
#include "jobbook/project/tests/project_test.h"
#include "jobbook/project/tests/records.h"
#include "material/element/materials.h"
#include "material/underlay/underlay.h"
#include "material/wall/bearingwall.h"
#include "object/solids.h"
#include "platform/core/asan.h"

namespace {

using namespace projecttest;

// A solid of the element with one face.
SObject* FacedSolid(DWORD element) {
    auto* s = new SObject;
    s->m_elementID = element;
    s->m_baseParts = 18;
    GPoints3d square;
    square.Add(GPoint3d(0, 0, 0));
    square.Add(GPoint3d(1000, 0, 0));
    square.Add(GPoint3d(1000, 1000, 0));
    square.Add(GPoint3d(0, 1000, 0));
    s->AddFace(square, SFaceData(0, true, 0, 0, 0));
    return s;
}

// Two buildings: the first calculated (elements with their solids and
// states, an underlay and a bearing wall that the body keeps in chunks of
// their own, an estimation with formwork records, planning data, generated
// objects with solids, error logs), the second never calculated (its input
// part alone, every other part absent as the format allows).
void FillProject(SProjectData& p) {
    p.ProjectID = 5;
    p.Name = u"検査";
    SBuildingData* calculated = NewBuilding(1);
    p.Add(calculated);
    calculated->CreateInputData();
    SInputData& input = *calculated->GetInputData();
    input.Create(0, 1, 0, 0);
    const std::vector<SMaterial*> elements = kivgen::MakeElements(input, 3);
    for (SMaterial* e : elements) input.GetMaterials().Add(e);
    kivgen::Shape(elements);
    SMaterials& ms = input.GetMaterials();
    SetupObjects(ms, nullptr);
    dynamic_cast<SHollowOutStates*>(elements[0])->SetHollowOutPartsCheckStates({1, 0, 1}, false);
    calculated->CreateActualEstimationData();
    SEstimationData* actual = calculated->GetActualEstimationData();
    actual->EnableMoldReport(true);
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        actual->m_MoldReport.m_MoldData.Add(new SMoldData(m, m->GetObjectW(0)));
    }
    calculated->CreatePlanningData();
    calculated->GetPlanningData()->Add(new SLayoutData);
    calculated->CreateActualObjectsData();
    calculated->GetActualObjectsData()->GetObjects(0)->Add(FacedSolid(ms.GetDataByIndex(0)->GetMaterialID()));
    calculated->CreateStandardObjectsData();
    calculated->GetStandardObjectsData()->GetObjects(1)->Add(FacedSolid(ms.GetDataByIndex(1)->GetMaterialID()));
    calculated->CreateErrorLogs();
    calculated->GetErrorLogs()->Add(new SErrorLog(1, 10, u"重複"));
    calculated->GetErrorLogs()->Add(new SObjectErrorLog(2, 20, u"", 3, 100, 200));
    ms.Add(new SUnderlay);
    ms.Add(new SBearingWall);
    SBuildingData* fresh = NewBuilding(2);
    p.Add(fresh);
    AddOthers(*fresh);
}

std::vector<BYTE> StoredDocument(SProjectData& p) {
    return jobbooktest::Store([&](CArchive& ar) { kivfile::Store(ar, p); });
}

// Every byte of the document changed by each of the values (XOR): the
// changes that open without every record of the original, described.
std::vector<std::string> OpenedWithRecordsMissing(const std::vector<BYTE>& document,
                                                  std::initializer_list<BYTE> changes, size_t stride) {
    std::unique_ptr<SProjectData> original;
    jobbooktest::Load(document, [&](CArchive& ar) { original = kivfile::Load(ar); });
    const projectrecords::Records records = projectrecords::Of(*original);
    std::vector<std::string> missing;
    std::vector<BYTE> damaged = document;
    for (size_t i = 0; i < document.size(); i += stride) {
        for (BYTE x : changes) {
            damaged[i] = static_cast<BYTE>(document[i] ^ x);
            std::unique_ptr<SProjectData> opened;
            try {
                jobbooktest::Load(damaged, [&](CArchive& ar) { opened = kivfile::Load(ar); });
            } catch (CException&) {
                continue;
            }
            const std::string lost = projectrecords::FirstMissing(records, projectrecords::Of(*opened));
            if (!lost.empty())
                missing.push_back("byte " + std::to_string(i) + " ^ " + std::to_string(x) + ": " + lost);
        }
        damaged[i] = document[i];
    }
    return missing;
}

TEST(DamagedDocument, EveryChangedByteIsRefusedOrOpensWhole) {
    SProjectData p;
    FillProject(p);
    const std::vector<BYTE> document = StoredDocument(p);
    // The document holds every kind of record it is checked for.
    std::unique_ptr<SProjectData> back;
    ASSERT_TRUE(jobbooktest::Load(document, [&](CArchive& ar) { back = kivfile::Load(ar); }));
    const projectrecords::Records records = projectrecords::Of(*back);
    for (const char* name : {"b0.input.solids", "b0.input.underlays", "b0.input.extendMaterials",
                             "b0.input.extendOthers", "b0.actualEstimation.mold",
                             "b0.planning.layouts", "b0.actualObjects.group0", "b0.standardObjects.group1",
                             "b0.errorLogs.records", "b1.input.elements"})
        EXPECT_GT(records.count(name) ? records.at(name) : 0, 0) << name;
    EXPECT_EQ(records.count("b1.actualEstimation"), 0u);
    ASSERT_EQ(projectrecords::ChunkKindOffsets(document).size(), 3u);

    // Every bit inverted, and the lowest bit (a presence flag of 1 becomes 0).
    // Under AddressSanitizer a load costs some thirty times as much: there
    // every fifth byte is changed, which looks at every kind of field still.
    const size_t stride = KIV_ASAN ? 5 : 1;
    const std::vector<std::string> missing = OpenedWithRecordsMissing(document, {0xFF, 0x01}, stride);
    EXPECT_TRUE(missing.empty()) << missing.size() << " changes of " << 2 * document.size() / stride
                                 << " open with records missing, the first: " << missing.front();
}

// A document is its project record and nothing after it; a chunk image
// holds one entry per building and nothing after them. Bytes left over (a
// count damaged) refuse the document; what the writer made opens whole.
TEST(DamagedDocument, DocumentsAndChunkImagesAreReadToTheirEnd) {
    SProjectData p;
    p.ProjectID = 3;
    p.Add(NewBuilding(1));
    AddOthers(*p[0]);
    const std::vector<BYTE> document = StoredDocument(p);
    std::unique_ptr<SProjectData> q;
    ASSERT_TRUE(jobbooktest::Load(document, [&](CArchive& ar) { q = kivfile::Load(ar); }));
    EXPECT_EQ(q->GetBuildingSize(), 1);
    Bytes longer(document);
    longer.u8(0);
    EXPECT_THROW(jobbooktest::Load(longer, [&](CArchive& ar) { kivfile::Load(ar); }), CArchiveException);

    // The last chunk, the extended others chunk, starts its image with the
    // count of the building's records (1).
    const Bytes stored = StoreObject(&p);
    const std::vector<size_t> chunks = projectrecords::ChunkKindOffsets(stored);
    ASSERT_EQ(chunks.size(), 3u);
    const size_t at = chunks[2] + 16;
    int32_t count = 0;
    std::memcpy(&count, stored.data() + at, 4);
    ASSERT_EQ(count, 1);
    for (int32_t n : {0, -1}) {
        Bytes damaged = stored;
        std::memcpy(damaged.data() + at, &n, 4);
        EXPECT_THROW(LoadObject<SProjectData>(damaged), CArchiveException) << n;
    }
}

}  // namespace
