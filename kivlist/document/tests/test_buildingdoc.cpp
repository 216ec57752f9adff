// The statement document: estimation data and objects by kind, the
// estimated spans, the span selection across a rebind, and solid lookups.
#include <gtest/gtest.h>

#include <string>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/projectdata.h"
#include "kivlist/document/buildingdoc.h"
#include "object/solid.h"
#include "object/solids.h"

namespace {

SObject* Solid(DWORD element, DWORD span)
{
    auto* s = new SObject;
    s->m_elementID = element;
    s->m_spanID = span;
    return s;
}

class BuildingDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.Name = u"工事";
        building.Name = u"本館";
        building.CreateActualEstimationData();
        building.CreateActualObjectsData();
        SSpanList& spans = building.GetActualEstimationData()->m_Span;
        spans.SetDefaultSettings();
        s1 = spans.AddSpan(u"S1");
        s2 = spans.AddSpan(u"S2");
        s3 = spans.AddSpan(u"S3");
        spans.ValidateEstimation(s2, false);

        SObjectsData* objects = building.GetActualObjectsData();
        divided = Solid(40, s1);
        objects->GetObjects(CBuildingDoc::kSpanBodies)->Add(divided);
        whole = Solid(40, 0x7fffffff);
        objects->GetObjects(CBuildingDoc::kOtherBodies)->Add(whole);
        other = Solid(41, 0x7fffffff);
        objects->GetObjects(CBuildingDoc::kBodies)->Add(other);
        pit = Solid(50, 0x7fffffff);
        objects->GetObjects(CBuildingDoc::kExcavations)->Add(pit);
        rubble = Solid(51, 0x7fffffff);
        objects->GetObjects(CBuildingDoc::kRubbles)->Add(rubble);
    }

    SProjectData project;
    SBuildingData building;
    DWORD s1 = 0, s2 = 0, s3 = 0;
    SObject *divided = nullptr, *whole = nullptr, *other = nullptr, *pit = nullptr, *rubble = nullptr;
};

TEST_F(BuildingDocTest, DataByKind)
{
    CBuildingDoc actual(&project, &building, CBuildingDoc::kActual);
    EXPECT_EQ(actual.GetEstimationData(), building.GetActualEstimationData());
    EXPECT_EQ(actual.GetObjectsData(), building.GetActualObjectsData());
    EXPECT_EQ(std::u16string(actual.GetKindName().GetString()), u"実施工数量");
    EXPECT_EQ(std::u16string(actual.GetProjectName().GetString()), u"工事");
    EXPECT_EQ(std::u16string(actual.GetBuildingName().GetString()), u"本館");

    CBuildingDoc standard(&project, &building, CBuildingDoc::kStandard);
    EXPECT_EQ(standard.GetEstimationData(), nullptr);  // the building has none
    EXPECT_EQ(std::u16string(standard.GetKindName().GetString()), u"建築数量積算基準");
    CBuildingDoc other(&project, &building, 2);
    EXPECT_EQ(other.GetEstimationData(), nullptr);
    EXPECT_EQ(other.GetObjectsData(), nullptr);
    EXPECT_TRUE(other.GetKindName().IsEmpty());
    CBuildingDoc unbound;
    EXPECT_EQ(unbound.GetEstimationData(), nullptr);
    EXPECT_EQ(unbound.FindObject(40, 0x7fffffff), nullptr);
    EXPECT_TRUE(unbound.GetProjectName().IsEmpty());
}

TEST_F(BuildingDocTest, EstimatedSpansAndSelection)
{
    CBuildingDoc doc(&project, &building, CBuildingDoc::kActual);
    ASSERT_EQ(doc.GetSpanCount(), 3);  // the no-span row, S1 and S3
    EXPECT_EQ(doc.GetSpanID(0), 0u);
    EXPECT_EQ(doc.GetSpanID(1), s1);
    EXPECT_EQ(doc.GetSpanID(2), s3);
    EXPECT_EQ(std::u16string(doc.GetSpanName(2).GetString()), u"S3");
    EXPECT_EQ(std::u16string(doc.FindSpanName(s1).GetString()), u"S1");
    EXPECT_TRUE(doc.FindSpanName(s2).IsEmpty());

    SArray<DWORD> chosen;
    chosen.Add(s3);
    chosen.Add(s1);
    doc.SetSpanSelection(chosen);
    building.GetActualEstimationData()->m_Span.ValidateEstimation(s3, false);
    doc.Bind(&project, &building, CBuildingDoc::kActual);  // as after a reload
    ASSERT_EQ(doc.GetSpanSelection().GetSize(), 1);
    EXPECT_EQ(doc.GetSpanSelection()[0], s1);
}

TEST_F(BuildingDocTest, SolidLookups)
{
    CBuildingDoc doc(&project, &building, CBuildingDoc::kActual);
    EXPECT_EQ(doc.FindObject(40, s1), divided);
    EXPECT_EQ(doc.FindObject(40, s3), whole);  // no piece in that span: the undivided body
    EXPECT_EQ(doc.FindObject(40, 0x7fffffff), whole);
    EXPECT_EQ(doc.FindObject(41, s1), other);
    EXPECT_EQ(doc.FindObject(99, s1), nullptr);

    SObject* solid = nullptr;
    EXPECT_TRUE(doc.FindExcavationObject(solid, 50));
    EXPECT_EQ(solid, pit);
    EXPECT_TRUE(doc.FindRubbleObject(solid, 51));
    EXPECT_EQ(solid, rubble);
    solid = nullptr;
    EXPECT_FALSE(doc.FindBackFillObject(solid, 50));
    EXPECT_FALSE(doc.FindHeapFillObject(solid, 50));
    EXPECT_FALSE(doc.FindBrokenStoneObject(solid, 50));
    EXPECT_FALSE(doc.FindLevelingConcreteObject(solid, 50));
    EXPECT_FALSE(doc.FindRubbleObject(solid, 50));
    EXPECT_EQ(solid, nullptr);
}

}  // namespace
