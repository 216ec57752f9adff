// Stored forms of companies and persons: the bytes of the current versions
// written out by hand, older versions read with what they lack left alone or
// cleared, and damaged archives refused with the archive's exception.
#include <gtest/gtest.h>

#include "platform/core/afx.h"
#include "platform/tests/core_archive_support.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/person/userlist.h"

using kivtest::Bytes;
using kivtest::Concat;

namespace {

Bytes U32(uint32_t v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }
// A narrow archive string shorter than 255 bytes: its length byte, then the bytes.
Bytes Str(Bytes sjis) {
    Bytes b{BYTE(sjis.size())};
    b.insert(b.end(), sjis.begin(), sjis.end());
    return b;
}
Bytes Ascii(const char* s) { return Str(kivtest::Text(s)); }
const Bytes kEmpty{0x00};
// 山田建設, 本社, 佐藤, やまだ, 部長 in code page 932.
const Bytes kYamadaKensetsu{0x8e, 0x52, 0x93, 0x63, 0x8c, 0x9a, 0x90, 0xdd};
const Bytes kHonsha{0x96, 0x7b, 0x8e, 0xd0};
const Bytes kSato{0x8d, 0xb2, 0x93, 0xa1};
const Bytes kYamadaKana{0x82, 0xe2, 0x82, 0xdc, 0x82, 0xbe};
const Bytes kBucho{0x95, 0x94, 0x92, 0xb7};
// Dates: status (0 valid), then the day number as a little-endian double.
const Bytes k2019June1 = Concat({U32(0), {0x00, 0x00, 0x00, 0x00, 0x20, 0x4c, 0xe5, 0x40}});
const Bytes k2020Jan2Noon = Concat({U32(0), {0x00, 0x00, 0x00, 0x00, 0x10, 0x67, 0xe5, 0x40}});

template <class T>
Bytes Stored(T& object) {
    return kivtest::Store([&](CArchive& ar) { object.Serialize(ar); });
}

template <class T>
void Load(T& object, const Bytes& bytes) {
    kivtest::Loader in(bytes);
    object.Serialize(in.ar);
}

SCompanyList SampleCompany() {
    SCompanyList c;
    c.m_CompanyID = 5;
    c.m_CompanyName = u"山田建設";
    c.m_Branch = u"B1";
    c.m_BusinessID = 3;
    c.m_PostNo = u"100-0001";
    c.m_PrefectureID = 12;
    c.m_Address = u"X";
    c.m_Tel = u"03";
    c.m_SpeedDial = 7;
    c.m_CutoffDay = 20;
    c.m_PaymentDay = 65536 + 10;  // not stored
    c.m_TradingFlags = 4;         // not stored
    c.m_StationList = u"本社:03";
    c.m_CreatedDate = COleDateTime(2019, 6, 1, 0, 0, 0);
    c.m_UpdatedDate = COleDateTime(2020, 1, 2, 12, 0, 0);
    c.m_OptionFlags = 2;
    c.m_AccountingInfo.m_strCharge = u"C";
    c.m_AccountingInfo.m_dwFlags = 8;
    c.m_ChargeCompanyName = u"Z";
    return c;
}

const Bytes kCompanyV16 = Concat({U32(16), U32(5), Str(kYamadaKensetsu), kEmpty, Ascii("B1"), U32(3), Ascii("100-0001"),
                                  U32(12), Ascii("X"), Ascii("03"), kEmpty, U32(7), U32(20),
                                  Str(Concat({kHonsha, kivtest::Text(":03")})), kEmpty, k2019June1, k2020Jan2Noon,
                                  U32(2),
                                  // billing block
                                  Ascii("C"), kEmpty, kEmpty, U32(0x7FFFFFFF), kEmpty, kEmpty, kEmpty, U32(8), kEmpty,
                                  Ascii("Z")});

TEST(CompanyArchive, Version16BytesAndRoundTrip) {
    SCompanyList c = SampleCompany();
    EXPECT_EQ(Stored(c), kCompanyV16);
    SCompanyList back;
    Load(back, kCompanyV16);
    EXPECT_EQ(Stored(back), kCompanyV16);
    EXPECT_EQ(back.m_CompanyName, u"山田建設");
    EXPECT_EQ(back.m_StationList, u"本社:03");
    EXPECT_EQ(back.GetStationCount(), 0);  // the text is loaded, the departments are not rebuilt
    EXPECT_EQ(back.m_AccountingInfo, c.m_AccountingInfo);
    EXPECT_EQ(back.m_PaymentDay, 0x7FFFFFFF);
    EXPECT_EQ(back.m_TradingFlags, 0u);
}

TEST(CompanyArchive, Version14LoadsFlagsButClearsNewerBillingFields) {
    const Bytes v14 = Concat({U32(14), U32(6), Ascii("A"), Ascii("a"), Ascii("b"), Ascii("1"), U32(13), Ascii("ad"),
                              Ascii("t"), Ascii("f"), U32(9), U32(0), Ascii("s"), Ascii("c"), k2019June1,
                              k2020Jan2Noon, U32(0), Ascii("ch"), Ascii("tel"), Ascii("fax"), U32(5)});
    SCompanyList c = SampleCompany();
    c.m_AccountingInfo.m_strStation = u"old";
    c.m_AccountingInfo.m_strPostalCode = u"old";
    c.m_AccountingInfo.m_strAddress = u"old";
    c.m_AccountingInfo.m_strMemo = u"old";
    c.m_AccountingInfo.m_dwPrefectureID = 3;
    Load(c, v14);
    EXPECT_EQ(c.m_CompanyID, 6u);
    EXPECT_EQ(c.m_CompanyNameRuby, u"a");
    EXPECT_EQ(c.m_Branch, u"b");
    EXPECT_EQ(c.m_BusinessID, 3u);               // not in version 14: kept
    EXPECT_EQ(c.m_ChargeCompanyName, u"Z");      // kept
    EXPECT_EQ(c.m_SpeedDial, 9);
    EXPECT_EQ(c.m_StationList, u"s");
    EXPECT_EQ(c.m_Comment, u"c");
    EXPECT_EQ(c.m_AccountingInfo.m_strCharge, u"ch");
    EXPECT_EQ(c.m_AccountingInfo.m_strTel, u"tel");
    EXPECT_EQ(c.m_AccountingInfo.m_strFax, u"fax");
    EXPECT_EQ(c.m_AccountingInfo.m_dwFlags, 5u);
    EXPECT_EQ(c.m_AccountingInfo.m_strStation, u"");
    EXPECT_EQ(c.m_AccountingInfo.m_strPostalCode, u"");
    EXPECT_EQ(c.m_AccountingInfo.m_strAddress, u"");
    EXPECT_EQ(c.m_AccountingInfo.m_strMemo, u"");
    EXPECT_EQ(c.m_AccountingInfo.m_dwPrefectureID, 0x7FFFFFFFu);
}

TEST(CompanyArchive, Version10HasNoBillingBlockAndVersion11OnlyItsFirstFields) {
    const Bytes head10 = Concat({U32(10), U32(6), Ascii("A"), Ascii("p"), U32(1), Ascii("ad"), Ascii("t"), Ascii("f"),
                                 k2019June1, k2020Jan2Noon, U32(0)});
    SCompanyList c = SampleCompany();
    Load(c, head10);
    EXPECT_EQ(c.m_CompanyName, u"A");
    EXPECT_EQ(c.m_CompanyNameRuby, u"");  // kept (empty)
    EXPECT_EQ(c.m_Branch, u"B1");         // kept
    EXPECT_EQ(c.m_CutoffDay, 20);         // kept
    EXPECT_EQ(c.m_AccountingInfo.m_strCharge, u"");
    EXPECT_EQ(c.m_AccountingInfo.m_dwFlags, 0u);
    EXPECT_EQ(c.m_AccountingInfo.m_dwPrefectureID, 0x7FFFFFFFu);

    Bytes v11 = head10;
    v11[0] = 11;
    v11 = Concat({v11, Ascii("ch"), Ascii("tel"), Ascii("fax")});
    SCompanyList d = SampleCompany();
    Load(d, v11);
    EXPECT_EQ(d.m_AccountingInfo.m_strCharge, u"ch");
    EXPECT_EQ(d.m_AccountingInfo.m_strFax, u"fax");
    EXPECT_EQ(d.m_AccountingInfo.m_dwFlags, 0u);
}

TEST(CompanyArchive, NewerVersionReadsAsCurrentAndDamagedArchivesThrow) {
    Bytes v17 = kCompanyV16;
    v17[0] = 17;
    SCompanyList c;
    Load(c, v17);
    EXPECT_EQ(c.m_ChargeCompanyName, u"Z");
    for (size_t cut = 0; cut < kCompanyV16.size(); ++cut) {
        SCompanyList partial;
        const Bytes head(kCompanyV16.begin(), kCompanyV16.begin() + static_cast<long>(cut));
        EXPECT_THROW(Load(partial, head), CArchiveException) << cut;
    }
    // A string length far beyond the data.
    const Bytes huge = Concat({U32(16), U32(5), {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}});
    SCompanyList bad;
    EXPECT_THROW(Load(bad, huge), CArchiveException);
}

// ---- persons -------------------------------------------------------------------------------

SUserList SamplePerson() {
    SUserList u;
    u.m_UserID = 21;
    u.m_CompanyID = 5;
    u.m_Name = u"山田 太";
    u.m_NameRuby = u"やまだ";
    u.m_Station = u"本社";
    u.m_Post = u"部長";
    u.m_MobilePhone = u"090";
    u.m_SpeedDial = 3;
    u.m_Email = u"t@x.jp";
    u.m_Account = u"taro";
    u.m_Password = u"pw";
    u.m_Comment = u"";
    u.m_CreatorID = 1;  // stamps are not stored
    return u;
}

const Bytes kPersonV14 = Concat({U32(14), U32(21), U32(5), Str(Concat({{0x8e, 0x52, 0x93, 0x63, 0x20}, {0x91, 0xbe}})),
                                 Str(kYamadaKana), Str(kHonsha), Str(kBucho), Ascii("090"), U32(3), Ascii("t@x.jp"),
                                 Ascii("taro"), Ascii("pw"), kEmpty});

TEST(PersonArchive, Version14BytesAndRoundTrip) {
    SUserList u = SamplePerson();
    EXPECT_EQ(Stored(u), kPersonV14);
    SUserList back;
    Load(back, kPersonV14);
    EXPECT_EQ(Stored(back), kPersonV14);
    EXPECT_EQ(back.m_Name, u"山田 太");
    EXPECT_EQ(back.m_CreatorID, 0x7FFFFFFFu);
}

TEST(PersonArchive, OlderVersionsLeaveWhatTheyLack) {
    struct Case {
        uint32_t version;
        Bytes fields;
        const char16_t* station;
        const char16_t* account;
        const char16_t* ruby;
    } cases[] = {
        {10, Concat({Ascii("N"), Ascii("e"), Ascii("p"), Ascii("c")}), u"本社", u"taro", u"やまだ"},
        {11, Concat({Ascii("N"), Ascii("s"), Ascii("e"), Ascii("p"), Ascii("c")}), u"s", u"taro", u"やまだ"},
        {12, Concat({Ascii("N"), Ascii("s"), Ascii("e"), Ascii("a"), Ascii("p"), Ascii("c")}), u"s", u"a", u"やまだ"},
        {13, Concat({Ascii("N"), Ascii("r"), Ascii("s"), Ascii("e"), Ascii("a"), Ascii("p"), Ascii("c")}), u"s", u"a",
         u"r"},
    };
    for (const Case& k : cases) {
        SUserList u = SamplePerson();
        Load(u, Concat({U32(k.version), U32(9), U32(8), k.fields}));
        EXPECT_EQ(u.m_UserID, 9u);
        EXPECT_EQ(u.m_CompanyID, 8u);
        EXPECT_EQ(u.m_Name, u"N");
        EXPECT_EQ(u.m_Email, u"e");
        EXPECT_EQ(u.m_Password, u"p");
        EXPECT_EQ(u.m_Comment, u"c");
        EXPECT_EQ(u.m_Station, k.station) << k.version;
        EXPECT_EQ(u.m_Account, k.account) << k.version;
        EXPECT_EQ(u.m_NameRuby, k.ruby) << k.version;
        EXPECT_EQ(u.m_Post, u"部長");
        EXPECT_EQ(u.m_MobilePhone, u"090");
        EXPECT_EQ(u.m_SpeedDial, 3);
    }
}

TEST(PersonArchive, DamagedArchivesThrow) {
    for (size_t cut = 0; cut < kPersonV14.size(); ++cut) {
        SUserList u;
        EXPECT_THROW(Load(u, Bytes(kPersonV14.begin(), kPersonV14.begin() + static_cast<long>(cut))), CArchiveException)
            << cut;
    }
}

TEST(PersonArchive, StoredThroughTheObjectArchiveAsSerialClasses) {
    SUserList u = SamplePerson();
    SCompanyList c = SampleCompany();
    const Bytes bytes = kivtest::Store([&](CArchive& ar) {
        ar.WriteObject(&u);
        ar.WriteObject(&c);
    });
    kivtest::Loader in(bytes);
    CObject* a = in.ar.ReadObject(RUNTIME_CLASS(SUserList));
    CObject* b = in.ar.ReadObject(RUNTIME_CLASS(SCompanyList));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<SUserList*>(a)->m_Name, u"山田 太");
    EXPECT_EQ(static_cast<SCompanyList*>(b)->m_CompanyName, u"山田建設");
    delete a;
    delete b;
}

}  // namespace
