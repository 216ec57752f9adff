#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/errorlogs.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/tests/project_test.h"
#include "platform/core/clock.h"

using namespace projecttest;

namespace {

// Floor names in the order they were added (the order of their IDs); the
// floor list keeps its own order, top floor first.
std::vector<std::u16string> Floors(const SInputData& input) {
    const SFloor& floors = input.GetList().m_Floor;
    std::vector<const kivFloor*> sorted;
    for (int i = 0; i < floors.GetSize(); ++i) sorted.push_back(floors.GetAt(i));
    std::sort(sorted.begin(), sorted.end(), [](const kivFloor* a, const kivFloor* b) { return a->m_dwID < b->m_dwID; });
    std::vector<std::u16string> names;
    for (const kivFloor* f : sorted) names.emplace_back(f->m_strName.GetString());
    return names;
}

const kivFloor* FloorNamed(const SInputData& input, const char16_t* name) {
    const SFloor& floors = input.GetList().m_Floor;
    for (int i = 0; i < floors.GetSize(); ++i)
        if (floors.GetAt(i)->m_strName == name) return floors.GetAt(i);
    return nullptr;
}

TEST(InputData, CreateNamesTheFloorsFromTheCounts) {
    struct Case {
        int bf, fl, ph, ff;
        std::vector<std::u16string> floors;
    };
    const Case cases[] = {
        {1, 3, 1, 1, {u"B1FL", u"B1SL", u"B1土間・ピット", u"B1キソ", u"1FL", u"2FL", u"3FL", u"RFL", u"RSL"}},
        {0, 2, 0, 1, {u"1FL", u"1SL", u"1土間・ピット", u"1キソ", u"2FL"}},
        {0, 1, 3, 0, {u"1FL", u"RFL", u"RSL", u"PH1FL", u"PH2FL"}},
        {2, 1, 0, 3, {u"B2FL", u"B2SL", u"B2土間・ピット", u"B2キソ", u"B1FL", u"B1SL", u"B1土間・ピット",
                      u"B1キソ", u"1FL", u"1SL", u"1土間・ピット", u"1キソ"}},
        {0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SBuildingData building;
        building.BF = c.bf;
        building.FL = c.fl;
        building.PH = c.ph;
        building.FF = c.ff;
        building.MF = 7;  // not used
        SInputData input(&building);
        EXPECT_TRUE(input.Create(&building));
        EXPECT_EQ(Floors(input), c.floors) << c.bf << ' ' << c.fl << ' ' << c.ph << ' ' << c.ff;
    }
    // The SL floor hangs under its storey; the foundation floors too.
    SInputData input;
    input.Create(0, 2, 0, 1);
    const kivFloor* storey = FloorNamed(input, u"1FL");
    ASSERT_NE(storey, nullptr);
    EXPECT_EQ(storey->m_nType, kivFloor::kOrdinary);
    const std::pair<const char16_t*, int> hanging[] = {
        {u"1SL", kivFloor::kSL}, {u"1土間・ピット", kivFloor::kFoundation}, {u"1キソ", kivFloor::kFoundation}};
    for (const auto& [name, type] : hanging) {
        const kivFloor* f = FloorNamed(input, name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->m_dwParentID, storey->m_dwID);
        EXPECT_EQ(f->m_nType, type);
    }
    EXPECT_EQ(FloorNamed(input, u"2FL")->m_dwParentID, kNoListID);
}

TEST(InputData, CurrentRecordAndTheOlderOneWithErrorLogs) {
    FixedClock clock;
    clock.SetLocal(2024, 4, 1, 9, 30, 0);
    ScopedClock scoped(clock);
    SInputData input;
    input.Create(0, 1, 1, 0);
    input.GetMaterials().SetDefault(3, 1);
    const Bytes stored = Stored([&](CArchive& ar) { input.Serialize(ar); });
    // Version 12 first, the update time last.
    Bytes head, tail;
    head.i32(12);
    tail.date(0, COleDateTime(2024, 4, 1, 9, 30, 0).m_dt);
    ASSERT_GT(stored.size(), head.size() + tail.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), stored.begin()));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), stored.end() - static_cast<long>(tail.size())));

    SInputData read;
    ASSERT_TRUE(Load(stored, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(Floors(read), Floors(input));
    EXPECT_EQ(read.GetMaterials().GetDefaultBaseParts(), SMaterials::kAnyKind);
    EXPECT_EQ(read.GetMaterials().GetDefaultType(), 0);
    EXPECT_EQ(Stored([&](CArchive& ar) { read.Serialize(ar); }), stored);

    // Version 11 carries an error-log record after the update time: read and dropped.
    Bytes older = stored;
    older[0] = 11;
    older.i32(11).u32(1).u16(1).cls("SErrorLog", 10).u32(0).i32(1).i32(2).str(u"重複");
    SInputData fromOlder;
    ASSERT_TRUE(Load(older, [&](CArchive& ar) { fromOlder.Serialize(ar); }));
    EXPECT_EQ(Floors(fromOlder), Floors(input));
    // Version 12 with the same tail leaves it unread.
    Bytes trailing = older;
    trailing[0] = 12;
    SInputData fromTrailing;
    EXPECT_FALSE(Load(trailing, [&](CArchive& ar) { fromTrailing.Serialize(ar); }));
    // A version 11 record cut inside its error logs is refused.
    Bytes cut(std::vector<BYTE>(older.begin(), older.end() - 3));
    SInputData fromCut;
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { fromCut.Serialize(ar); }), CArchiveException);
}

TEST(InputData, CopyAndInitializeResetTheDefaultKind) {
    SInputData source;
    source.Create(0, 2, 0, 0);
    source.GetMaterials().Add(new SType0Others);
    SInputData copy;
    copy.GetMaterials().SetDefault(3, 1);
    copy.CopyData(&source);
    EXPECT_EQ(Floors(copy), Floors(source));
    EXPECT_EQ(copy.GetMaterials().GetSize(), 1);
    EXPECT_NE(copy.GetMaterials().GetDataByIndex(0), source.GetMaterials().GetDataByIndex(0));
    EXPECT_EQ(copy.GetMaterials().GetDefaultBaseParts(), SMaterials::kAnyKind);
    copy.GetMaterials().SetDefault(3, 1);
    copy.Initialize();
    EXPECT_EQ(copy.GetMaterials().GetSize(), 0);
    EXPECT_TRUE(Floors(copy).empty());
    EXPECT_EQ(copy.GetMaterials().GetDefaultBaseParts(), SMaterials::kAnyKind);
}

}  // namespace
