// The formwork-module part: shape and report bookkeeping, copies, what it
// reaches through its building, and its stored layouts (the current one,
// the older one with class tags, damaged records and a building carrying
// the part).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/tests/moduledata_test.h"
#include "jobbook/planning/tests/planning_test.h"
#include "jobbook/project/projectdata.h"

using moduletest::Site;
using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr DWORD kNone = 0x7fffffff;

Bytes& Class(Bytes& b, const char* name) {
    const auto n = static_cast<uint16_t>(std::strlen(name));
    return b.u16(0xFFFF).u16(10).u16(n).raw(name, n);
}
}  // namespace

TEST(ModuleData, ShapeIDsGoOnUntilThePartIsInitialized) {
    Site site;
    SModuleData& part = *site.part;
    EXPECT_EQ(part.AddModuleShape(nullptr), kNone);
    EXPECT_EQ(site.AddSlab(0, 7)->GetID(), 0u);
    EXPECT_EQ(site.AddSlab(1, 7)->GetID(), 1u);
    SModuleShape* other = site.AddSlab(1, 8);
    EXPECT_EQ(other->GetOwner(), &part);
    EXPECT_EQ(part.GetModuleShape(2u), other);
    EXPECT_EQ(part.GetModuleShape(9u), nullptr);
    EXPECT_EQ(part.GetModuleShape(other->GetCastIDs()[0].elementID, 0), other);

    const SArray<DWORD> linked = part.GetLinkShapeIDs(7);
    ASSERT_EQ(linked.GetSize(), 2);
    EXPECT_EQ(linked[0], 0u);
    EXPECT_EQ(linked[1], 1u);
    EXPECT_EQ(part.ReplaceLinkID(7, 8), 2);
    EXPECT_EQ(part.GetLinkShapeIDs(8).GetSize(), 3);
    EXPECT_EQ(part.ReplaceLinkID(7, 9), 0);

    part.RemoveAllShape();
    EXPECT_EQ(site.AddSlab(0, 1)->GetID(), 3u);  // the counter goes on
    const DWORD report = part.CreateModuleReport(u"案", nullptr, nullptr);
    ASSERT_NE(report, kNone);
    part.GetModuleReport(report)->AddModuleLayout(new SModuleLayout(part.GetModuleReport(report)));
    part.InitializeReportData();
    ASSERT_NE(part.GetModuleReport(report), nullptr);  // reports stay, without layouts
    EXPECT_EQ(part.GetModuleReport(report)->GetModuleLayouts().GetSize(), 0);
    EXPECT_EQ(part.GetModuleShapes().GetSize(), 0);
    EXPECT_EQ(site.AddSlab(0, 1)->GetID(), 0u);
    part.Initialize();
    EXPECT_EQ(part.GetModuleReports().GetSize(), 0);
    EXPECT_EQ(site.AddSlab(0, 1)->GetID(), 0u);
}

TEST(ModuleData, ReportIDsComeFromTheRuntimeGeneratorAndStayUnique) {
    Site site;
    SModuleData& part = *site.part;
    EXPECT_EQ(part.CreateModuleReport(u"空", nullptr, nullptr), kNone);  // no shapes: nothing made
    EXPECT_EQ(part.GetModuleReports().GetSize(), 0);
    site.AddSlab(0, 1);

    KivSrand(11);
    int r[4];
    for (int& v : r) v = KivRand();
    KivSrand(11);
    const DWORD first = part.CreateModuleReport(u"一", nullptr, nullptr);
    EXPECT_EQ(first, (static_cast<DWORD>(r[0]) << 15) + static_cast<DWORD>(r[1]));
    // The generator repeats the first ID: the draw is taken again.
    KivSrand(11);
    const DWORD second = part.CreateModuleReport(u"二", nullptr, nullptr);
    EXPECT_EQ(second, (static_cast<DWORD>(r[2]) << 15) + static_cast<DWORD>(r[3]));
    ASSERT_NE(first, second);

    SModuleReport* one = part.GetModuleReport(first);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetName(), CString(u"一"));
    EXPECT_TRUE(one->HasTables());
    EXPECT_EQ(one->GetModuleData(), &part);
    EXPECT_EQ(one->GetBuildingData(), &site.building);
    // The schedule was set up from the building's floors.
    EXPECT_EQ(one->GetFloorSize(), site.Floors().GetSize());
    EXPECT_TRUE(part.RemoveModuleReport(first));
    EXPECT_FALSE(part.RemoveModuleReport(first));
    EXPECT_EQ(part.GetModuleReport(first), nullptr);
    EXPECT_NE(part.GetModuleReport(second), nullptr);
}

TEST(ModuleData, ReachesTheBuildingsInputSolidsAndFloors) {
    SModuleData alone;
    EXPECT_EQ(alone.GetInputData(), nullptr);
    EXPECT_EQ(alone.GetObjects(), nullptr);
    EXPECT_EQ(alone.GetFloorList(), nullptr);

    Site site;
    SModuleData& part = *site.part;
    EXPECT_EQ(part.GetOwner(), &site.building);
    EXPECT_EQ(part.GetInputData(), site.building.GetInputData());
    EXPECT_EQ(part.GetFloorList(), &site.Floors());
    EXPECT_EQ(part.GetObjects(), nullptr);  // both groups empty
    SObjects& group0 = *site.building.GetActualObjectsData()->GetObjects(0);
    group0.Add(moduletest::SlabBottom(1, site.floors[0], 100, 0));
    EXPECT_EQ(part.GetObjects(), &group0);
    site.AddSlab(0, 1);
    EXPECT_EQ(part.GetObjects(), &site.Solids());  // group 1 first

    // The report's floor queries go to the building's floors.
    const DWORD id = part.CreateModuleReport(u"階", nullptr, nullptr);
    const SModuleReport& report = *part.GetModuleReport(id);
    const SFloor& floors = site.Floors();
    const DWORD top = site.floors[site.floors.GetSize() - 1];
    EXPECT_EQ(report.GetFloorName(top), CString(floors.GetName(top)));
    EXPECT_EQ(report.GetTransportName(top), CString(floors.GetName(top)));
    EXPECT_DOUBLE_EQ(report.GetFloorTop(top), floors.GetTop(top));
    EXPECT_DOUBLE_EQ(report.GetFloorBottom(top), floors.GetBottom(top));
    EXPECT_DOUBLE_EQ(report.GetFloorHeight(top), floors.GetHeight(top));
    EXPECT_EQ(report.GetUpperFloorID(site.floors[0]), floors.UpperFloor(site.floors[0]));
    EXPECT_EQ(report.GetParentFloorID(top), floors.Parent(top));
    EXPECT_EQ(report.GetFloorIndex(top), report.GetConstructPlan().Find(top));
    EXPECT_EQ(report.GetFloorIndex(0x12345), static_cast<int>(kNone));
}

TEST(ModuleData, LayoutsOfAnElement) {
    Site site;
    SModuleShape* a = site.AddSlab(0, 1);
    SModuleShape* b = site.AddSlab(1, 1);
    SModuleReport* report = site.part->GetModuleReport(site.part->CreateModuleReport(u"案", nullptr, nullptr));
    auto* la = new SModuleLayout(report, a, *a);
    auto* lb = new SModuleLayout(report, b, *b);
    auto* la2 = new SModuleLayout(report, a, *a);
    report->AddModuleLayout(la);
    report->AddModuleLayout(lb);
    report->AddModuleLayout(la2);
    SPArray<SModuleLayout> found;
    EXPECT_EQ(report->GetLayoutByObjectID(found, a->GetCastIDs()[0].elementID), 2);
    ASSERT_EQ(found.GetSize(), 2);
    EXPECT_EQ(found[0], la);
    EXPECT_EQ(found[1], la2);
    EXPECT_EQ(report->GetLayoutByObjectID(found, 999), 0);
    EXPECT_EQ(found.GetSize(), 0);
}

TEST(ModuleData, CopiesKeepOrderIDsAndCountersButNoResults) {
    Site site;
    site.AddSlab(0, 4);
    site.AddSlab(1, 4);
    SModuleData& part = *site.part;
    part.SetShapesTime(COleDateTime(2026, 5, 1, 8, 0, 0));
    const DWORD id1 = part.CreateModuleReport(u"一", nullptr, nullptr);
    const DWORD id2 = part.CreateModuleReport(u"二", nullptr, nullptr);
    SModuleReport* r1 = part.GetModuleReport(id1);
    r1->AddModuleLayout(new SModuleLayout(r1));
    r1->SetCalcTime(COleDateTime(2026, 5, 2, 8, 0, 0));
    part.GetPartsList()[30] = u"特殊";

    SModuleData copy(nullptr, &part);
    ASSERT_EQ(copy.GetModuleShapes().GetSize(), 2);
    EXPECT_EQ(copy.GetModuleShapes()[1]->GetID(), 1u);
    EXPECT_EQ(copy.GetModuleShapes()[1]->GetLinkID(), 4u);
    EXPECT_EQ(copy.GetModuleShapes()[1]->GetOwner(), &copy);
    EXPECT_EQ(copy.GetNextShapeID(), 2u);
    EXPECT_TRUE(copy.GetShapesTime() == part.GetShapesTime());
    EXPECT_EQ(copy.GetPartsList()[30], CStringW(u"特殊"));
    ASSERT_EQ(copy.GetModuleReports().GetSize(), 2);
    EXPECT_EQ(copy.GetModuleReports()[0]->GetID(), id1);
    EXPECT_EQ(copy.GetModuleReports()[1]->GetID(), id2);
    const SModuleReport* c1 = copy.GetModuleReports()[0];
    EXPECT_EQ(c1->GetModuleData(), &copy);
    EXPECT_EQ(c1->GetModuleLayouts().GetSize(), 0);
    EXPECT_EQ(c1->GetNextLayoutNumber(), 1);
    EXPECT_DOUBLE_EQ(c1->GetCalcTime().m_dt, 0.0);

    // CopyData replaces what the part held and keeps its owner.
    SModuleData other(&site.building);
    other.AddModuleShape(new SModuleShape(&other));
    other.CopyData(&part);
    EXPECT_EQ(other.GetOwner(), &site.building);
    EXPECT_EQ(other.GetModuleShapes().GetSize(), 2);
    EXPECT_EQ(other.GetModuleReports().GetSize(), 2);

    // The building copies its part through the same copy.
    SBuildingData building;
    building.CopyData(&site.building);
    ASSERT_NE(building.GetModuleData(), nullptr);
    EXPECT_EQ(building.GetModuleData()->GetOwner(), &building);
    EXPECT_EQ(building.GetModuleData()->GetModuleReports().GetSize(), 2);
}

// ---------------------------------------------------------------- storage

namespace {
// A part of two shapes and two reports, one with a layout.
struct Stored {
    Site site;
    DWORD ids[2] = {};
    Stored() {
        site.AddSlab(0, 3);
        site.AddSlab(1, 3);
        SModuleData& part = *site.part;
        part.SetShapesTime(COleDateTime(2026, 6, 1, 12, 0, 0));
        KivSrand(5);
        ids[0] = part.CreateModuleReport(u"計画一", nullptr, nullptr);
        ids[1] = part.CreateModuleReport(u"計画二", nullptr, nullptr);
        SModuleReport* r = part.GetModuleReport(ids[0]);
        SModuleShape* first = part.GetModuleShape(0u);
        r->AddModuleLayout(new SModuleLayout(r, first, *first));
    }
    std::vector<BYTE> Shape(int i, bool old) const {
        const SModuleShape* s = site.part->GetModuleShapes()[i];
        return Store([&](CArchive& ar) {
            if (old)
                const_cast<SModuleShape*>(s)->SerializeOld(ar);
            else
                const_cast<SModuleShape*>(s)->Serialize(ar, 11);
        });
    }
    // The reports as one archive writes them one after the other: the
    // second names the table classes the first introduced by index.
    std::vector<BYTE> Reports() const {
        return Store([&](CArchive& ar) {
            for (DWORD id : ids) site.part->GetModuleReport(id)->Serialize(ar, 11);
        });
    }
};

// With KIV_WRITE_SEEDS set to a folder, the images are written there as
// seeds of the part's fuzz target.
void Seed(const char* name, const std::vector<BYTE>& bytes) {
    const char* dir = std::getenv("KIV_WRITE_SEEDS");
    if (!dir) return;
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<BYTE> StorePart(SModuleData& part) {
    return Store([&](CArchive& ar) { part.Serialize(ar); });
}
}  // namespace

TEST(ModuleDataStorage, EmptyPartGoldenBytes) {
    SModuleData part;
    part.SetShapesTime(COleDateTime(46000.5));
    part.AddModuleShape(new SModuleShape(&part));
    part.RemoveAllShape();
    Bytes expected;
    expected.i32(11).i32(0).f64(46000.5).u32(1).u16(0).u16(0);
    EXPECT_EQ(StorePart(part), expected);
    Seed("empty11", expected);

    SModuleData back;
    ASSERT_TRUE(Load(expected, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetNextShapeID(), 1u);
    EXPECT_DOUBLE_EQ(back.GetShapesTime().m_dt, 46000.5);
    // The older layout of the same: plain int counts.
    Bytes old;
    old.i32(10).i32(0).f64(46000.5).u32(1).i32(0).i32(0);
    SModuleData back10;
    ASSERT_TRUE(Load(old, [&](CArchive& ar) { back10.Serialize(ar); }));
    EXPECT_EQ(StorePart(back10), expected);
}

TEST(ModuleDataStorage, CurrentLayoutRoundTrips) {
    Stored s;
    Bytes expected;
    expected.i32(11).i32(0).f64(COleDateTime(2026, 6, 1, 12, 0, 0).m_dt).u32(2).u16(2);
    expected.add(s.Shape(0, false)).add(s.Shape(1, false)).u16(2).add(s.Reports());
    const std::vector<BYTE> bytes = StorePart(*s.site.part);
    ASSERT_EQ(bytes, expected);
    Seed("current11", bytes);

    SModuleData back(&s.site.building);
    ASSERT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(StorePart(back), bytes);
    ASSERT_EQ(back.GetModuleReports().GetSize(), 2);
    const SModuleReport* r = back.GetModuleReport(s.ids[0]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetModuleData(), &back);
    EXPECT_EQ(r->GetName(), CString(u"計画一"));
    ASSERT_EQ(r->GetModuleLayouts().GetSize(), 1);
    EXPECT_EQ(r->GetModuleLayouts()[0]->GetModuleReport(), r);
    EXPECT_EQ(r->GetModuleLayouts()[0]->GetModuleShape(), back.GetModuleShapes()[0]);
    EXPECT_EQ(back.GetModuleShapes()[1]->GetOwner(), &back);

    // Reading replaces what the part held.
    ASSERT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetModuleShapes().GetSize(), 2);
    EXPECT_EQ(back.GetModuleReports().GetSize(), 2);
}

TEST(ModuleDataStorage, OlderLayoutWithClassTagsReadsIntoTheSameStructure) {
    Stored s;
    // The report bodies carry their tables as objects: their class and
    // object indexes follow the four entries before them (the shape class,
    // two shapes, the report class) and the first report's own entry.
    std::vector<CObject*> stand;
    for (int i = 0; i < 5; ++i) stand.push_back(new SModuleShape);
    auto reports = [&](bool both) {
        return Store([&](CArchive& ar) {
            for (int i = 0; i < 4; ++i) ar.MapObject(stand[static_cast<size_t>(i)]);
            s.site.part->GetModuleReport(s.ids[0])->SerializeOld(ar);
            if (!both) return;
            ar.MapObject(stand[4]);
            s.site.part->GetModuleReport(s.ids[1])->SerializeOld(ar);
        });
    };
    const std::vector<BYTE> first = reports(false);
    const std::vector<BYTE> both = reports(true);
    for (CObject* o : stand) delete o;
    const std::vector<BYTE> second(both.begin() + static_cast<std::ptrdiff_t>(first.size()), both.end());

    Bytes v10;
    v10.i32(10).i32(0).f64(COleDateTime(2026, 6, 1, 12, 0, 0).m_dt).u32(2).i32(2);
    Class(v10, "SModuleShape").add(s.Shape(0, true)).u16(0x8001).add(s.Shape(1, true));
    v10.i32(2);
    Class(v10, "SModuleReport").add(first).u16(0x8004).add(second);

    Seed("old10", v10);
    SModuleData back(&s.site.building);
    ASSERT_TRUE(Load(v10, [&](CArchive& ar) { back.Serialize(ar); }));
    // Written again it is the current record of the original part.
    EXPECT_EQ(StorePart(back), StorePart(*s.site.part));
    EXPECT_EQ(back.GetModuleReports()[1]->GetModuleData(), &back);

    // A report's class tag where a shape belongs is refused.
    Bytes wrong;
    wrong.i32(10).i32(0).f64(0).u32(0).i32(1);
    Class(wrong, "SModuleReport");
    SModuleData bad;
    EXPECT_THROW(Load(wrong, [&](CArchive& ar) { bad.Serialize(ar); }), CArchiveException);
    // So is an object reference in place of a class tag.
    Bytes ref;
    ref.i32(10).i32(0).f64(0).u32(0).i32(1).u16(0x0001);
    EXPECT_THROW(Load(ref, [&](CArchive& ar) { bad.Serialize(ar); }), CArchiveException);
}

TEST(ModuleDataStorage, DamagedRecordsRaiseTheArchiveException) {
    Stored s;
    const std::vector<BYTE> bytes = StorePart(*s.site.part);
    // Every cut through the head and the shapes, and a spread through the reports.
    const size_t reportsAt = 4 + 12 + 4 + 2 + s.Shape(0, false).size() + s.Shape(1, false).size();
    for (size_t cut = 0; cut < bytes.size(); cut += cut < reportsAt + 64 ? 1 : 97) {
        std::vector<BYTE> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        SModuleData d;
        EXPECT_THROW(Load(part, [&](CArchive& ar) { d.Serialize(ar); }), CArchiveException) << cut;
    }
    // Counts beyond what the stream holds are refused before anything is made.
    for (bool old : {false, true}) {
        Bytes huge;
        huge.i32(old ? 10 : 11).i32(0).f64(0).u32(0);
        if (old)
            huge.i32(0x7ffffff0);
        else
            huge.u16(0xFFFF).u32(0xfffffff0u);
        SModuleData d;
        EXPECT_THROW(Load(huge, [&](CArchive& ar) { d.Serialize(ar); }), CArchiveException);
    }
    Bytes negative;
    negative.i32(10).i32(0).f64(0).u32(0).i32(-1);
    SModuleData d;
    EXPECT_THROW(Load(negative, [&](CArchive& ar) { d.Serialize(ar); }), CArchiveException);
}

TEST(ModuleDataStorage, BuildingCarryingThePartRoundTripsByteForByte) {
    Stored s;
    SBuildingData& building = s.site.building;
    building.BuildingID = 12;
    building.SetFromSocket(false);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { ar.WriteObject(&building); });

    std::unique_ptr<CObject> read;
    ASSERT_TRUE(Load(bytes, [&](CArchive& ar) { read.reset(ar.ReadObject(RUNTIME_CLASS(SBuildingData))); }));
    auto* back = dynamic_cast<SBuildingData*>(read.get());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetModuleData(), nullptr);
    EXPECT_EQ(back->GetModuleData()->GetOwner(), back);
    EXPECT_EQ(back->GetModuleData()->GetModuleReports().GetSize(), 2);
    EXPECT_EQ(back->GetModuleData()->GetFloorList(), &back->GetInputData()->GetList().m_Floor);
    back->SetFromSocket(false);
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(back); }), bytes);
}
