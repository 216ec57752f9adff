// The working time of staff on a building: sums by staff member and in
// total, with and without after-finished work, accumulation into maps and
// arrays, working dates and days (two roundings), and the stored form
// (version 13 written; 12, 11 and 10 read).
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/afx.h"
#include "platform/tests/core_archive_support.h"
#include "tickbook/building/workcontent.h"

using kivtest::Bytes;
using kivtest::Concat;

namespace {

std::vector<DWORD> Ids(const SArray<DWORD>& a) { return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()); }

// User 7: 4.5 h, then 3.0 h after finished; user 9: 2.0 h.
SWorkContent Sample() {
    SWorkContent w;
    w[w.Add(7, u"積算", false)].m_dWorkingHours = 4.5;
    w[w.Add(7, u"質疑", true)].m_dWorkingHours = 3.0;
    w[w.Add(9, u"", false)].m_dWorkingHours = 2.0;
    return w;
}

TEST(WorkContent, HoursByStaffMemberWithAndWithoutFinishedWork) {
    const SWorkContent w = Sample();
    EXPECT_EQ(w.GetWorkingHours(7, false), 4.5);
    EXPECT_EQ(w.GetWorkingHours(7, true), 7.5);
    EXPECT_EQ(w.GetWorkingHours(false), 6.5);
    EXPECT_EQ(w.GetWorkingHours(true), 9.5);
    EXPECT_EQ(w.GetWorkingHours(8, true), 0.0);
    EXPECT_EQ(w.GetEstimationHours(true), 0.0);

    SArray<DWORD> ids;
    EXPECT_EQ(w.GetWorkerIDs(ids, false), 2);
    EXPECT_EQ(Ids(ids), (std::vector<DWORD>{9, 7}));

    SMap<DWORD, double> map;
    map.SetAt(7, 1.0);
    EXPECT_EQ(w.GetWorkingHours(map, true), 2);
    double v = 0;
    ASSERT_TRUE(map.Lookup(7, v));
    EXPECT_EQ(v, 8.5);
    ASSERT_TRUE(map.Lookup(9, v));
    EXPECT_EQ(v, 2.0);

    SArray<DWORD> users;
    users.Add(5);
    SArray<double> values;
    values.Add(99.0);
    EXPECT_EQ(w.GetWorkingHoursOfUsers(users, values, true), 3);
    EXPECT_EQ(Ids(users), (std::vector<DWORD>{5, 9, 7}));
    EXPECT_EQ(values[0], 0.0);
    EXPECT_EQ(values[1], 2.0);
    EXPECT_EQ(values[2], 7.5);
}

TEST(WorkContent, WorkingDatesAndDays) {
    SWorkContent w;
    EXPECT_EQ(w.GetWorkingDays(true), 0);
    COleDateTime start(2000, 1, 1, 0, 0, 0), end = start;
    EXPECT_FALSE(w.GetWorkingDate(start, end, true));
    EXPECT_EQ(start, COleDateTime(2000, 1, 1, 0, 0, 0));

    int a = w.Add(3, u"", false), b = w.Add(3, u"", false), c = w.Add(4, u"", true);
    w[a].m_dtStart = COleDateTime(2024, 4, 1, 9, 0, 0);
    w[a].m_dtEnd = COleDateTime(2024, 4, 3, 18, 0, 0);
    w[b].m_dtStart = COleDateTime(2024, 4, 10, 9, 0, 0);
    w[b].m_dtEnd = COleDateTime(2024, 4, 12, 18, 0, 0);
    w[c].m_dtStart = COleDateTime(2024, 5, 2, 0, 0, 0);
    w[c].m_dtEnd = COleDateTime(2024, 4, 30, 0, 0, 0);  // ends before it starts
    EXPECT_EQ(w.GetWorkingDays(3, false), 12);
    EXPECT_EQ(w.GetWorkingDays(4, true), 1);
    EXPECT_EQ(w.GetWorkingDays(4, false), 0);
    ASSERT_TRUE(w.GetWorkingDate(3, start, end, false));
    EXPECT_EQ(start, COleDateTime(2024, 4, 1, 9, 0, 0));
    EXPECT_EQ(end, COleDateTime(2024, 4, 12, 18, 0, 0));
    SArray<DWORD> ids;
    SArray<int> days;
    EXPECT_EQ(w.GetWorkingDaysOfUsers(ids, days, true), 2);
    EXPECT_EQ(Ids(ids), (std::vector<DWORD>{4, 3}));
    EXPECT_EQ(days[0], 1);
    EXPECT_EQ(days[1], 12);
    SArray<COleDateTime> starts, ends;
    ids.RemoveAll();
    EXPECT_EQ(w.GetWorkingDateOfUsers(ids, starts, ends, false), 1);
    EXPECT_EQ(ends[0], COleDateTime(2024, 4, 12, 18, 0, 0));
    // An invalid date hands the result to the entry visited.
    w[a].m_dtStart.SetStatus(COleDateTime::invalid);
    ASSERT_TRUE(w.GetWorkingDate(3, start, end, false));
    EXPECT_EQ(start.GetStatus(), COleDateTime::invalid);
}

TEST(WorkContent, EqualityByStaffMembersAndTheFinishedMark) {
    SWorkContent a = Sample(), b = Sample();
    b[0].m_dWorkingHours = 100;
    EXPECT_TRUE(a == b);
    b[2].m_dwUserID = 10;
    EXPECT_TRUE(a != b);
    kivWorkContent e(1, u"", false);
    e.m_dwFlags = 3;
    e.EnalbeAfterFinished(false);
    EXPECT_EQ(e.m_dwFlags, 2u);
    e.EnalbeAfterFinished(true);
    EXPECT_TRUE(e.IsAfterFinished());
    EXPECT_EQ(a.Find(kivWorkContent(9, u"x", true)), 2);
}

// ---- stored form ---------------------------------------------------------------------------

Bytes U32(uint32_t v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }
const Bytes kApril1 = Concat({U32(0), {0, 0, 0, 0, 0xe0, 0x28, 0xe6, 0x40}});
const Bytes kApril3 = Concat({U32(0), {0, 0, 0, 0, 0x20, 0x29, 0xe6, 0x40}});
const Bytes kNullDate = Concat({U32(2), Bytes(8, 0)});
const Bytes k4_5{0, 0, 0, 0, 0, 0, 0x12, 0x40};
const Bytes k0_25{0, 0, 0, 0, 0, 0, 0xd0, 0x3f};
const Bytes k2{0, 0, 0, 0, 0, 0, 0x00, 0x40};
const Bytes k1{0, 0, 0, 0, 0, 0, 0xf0, 0x3f};
const Bytes k0_5{0, 0, 0, 0, 0, 0, 0xe0, 0x3f};

SWorkContent Stored() {
    SWorkContent w;
    kivWorkContent& e = w[w.Add(7, u"積算", true)];
    e.m_dtStart = COleDateTime(2024, 4, 1, 0, 0, 0);
    e.m_dtEnd = COleDateTime(2024, 4, 3, 0, 0, 0);
    e.m_dWorkingHours = 4.5;
    e.m_dSharingRate = 0.25;
    e.m_dEstimationHours = 2.0;
    e.m_dQuestionHours = 1.0;
    e.m_dOthersHours = 0.5;
    kivWorkContent& f = w[w.Add(9, u"", false)];
    f.m_dtStart = COleDateTime(2024, 4, 1, 0, 0, 0);
    f.m_dtEnd.SetStatus(COleDateTime::null);
    f.m_dtEnd.m_dt = 0;
    return w;
}

const Bytes kV13 = Concat({U32(13), U32(2),
                           U32(7), {4, 0x90, 0xcf, 0x8e, 0x5a}, kApril1, kApril3, k4_5, k0_25, U32(1), k2, k1, k0_5,
                           U32(9), {0}, kApril1, kNullDate, Bytes(8, 0), Bytes(8, 0), U32(0), Bytes(8, 0), Bytes(8, 0),
                           Bytes(8, 0)});

TEST(WorkContentArchive, Version13BytesAndRoundTrip) {
    SWorkContent w = Stored();
    EXPECT_EQ(kivtest::Store([&](CArchive& ar) { w.Serialize(ar); }), kV13);
    SWorkContent back;
    kivtest::Loader in(kV13);
    back.Serialize(in.ar);
    EXPECT_EQ(kivtest::Store([&](CArchive& ar) { back.Serialize(ar); }), kV13);
    EXPECT_EQ(back[0].m_strText, u"積算");
    EXPECT_EQ(back[1].m_dtEnd.GetStatus(), COleDateTime::null);
}

TEST(WorkContentArchive, OlderVersionsAndDamagedStreams) {
    const Bytes entryHead = Concat({U32(7), {1, 'x'}, kApril1, kApril3, k4_5});
    struct Case {
        uint32_t version;
        Bytes rest;
        double rate;
        DWORD flags;
    } cases[] = {
        {12, Concat({k0_25, U32(1)}), 0.25, 1},
        {11, U32(1), 9.0, 1},  // no sharing rate: the entry keeps its own
        {10, {}, 9.0, 4},      // nor flags
    };
    for (const Case& c : cases) {
        SWorkContent w;
        w[w.Add(1, u"old", false)].m_dSharingRate = 9.0;
        w[0].m_dwFlags = 4;
        w[0].m_dEstimationHours = 5;
        kivtest::Loader in(Concat({U32(c.version), U32(1), entryHead, c.rest}));
        w.Serialize(in.ar);
        ASSERT_EQ(w.GetSize(), 1);
        EXPECT_EQ(w[0].m_dwUserID, 7u);
        EXPECT_EQ(w[0].m_dWorkingHours, 4.5);
        EXPECT_EQ(w[0].m_dSharingRate, c.rate) << c.version;
        EXPECT_EQ(w[0].m_dwFlags, c.flags) << c.version;
        EXPECT_EQ(w[0].m_dEstimationHours, 0.0);
    }
    for (size_t cut = 0; cut < kV13.size(); ++cut) {
        SWorkContent w;
        kivtest::Loader in(Bytes(kV13.begin(), kV13.begin() + static_cast<long>(cut)));
        EXPECT_THROW(w.Serialize(in.ar), CArchiveException) << cut;
    }
    for (uint32_t count : {0xFFFFFFFFu, 1000000u}) {
        Bytes bad = kV13;
        std::copy_n(U32(count).begin(), 4, bad.begin() + 4);
        SWorkContent w;
        kivtest::Loader in(bad);
        EXPECT_THROW(w.Serialize(in.ar), CArchiveException) << count;
    }
}

}  // namespace
