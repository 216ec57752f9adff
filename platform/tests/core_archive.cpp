// The archive's byte rules, checked against bytes written out by hand, and
// its refusal of damaged streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/afx.h"
#include "platform/tests/core_archive_support.h"

namespace {

using namespace kivtest;

// Live objects of the test classes, to show that refused streams leak nothing.
int g_live = 0;

class CTestItem : public CObject {
    DECLARE_SERIAL(CTestItem)
public:
    CTestItem() { ++g_live; }
    explicit CTestItem(int v) : m_value(v) { ++g_live; }
    ~CTestItem() override { --g_live; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
        } else {
            m_loadedSchema = ar.GetObjectSchema();
            ar >> m_value;
        }
    }
    int m_value = 0;
    UINT m_loadedSchema = 0;
};
IMPLEMENT_SERIAL(CTestItem, CObject, VERSIONABLE_SCHEMA | 10)

// A class with a fixed schema (older stored schemas are refused) that owns a child.
class CFixedItem : public CObject {
    DECLARE_SERIAL(CFixedItem)
public:
    CFixedItem() { ++g_live; }
    ~CFixedItem() override {
        delete m_child;
        --g_live;
    }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_child;
        } else {
            ar >> m_child;
        }
    }
    CTestItem* m_child = nullptr;
};
IMPLEMENT_SERIAL(CFixedItem, CObject, 10)

// Derived from CTestItem: found by a reader that asks for CTestItem.
class CDerivedItem : public CTestItem {
    DECLARE_SERIAL(CDerivedItem)
};
IMPLEMENT_SERIAL(CDerivedItem, CTestItem, VERSIONABLE_SCHEMA | 10)


TEST(ArchivePrimitives, LittleEndianWidths) {
    Bytes b = Store([](CArchive& ar) {
        ar << BYTE(0x81) << WORD(0x0203) << SHORT(-2) << LONG(-2) << DWORD(0x04050607) << LONGLONG(-3)
           << ULONGLONG(0x0102030405060708ull) << 1.0f << 1.0 << true << false << char16_t(u'あ');
    });
    Bytes expected = {0x81, 0x03, 0x02, 0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x07, 0x06, 0x05, 0x04,
                      0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
                      0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, 0x01, 0x00, 0x42, 0x30};
    EXPECT_EQ(b, expected);

    Loader l(b);
    BYTE by;
    WORD w;
    SHORT s;
    LONG lo;
    DWORD dw;
    LONGLONG ll;
    ULONGLONG ull;
    float f;
    double d;
    bool t, fa;
    char16_t ch;
    l.ar >> by >> w >> s >> lo >> dw >> ll >> ull >> f >> d >> t >> fa >> ch;
    EXPECT_EQ(by, 0x81);
    EXPECT_EQ(w, 0x0203);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(dw, 0x04050607u);
    EXPECT_EQ(ll, -3);
    EXPECT_EQ(ull, 0x0102030405060708ull);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(t);
    EXPECT_FALSE(fa);
    EXPECT_EQ(ch, u'あ');
    EXPECT_FALSE(l.ar.HasMoreData());
}

TEST(ArchivePrimitives, AnyNonZeroByteReadsTrue) {
    Loader l(Bytes{0x02});
    bool b = false;
    l.ar >> b;
    EXPECT_TRUE(b);
}

TEST(ArchiveCounts, GoldenBytesAndRoundTrip) {
    struct Case {
        DWORD_PTR n;
        Bytes bytes;
    } cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
        {0xFFFFFFFFull, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {0x100000000ull, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.n); }), c.bytes);
        Loader l(c.bytes);
        EXPECT_EQ(l.ar.ReadCount(), c.n);
    }
}

TEST(ArchiveStrings, NarrowLengthCodes) {
    std::string s255(255, 'x');
    std::string s65534(0xFFFE, 'y');
    struct Case {
        std::string text;
        Bytes prefix;
    } cases[] = {
        {"", {0x00}},
        {"abc", {0x03}},
        {std::string(254, 'z'), {0xFE}},
        {s255, {0xFF, 0xFF, 0x00}},
        {std::string(0xFFFD, 'w'), {0xFF, 0xFD, 0xFF}},
        {s65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        CStringA text(c.text.data(), static_cast<int>(c.text.size()));
        Bytes b = Store([&](CArchive& ar) { ar << text; });
        EXPECT_EQ(b, Concat({c.prefix, Text(c.text.c_str())}));
        Loader l(b);
        CStringA back;
        l.ar >> back;
        EXPECT_EQ(back, text);
    }
}

TEST(ArchiveStrings, SkippingAnEmptyStringTakesOnlyItsZeroByte) {
    // Empty, "abc", the wide empty form, then the end of the stream.
    Loader l(Bytes{0x00, 0x03, 'a', 'b', 'c', 0xFF, 0xFE, 0xFF, 0x00});
    EXPECT_TRUE(l.ar.SkipEmptyString());
    EXPECT_FALSE(l.ar.SkipEmptyString());
    CStringA text;
    l.ar >> text;
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(l.ar.SkipEmptyString());  // empty, but not in the one-byte form
    l.ar >> text;
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(l.ar.SkipEmptyString());
    EXPECT_FALSE(l.ar.HasMoreData());
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    EXPECT_FALSE(storing.SkipEmptyString());
}

TEST(ArchiveStrings, WideFormBehindTheMarker) {
    EXPECT_EQ(Store([](CArchive& ar) { ar << CStringW(u"a"); }), (Bytes{0xFF, 0xFE, 0xFF, 0x01, 0x61, 0x00}));
    EXPECT_EQ(Store([](CArchive& ar) { ar << CStringW(); }), (Bytes{0xFF, 0xFE, 0xFF, 0x00}));
    CStringW long300(u'\u3042', 300);
    Bytes b = Store([&](CArchive& ar) { ar << long300; });
    ASSERT_EQ(b.size(), 6u + 600u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
    EXPECT_EQ(b[6], 0x42);
    EXPECT_EQ(b[7], 0x30);
    Loader l(b);
    CStringW back;
    l.ar >> back;
    EXPECT_EQ(back, long300);
}

TEST(ArchiveStrings, EitherFormReadsIntoEitherTypeThroughCp932) {
    // "あa" narrow in CP932 is 82 A0 61.
    Bytes narrow = {0x03, 0x82, 0xA0, 0x61};
    Bytes wide = {0xFF, 0xFE, 0xFF, 0x02, 0x42, 0x30, 0x61, 0x00};
    for (const Bytes& b : {narrow, wide}) {
        Loader la(b);
        CStringA a;
        la.ar >> a;
        EXPECT_EQ(a, CStringA("\x82\xA0" "a"));
        Loader lw(b);
        CStringW w;
        lw.ar >> w;
        EXPECT_EQ(w, CStringW(u"あa"));
    }
}

TEST(ArchiveObjects, NewClassKnownClassKnownObjectAndNull) {
    CTestItem a(0x11), b(0x22);
    Bytes bytes = Store([&](CArchive& ar) { ar << &a << &b << &a << static_cast<CObject*>(nullptr); });
    Bytes expected = Concat({{0xFF, 0xFF, 0x0A, 0x00, 0x09, 0x00},
                             Text("CTestItem"),
                             {0x11, 0, 0, 0},
                             {0x01, 0x80, 0x22, 0, 0, 0},
                             {0x02, 0x00},
                             {0x00, 0x00}});
    EXPECT_EQ(bytes, expected);

    int live = g_live;
    {
        Loader l(bytes);
        CTestItem *ra, *rb, *ra2, *rnull;
        l.ar >> ra >> rb >> ra2 >> rnull;
        ASSERT_NE(ra, nullptr);
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(ra->m_value, 0x11);
        EXPECT_EQ(rb->m_value, 0x22);
        EXPECT_EQ(ra->m_loadedSchema, 10u);
        EXPECT_EQ(ra2, ra);
        EXPECT_EQ(rnull, nullptr);
        delete ra;
        delete rb;
    }
    EXPECT_EQ(g_live, live);
}

TEST(ArchiveObjects, VersionableClassSeesTheStoredSchema) {
    Bytes older = Concat({{0xFF, 0xFF, 0x07, 0x00, 0x09, 0x00}, Text("CTestItem"), {0x05, 0, 0, 0}});
    Loader l(older);
    CTestItem* p = nullptr;
    l.ar >> p;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_loadedSchema, 7u);
    EXPECT_EQ(p->m_value, 5);
    // One-shot: fetched once, then reset.
    EXPECT_EQ(l.ar.GetObjectSchema(), static_cast<UINT>(-1));
    delete p;
}

TEST(ArchiveObjects, BigIndexForms) {
    // 0x7FFF mapped placeholders push the class index to 0x8000.
    std::vector<CTestItem> fillers(0x7FFF);
    CTestItem a(1), b(2);
    Bytes bytes = Store([&](CArchive& ar) {
        for (CTestItem& f : fillers) ar.MapObject(&f);
        ar << &a << &a << &b;
    });
    Bytes expected = Concat({{0xFF, 0xFF, 0x0A, 0x00, 0x09, 0x00},
                             Text("CTestItem"),
                             {0x01, 0, 0, 0},
                             {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00},
                             {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80, 0x02, 0, 0, 0}});
    EXPECT_EQ(bytes, expected);

    Loader l(bytes);
    for (CTestItem& f : fillers) l.ar.MapObject(&f);
    CTestItem *ra, *ra2, *rb;
    l.ar >> ra >> ra2 >> rb;
    EXPECT_EQ(ra, ra2);
    EXPECT_EQ(rb->m_value, 2);
    delete ra;
    delete rb;
}

TEST(ArchiveObjects, ReadClassReportsAnObjectTagWhenAllowed) {
    Loader l(Bytes{0x00, 0x00, 0x00, 0x00});
    DWORD tag = 99;
    EXPECT_EQ(l.ar.ReadClass(nullptr, nullptr, &tag), nullptr);
    EXPECT_EQ(tag, 0u);
    EXPECT_EQ(CauseOf([&] { l.ar.ReadClass(); }), CArchiveException::badIndex);
}

TEST(ArchiveObjects, CustomReadPathCreatesThenMapsBeforeTheBody) {
    CTestItem a(7);
    Bytes bytes = Store([&](CArchive& ar) { ar << &a << &a; });
    Loader l(bytes);
    CObject* p = l.ar.ReadClassAndCreate(RUNTIME_CLASS(CTestItem));
    ASSERT_TRUE(p && p->IsKindOf(RUNTIME_CLASS(CTestItem)));
    l.ar.MapObject(p);
    p->Serialize(l.ar);
    CTestItem* again = nullptr;
    l.ar >> again;
    EXPECT_EQ(again, p);
    EXPECT_EQ(again->m_value, 7);
    delete p;
}

TEST(ArchiveErrors, DamagedStreamsRaiseTheirCauseAndLeakNothing) {
    CTestItem item(3);
    Bytes good = Store([&](CArchive& ar) { ar << &item; });
    Bytes fixedChild = Store([&](CArchive& ar) {
        CFixedItem f;
        f.m_child = new CTestItem(4);
        ar << &f;
    });
    struct Case {
        const char* name;
        Bytes bytes;
        const CRuntimeClass* expected;
        int cause;
    } cases[] = {
        {"unknown class", Concat({{0xFF, 0xFF, 0x0A, 0x00, 0x05, 0x00}, Text("CNone"), {0, 0, 0, 0}}), nullptr,
         CArchiveException::badClass},
        {"class name too long", Concat({{0xFF, 0xFF, 0x0A, 0x00, 0x40, 0x00}, Bytes(64, 'A')}), nullptr,
         CArchiveException::badClass},
        {"wrong base", good, RUNTIME_CLASS(CFixedItem), CArchiveException::badClass},
        {"fixed schema mismatch", Concat({{0xFF, 0xFF, 0x09, 0x00, 0x0A, 0x00}, Text("CFixedItem"), {0x00, 0x00}}),
         nullptr, CArchiveException::badSchema},
        {"class index 0", Bytes{0x00, 0x80}, nullptr, CArchiveException::badIndex},
        {"class index beyond the map", Bytes{0x05, 0x80}, nullptr, CArchiveException::badIndex},
        {"object index beyond the map", Bytes{0x03, 0x00}, nullptr, CArchiveException::badIndex},
        {"object index naming a class", Concat({good, {0x01, 0x00}}), nullptr, CArchiveException::badIndex},
        {"truncated body", Bytes(good.begin(), good.end() - 1), nullptr, CArchiveException::endOfFile},
        {"truncated name", Bytes(good.begin(), good.begin() + 8), nullptr, CArchiveException::endOfFile},
        {"empty stream", Bytes{}, nullptr, CArchiveException::endOfFile},
        {"truncated child", Bytes(fixedChild.begin(), fixedChild.end() - 2), nullptr, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int live = g_live;
        std::vector<CObject*> read;
        int cause = CauseOf([&] {
            Loader l(c.bytes);
            for (;;) read.push_back(l.ar.ReadObject(c.expected));  // stops by the exception
        });
        for (CObject* p : read) delete p;
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(g_live, live);
    }
}

TEST(ArchiveErrors, HalfReadObjectIsNotReachableLater) {
    // A CFixedItem whose child has the wrong class, then a reference to the
    // dropped object's index: refused rather than answered with freed memory.
    int live = g_live;
    Loader l(Concat({{0xFF, 0xFF, 0x0A, 0x00, 0x0A, 0x00}, Text("CFixedItem"), {0x01, 0x80}, {0x02, 0x00}}));
    EXPECT_EQ(CauseOf([&] { l.ar.ReadObject(nullptr); }), CArchiveException::badClass);
    EXPECT_EQ(g_live, live);
    EXPECT_EQ(CauseOf([&] { l.ar.ReadObject(nullptr); }), CArchiveException::badIndex);
}

// Holds one object of any class.
class CNested : public CObject {
    DECLARE_SERIAL(CNested)
public:
    CNested() { ++g_live; }
    ~CNested() override {
        delete m_inner;
        --g_live;
    }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_inner;
        else
            ar >> m_inner;
    }
    CObject* m_inner = nullptr;
};
IMPLEMENT_SERIAL(CNested, CObject, 1)

TEST(ArchiveErrors, NestingDepthIsBounded) {
    auto nested = [](int depth) {
        Bytes b = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00}, Text("CNested")});
        for (int i = 1; i < depth; ++i) b.insert(b.end(), {0x01, 0x80});
        b.insert(b.end(), {0x00, 0x00});
        return b;
    };
    int live = g_live;
    {
        Loader l(nested(100));
        CObject* p = l.ar.ReadObject(nullptr);
        ASSERT_NE(p, nullptr);
        delete p;
    }
    Loader deep(nested(CArchive::nMaxReadDepth + 5));
    EXPECT_EQ(CauseOf([&] { deep.ar.ReadObject(nullptr); }), CArchiveException::genericException);
    EXPECT_EQ(g_live, live);
}

TEST(ArchiveErrors, CountsAndLengthsAreCheckedBeforeAllocating) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(CArchive&)> read;
    } cases[] = {
        {"array count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4},
         [](CArchive& ar) {
             CArray<int, int> a;
             a.Serialize(ar);
         }},
        {"64-bit array count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
         [](CArchive& ar) {
             CByteArray a;
             a.Serialize(ar);
         }},
        {"string length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
         [](CArchive& ar) {
             CStringA s;
             ar >> s;
         }},
        {"wide string length", {0xFF, 0xFE, 0xFF, 0x10, 'a', 0},
         [](CArchive& ar) {
             CStringW s;
             ar >> s;
         }},
        {"string list count", {0x10, 0x00, 0x00},
         [](CArchive& ar) {
             CStringList s;
             s.Serialize(ar);
         }},
        {"object array count", {0x03, 0x00, 0x00, 0x00, 0x00, 0x00},
         [](CArchive& ar) {
             CObArray a;
             a.Serialize(ar);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loader l(c.bytes);
        EXPECT_EQ(CauseOf([&] { c.read(l.ar); }), CArchiveException::endOfFile);
    }
}

// A memory file that cannot tell its length, as a socket cannot.
class CStreamFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    ULONGLONG GetLength() const override { AfxThrowNotSupportedException(); }
};

TEST(ArchiveErrors, StreamsWithoutALengthGrowAsDataArrives) {
    // Counts far beyond the data end with endOfFile without allocating what they claim.
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(CArchive&)> read;
    } cases[] = {
        {"array", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4},
         [](CArchive& ar) {
             CArray<double, double> a;
             a.Serialize(ar);
         }},
        {"string", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 'a'},
         [](CArchive& ar) {
             CStringA s;
             ar >> s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = c.bytes;
        CStreamFile f(data.data(), static_cast<UINT>(data.size()));
        CArchive ar(&f, CArchive::load);
        EXPECT_FALSE(ar.IsMeasured());
        EXPECT_EQ(CauseOf([&] { c.read(ar); }), CArchiveException::endOfFile);
    }

    // Genuine large content still reads in full.
    CArray<int, int> big;
    big.SetSize(700000);
    for (int i = 0; i < 700000; ++i) big[i] = i * 3;
    CStringA text(CStringA("xyz") + CStringA('q', 2000000));
    Bytes b = Store([&](CArchive& ar) {
        big.Serialize(ar);
        ar << text;
    });
    CStreamFile f(b.data(), static_cast<UINT>(b.size()));
    CArchive ar(&f, CArchive::load);
    CArray<int, int> back;
    back.Serialize(ar);
    CStringA textBack;
    ar >> textBack;
    ASSERT_EQ(back.GetSize(), 700000);
    EXPECT_EQ(back[699999], 699999 * 3);
    EXPECT_EQ(textBack, text);
}

TEST(ArchiveModes, WrongDirectionAndRawReads) {
    CMemFile f;
    CArchive st(&f, CArchive::store);
    EXPECT_EQ(CauseOf([&] {
                  int v;
                  st >> v;
              }),
              CArchiveException::writeOnly);
    Loader l(Bytes{1, 2, 3});
    EXPECT_EQ(CauseOf([&] { l.ar << 1; }), CArchiveException::readOnly);
    BYTE peek[2];
    EXPECT_EQ(l.ar.Peek(peek, 2), 2u);
    BYTE buf[8];
    EXPECT_EQ(l.ar.Read(buf, 8), 3u);  // a short raw read returns its count
    EXPECT_EQ(buf[0], 1);
    EXPECT_FALSE(l.ar.HasMoreData());
    EXPECT_EQ(CauseOf([&] { l.ar.EnsureRead(buf, 1); }), CArchiveException::endOfFile);
}

TEST(ArchiveFiles, ExceptionCarriesTheFileNameAndLargeDataRoundTrips) {
    char dir[] = "/tmp/kiv-archive-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    CStringW path = CStringW::FromUtf8(std::string(dir) + "/data.bin");
    std::vector<double> values(300000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i) * 0.5;
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        for (double v : values) ar << v;
        ar << CStringA("end");
        ar.Close();
    }
    {
        CFile f(path, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        for (double v : values) {
            double d;
            ar >> d;
            ASSERT_EQ(d, v);
        }
        CStringA s;
        ar >> s;
        EXPECT_EQ(s, CStringA("end"));
        try {
            ar >> s;
            ADD_FAILURE();
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            EXPECT_EQ(e.m_strFileName, path);
        }
    }
    CFile::Remove(path);
    rmdir(dir);
}

// Runs read in place give the stream's bytes in order wherever they fall
// against the buffer (over a file they straddle its refills), and refuse
// what the stream does not hold.
TEST(ArchiveModes, RunsReadInPlace) {
    std::vector<BYTE> bytes(200001);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7 + i / 251);
    char dir[] = "/tmp/kiv-archive-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const CStringW path = CStringW::FromUtf8(std::string(dir) + "/runs.bin");
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    auto readRuns = [&](CArchive& ar) {
        size_t at = 0;
        for (UINT run = 1; at < bytes.size(); run = run * 3 % CArchive::kMaxInPlace + 1) {
            const UINT n = static_cast<UINT>(std::min<size_t>(run, bytes.size() - at));
            const BYTE* p = ar.ReadInPlace(n);
            ASSERT_TRUE(std::equal(p, p + n, bytes.begin() + static_cast<std::ptrdiff_t>(at))) << at;
            at += n;
        }
        EXPECT_EQ(CauseOf([&] { ar.ReadInPlace(1); }), CArchiveException::endOfFile);
    };
    {
        CFile f(path, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        // A run longer than a buffer holds is refused before anything is consumed.
        EXPECT_EQ(CauseOf([&] { ar.ReadInPlace(CArchive::kMaxInPlace + 1); }), CArchiveException::genericException);
        readRuns(ar);
    }
    {
        CMemFile f(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&f, CArchive::load);
        readRuns(ar);
    }
    CMemFile out;
    CArchive st(&out, CArchive::store);
    EXPECT_EQ(CauseOf([&] { st.ReadInPlace(4); }), CArchiveException::writeOnly);
    CFile::Remove(path);
    rmdir(dir);
}

TEST(RuntimeClasses, DerivationCreationAndRegistry) {
    EXPECT_TRUE(RUNTIME_CLASS(CDerivedItem)->IsDerivedFrom(RUNTIME_CLASS(CTestItem)));
    EXPECT_TRUE(RUNTIME_CLASS(CDerivedItem)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CTestItem)->IsDerivedFrom(RUNTIME_CLASS(CDerivedItem)));
    EXPECT_EQ(CRuntimeClass::FromName("CTestItem"), RUNTIME_CLASS(CTestItem));
    EXPECT_EQ(CRuntimeClass::FromName("CMemFile"), nullptr);  // dynamic classes are not stored by name
    EXPECT_FALSE(RUNTIME_CLASS(CMemFile)->IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(CMemFile)->CreateObject(), nullptr);

    CObject* p = RUNTIME_CLASS(CDerivedItem)->CreateObject();
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CTestItem)));
    EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CDerivedItem");
    delete p;

    // Registering again is harmless; another class under a taken name is refused.
    EXPECT_TRUE(CRuntimeClass::Register(RUNTIME_CLASS(CTestItem)));
    static const CRuntimeClass impostor = {"CTestItem", 8, 10, nullptr, RUNTIME_CLASS(CObject)};
    EXPECT_FALSE(CRuntimeClass::Register(&impostor));
    // An alias: a second stored name that creates an existing class.
    static const CRuntimeClass alias = {"CTestItemOld", static_cast<int>(sizeof(CTestItem)), 10,
                                        &CTestItem::CreateObject, RUNTIME_CLASS(CTestItem)};
    EXPECT_TRUE(CRuntimeClass::Register(&alias));
    Loader l(Concat({{0xFF, 0xFF, 0x0A, 0x00, 0x0C, 0x00}, Text("CTestItemOld"), {0x09, 0, 0, 0}}));
    CTestItem* item = nullptr;
    l.ar >> item;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_value, 9);
    EXPECT_EQ(item->GetRuntimeClass(), RUNTIME_CLASS(CTestItem));
    delete item;
}

}  // namespace

namespace {

TEST(ArchiveDates, StatusAndValueLayouts) {
    COleDateTime d(2020, 1, 2, 3, 4, 5);
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    CTime t(static_cast<int64_t>(-2));
    Bytes b = Store([&](CArchive& ar) { ar << d << bad << t; });
    DATE dv = static_cast<DATE>(d);
    Bytes dateBytes(8);
    std::memcpy(dateBytes.data(), &dv, 8);
    EXPECT_EQ(b, Concat({{0, 0, 0, 0}, dateBytes, {1, 0, 0, 0}, Bytes(8, 0),
                         {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}));
    Loader l(b);
    COleDateTime d2, bad2;
    CTime t2;
    l.ar >> d2 >> bad2 >> t2;
    EXPECT_EQ(static_cast<DATE>(d2), dv);
    EXPECT_EQ(d2.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(bad2.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(t2.GetTime(), -2);

    // A stored status outside the known ones reads as invalid.
    Loader odd(Concat({{0x00, 0x00, 0x00, 0x02}, Bytes(8, 0)}));
    COleDateTime d3;
    odd.ar >> d3;
    EXPECT_EQ(d3.GetStatus(), COleDateTime::invalid);
}

}  // namespace
