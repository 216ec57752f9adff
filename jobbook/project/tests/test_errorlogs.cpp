#include <gtest/gtest.h>

#include "jobbook/project/errorlogs.h"
#include "jobbook/project/tests/project_test.h"

using namespace projecttest;

namespace {

std::vector<DWORD> IDs(const SErrorLogs& logs) {
    std::vector<DWORD> ids;
    for (int i = 0; i < logs.GetSize(); ++i) ids.push_back(logs[i]->GetLogID());
    return ids;
}

TEST(ErrorLogs, AddNumbersRecordsAndRemovalKeepsTheCounter) {
    SErrorLogs logs;
    EXPECT_EQ(logs.Add(new SErrorLog(1, 10, u"a")), 0);
    EXPECT_EQ(logs.Add(new SObjectErrorLog(2, 20, u"b", 3, 100, 200)), 1);
    EXPECT_EQ(logs.Add(new SErrorLog(1, 30, u"c")), 2);
    EXPECT_EQ(IDs(logs), (std::vector<DWORD>{0, 1, 2}));
    EXPECT_EQ(logs.GetNextLogID(), 3u);
    EXPECT_TRUE(logs.RemoveAt(DWORD(1)));
    EXPECT_FALSE(logs.RemoveAt(DWORD(1)));
    logs.Add(new SErrorLog(2, 40, u"d"));
    EXPECT_EQ(IDs(logs), (std::vector<DWORD>{0, 2, 3}));
    EXPECT_EQ(logs.GetNextLogID(), 4u);

    EXPECT_EQ(logs.Find(DWORD(3)), 2);
    EXPECT_EQ(logs.Find(DWORD(1)), 0x7fffffff);
    EXPECT_EQ(logs[DWORD(2)]->GetLogText(), CStringW(u"c"));
    EXPECT_EQ(logs[DWORD(9)], nullptr);
    SErrorLog* found = nullptr;
    EXPECT_FALSE(logs.GetLog(found, 9));
    EXPECT_TRUE(logs.GetLog(found, 0));
    EXPECT_EQ(found->GetLogNo(), 10);
    EXPECT_EQ(logs.GetIDs(1).GetSize(), 2);
    EXPECT_EQ(logs.GetIDs(2)[0], 3u);
    EXPECT_EQ(logs.GetIndex(1)[1], 1);
    SArray<DWORD> none;
    none.Add(5);
    EXPECT_EQ(logs.GetIDs(none, 7), 0);
    EXPECT_EQ(none.GetSize(), 0);

    EXPECT_THROW(logs.RemoveAt(3), CInvalidArgException);
    EXPECT_THROW(logs.RemoveAt(-1), CInvalidArgException);
    EXPECT_EQ(logs.GetSize(), 3);
    logs.RemoveAll();
    EXPECT_EQ(logs.GetSize(), 0);
    EXPECT_EQ(logs.GetNextLogID(), 0u);
}

TEST(ErrorLogs, AppendAndCopyKeepTheRecordClass) {
    SErrorLogs source;
    source.Add(new SErrorLog(1, 1, u"x"));
    source.Add(new SObjectErrorLog(2, 2, u"y", 4, 11, 12));
    SErrorLogs target;
    for (int i = 0; i < 5; ++i) target.Add(new SErrorLog);
    for (int i = 0; i < 5; ++i) target.RemoveAt(0);
    ASSERT_EQ(target.GetNextLogID(), 5u);
    target.Append(source);
    EXPECT_EQ(IDs(target), (std::vector<DWORD>{5, 6}));
    const auto* object = dynamic_cast<const SObjectErrorLog*>(target[1]);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetMethod(), 4);
    EXPECT_EQ(object->GetSecondID(), 12u);
    target.Append(target);
    EXPECT_EQ(IDs(target), (std::vector<DWORD>{5, 6, 7, 8}));

    SErrorLogs copy(&target);
    EXPECT_EQ(IDs(copy), IDs(target));
    EXPECT_EQ(copy.GetNextLogID(), 9u);
    copy.CopyData(&source);
    EXPECT_EQ(IDs(copy), (std::vector<DWORD>{0, 1}));
    EXPECT_EQ(copy.GetNextLogID(), 2u);
    EXPECT_NE(copy[1], source[1]);
    EXPECT_TRUE(*copy[1] == *source[1]);
}

TEST(ErrorLogs, RecordEquality) {
    SErrorLog a(1, 2, u"Text"), b(1, 2, u"text");
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    b.SetLogText(u"Text");
    EXPECT_TRUE(a == b);
    SObjectErrorLog oa(1, 2, u"t", 1, 2, 3), ob(1, 2, u"t", 9, 8, 7);
    EXPECT_TRUE(oa == ob);  // the base fields alone
    EXPECT_EQ(SObjectErrorLog().GetMethod(), 0x7fffffff);
    EXPECT_EQ(SErrorLog().GetLogID(), 0x7fffffffu);
}

// The current list record, written by hand: two classes, then a reference to
// the first class.
Bytes CurrentList() {
    Bytes b;
    b.i32(11).u32(4).u16(3);
    b.cls("SErrorLog", 10).u32(0).i32(1).i32(10).str(u"梁が重複しています");
    b.cls("SObjectErrorLog", 10).u32(2).i32(2).i32(20).str(u"").i32(3).u32(100).u32(200);
    b.u16(0x8001).u32(3).i32(1).i32(30).str(u"abc");
    return b;
}

TEST(ErrorLogs, CurrentRecordGoldenBytesAndRoundTrip) {
    SErrorLogs logs;
    logs.Add(new SErrorLog(1, 10, u"梁が重複しています"));
    logs.Add(new SErrorLog);
    logs.Add(new SObjectErrorLog(2, 20, u"", 3, 100, 200));
    logs.Add(new SErrorLog(1, 30, u"abc"));
    logs.RemoveAt(1);
    const Bytes stored = Stored([&](CArchive& ar) { logs.Serialize(ar); });
    EXPECT_EQ(stored, CurrentList());

    SErrorLogs read;
    read.Add(new SErrorLog);  // emptied by the read
    ASSERT_TRUE(Load(stored, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(IDs(read), (std::vector<DWORD>{0, 2, 3}));
    EXPECT_EQ(read.GetNextLogID(), 4u);
    EXPECT_EQ(read[0]->GetLogText(), CStringW(u"梁が重複しています"));
    EXPECT_EQ(dynamic_cast<const SObjectErrorLog*>(read[1])->GetFirstID(), 100u);
    EXPECT_EQ(Stored([&](CArchive& ar) { read.Serialize(ar); }), stored);
}

TEST(ErrorLogs, OlderListIsNumberedAnew) {
    Bytes b;
    b.i32(10).u32(9).i32(2);
    b.cls("SErrorLog", 10).i32(10).u32(7).i32(1).str(u"old");
    b.cls("SObjectErrorLog", 10).i32(10).u32(9).i32(2).str(u"pair").i32(10).u32(41).u32(42);
    SErrorLogs read;
    ASSERT_TRUE(Load(b, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(IDs(read), (std::vector<DWORD>{0, 1}));
    EXPECT_EQ(read.GetNextLogID(), 2u);
    EXPECT_EQ(read[0]->GetLogNo(), 0);  // a body below 11 has no number
    EXPECT_EQ(read[0]->GetLogType(), 1);
    const auto* object = dynamic_cast<const SObjectErrorLog*>(read[1]);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetMethod(), 0);
    EXPECT_EQ(object->GetFirstID(), 41u);
    EXPECT_EQ(object->GetLogText(), CStringW(u"pair"));
}

TEST(ErrorLogs, OldBodyOfVersion11CarriesTheNumber) {
    SObjectErrorLog log(5, 6, u"t", 7, 8, 9);
    const Bytes stored = Stored([&](CArchive& ar) { log.SerializeOld(ar); });
    Bytes expected;
    expected.i32(11).u32(0x7fffffff).i32(5).i32(6).str(u"t").i32(10).u32(8).u32(9);
    EXPECT_EQ(stored, expected);
    SObjectErrorLog read;
    ASSERT_TRUE(Load(stored, [&](CArchive& ar) { read.SerializeOld(ar); }));
    EXPECT_EQ(read.GetLogNo(), 6);
    EXPECT_EQ(read.GetMethod(), 0);
}

TEST(ErrorLogs, DamagedRecordsRaiseTheArchiveError) {
    const Bytes good = CurrentList();
    for (size_t n = 0; n < good.size(); ++n) {
        SErrorLogs read;
        Bytes cut(std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(n)));
        EXPECT_THROW(Load(cut, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException) << n;
    }
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"null record", Bytes().i32(11).u32(1).u16(1).u16(0)},
        {"object reference", Bytes().i32(11).u32(1).u16(1).u16(1)},
        {"foreign class", Bytes().i32(11).u32(1).u16(1).cls("SExtendOthers", 10)},
        {"unknown class", Bytes().i32(11).u32(1).u16(1).cls("SNoSuchLog", 10)},
        {"huge count", Bytes().i32(11).u32(1).u16(0xFFFF).u32(0x10000000)},
        {"negative old count", Bytes().i32(10).u32(1).i32(-1)},
    };
    for (const Case& c : cases) {
        SErrorLogs read;
        EXPECT_THROW(Load(c.bytes, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException) << c.what;
    }
}

}  // namespace
