// Transfer containers: stored bytes written by hand, refused and damaged
// streams without leaks, and the small value objects.
#include <gtest/gtest.h>

#include <vector>

#include "morv/net/container.h"
#include "platform/core/file.h"

namespace {

using Bytes = std::vector<BYTE>;

// A storable object that counts its live instances.
class SCountedObject : public CObject {
    DECLARE_SERIAL(SCountedObject)
public:
    SCountedObject() {
        ++live;
        ++made;
    }
    ~SCountedObject() override { --live; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    int value = 0;
    static int live;
    static int made;
};
int SCountedObject::live = 0;
int SCountedObject::made = 0;
IMPLEMENT_SERIAL(SCountedObject, CObject, 1)

Bytes Store(STransferContainer& c) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        c.Serialize(ar);
    }
    return Bytes(file.GetData(), file.GetData() + file.GetLength());
}

void Load(STransferContainer& c, const Bytes& bytes) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    c.Serialize(ar);
}

int LoadCause(STransferContainer& c, const Bytes& bytes) {
    try {
        Load(c, bytes);
    } catch (CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Int(uint32_t v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }
Bytes Ascii(const char* s) { return Bytes(s, s + std::strlen(s)); }

const Bytes kHeader7 = {0x0A, 0, 0, 0, 0x07, 0, 0, 0};
const Bytes kNewSDWord = Cat({{0xFF, 0xFF, 0x0A, 0x00, 0x06, 0x00}, Ascii("SDWord")});
const Bytes kNewSText = Cat({{0xFF, 0xFF, 0x0A, 0x00, 0x05, 0x00}, Ascii("SText")});
const Bytes kNewCounted = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x0E, 0x00}, Ascii("SCountedObject")});

TEST(TransferContainerTest, StoredBytes) {
    STransferContainer empty(7);
    EXPECT_EQ(Store(empty), (Bytes{0x0A, 0, 0, 0, 0x07, 0, 0, 0, 0, 0, 0, 0}));

    SDWord five(5), six(6);
    SText abc(u"ABC"), japanese(u"日本");
    STransferContainer c(7);
    c.Add(&five);
    c.Add(nullptr);
    c.Add(&six);
    c.Add(&abc);
    c.Add(&japanese);
    // Objects and classes share the archive's indexes: SDWord 1, five 2,
    // six 3, SText 4, abc 5.
    const Bytes golden = Cat({kHeader7, Int(5),
                              kNewSDWord, Int(5),
                              {0x00, 0x00},
                              {0x01, 0x80}, Int(6),
                              kNewSText, {0x03}, Ascii("ABC"),
                              {0x04, 0x80}, {0x04, 0x93, 0xFA, 0x96, 0x7B}});
    EXPECT_EQ(Store(c), golden);

    STransferContainer back;
    Load(back, golden);
    ASSERT_EQ(back.GetSize(), 5);
    EXPECT_EQ(back.m_dwTag, 7u);
    EXPECT_EQ(back[1], nullptr);
    ASSERT_TRUE(back[0]->IsKindOf(RUNTIME_CLASS(SDWord)));
    EXPECT_EQ(*static_cast<SDWord*>(back[0]), 5u);
    EXPECT_EQ(*static_cast<SDWord*>(back[2]), 6u);
    ASSERT_TRUE(back[4]->IsKindOf(RUNTIME_CLASS(SText)));
    EXPECT_TRUE(*static_cast<SText*>(back[3]) == CStringW(u"ABC"));
    EXPECT_TRUE(*static_cast<SText*>(back[4]) == CStringW(u"日本"));
    EXPECT_EQ(Store(back), golden);
    back.DeleteObjects();
    EXPECT_EQ(back.GetSize(), 0);
}

TEST(TransferContainerTest, VersionsBelowTenAreRefused) {
    STransferContainer c;
    Bytes v9 = Cat({Int(9), Int(7), Int(0)});
    try {
        Load(c, v9);
        ADD_FAILURE() << "version 9 read";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        EXPECT_EQ(e.m_strFileName, CStringW(u"STransferContainer"));
    }
    const Bytes v11 = Cat({Int(11), Int(8), Int(1), kNewSDWord, Int(42)});
    Load(c, v11);
    ASSERT_EQ(c.GetSize(), 1);
    EXPECT_EQ(c.m_dwTag, 8u);
    EXPECT_EQ(*static_cast<SDWord*>(c[0]), 42u);
    c.DeleteObjects();
}

// Every refused stream leaves no object behind.
TEST(TransferContainerTest, DamagedStreamsDeleteWhatWasRead) {
    ASSERT_EQ(SCountedObject::live, 0);
    auto counted = [](int v) { return Int(static_cast<uint32_t>(v)); };
    const Bytes fiveWithBadThird = Cat({kHeader7, Int(5),
                                        kNewCounted, counted(1),
                                        {0x01, 0x80}, counted(2),
                                        {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Ascii("SBogus"), counted(3),
                                        {0x01, 0x80}, counted(4),
                                        {0x01, 0x80}, counted(5)});
    struct Case {
        const char* name;
        Bytes stream;
        int cause;
    } cases[] = {
        {"unknown class in the third entry", fiveWithBadThird, CArchiveException::badClass},
        {"stream ends in the second entry", Cat({kHeader7, Int(3), kNewCounted, counted(1), {0x01, 0x80}, {1, 2}}),
         CArchiveException::endOfFile},
        {"count beyond the stream", Cat({kHeader7, Int(1000000), kNewCounted, counted(1)}),
         CArchiveException::endOfFile},
        {"negative count", Cat({kHeader7, Int(0xFFFFFFFF)}), CArchiveException::badIndex},
        {"one object twice", Cat({kHeader7, Int(2), kNewCounted, counted(1), {0x02, 0x00}}),
         CArchiveException::badIndex},
        {"schema of SDWord other than 10",
         Cat({kHeader7, Int(1), {0xFF, 0xFF, 0x09, 0x00, 0x06, 0x00}, Ascii("SDWord"), Int(1)}),
         CArchiveException::badSchema},
        {"short header", {0x0A, 0, 0, 0, 7}, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STransferContainer container;
        const int cause = LoadCause(container, c.stream);
        EXPECT_NE(cause, CArchiveException::none);
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(SCountedObject::live, 0);
        for (INT_PTR i = 0; i < container.GetSize(); ++i) {
            EXPECT_EQ(container[i], nullptr);
        }
    }
}

TEST(TransferContainerTest, AcceptedClassesLimitWhatIsRead) {
    CArray<const CRuntimeClass*, const CRuntimeClass*> onlyText;
    onlyText.Add(RUNTIME_CLASS(SText));
    STransferContainer c;
    c.SetAcceptedClasses(onlyText);
    EXPECT_EQ(LoadCause(c, Cat({kHeader7, Int(2), kNewSText, {0x01, 'x'}, kNewCounted, Int(1)})),
              CArchiveException::badClass);
    EXPECT_EQ(SCountedObject::live, 0);
    Load(c, Cat({kHeader7, Int(2), kNewSText, {0x01, 'x'}, {0x00, 0x00}}));
    EXPECT_EQ(c.GetSize(), 2);
    c.DeleteObjects();
}

// A class outside the list is refused on its tag: no object of it is made,
// so neither its constructor nor its reader runs on the peer's bytes.
TEST(TransferContainerTest, RefusedClassIsNeverCreated) {
    CArray<const CRuntimeClass*, const CRuntimeClass*> accepted;
    accepted.Add(RUNTIME_CLASS(SText));
    accepted.Add(RUNTIME_CLASS(SDWord));
    const int madeBefore = SCountedObject::made;
    const Bytes cases[] = {
        Cat({kHeader7, Int(1), kNewCounted, Int(1)}),
        Cat({kHeader7, Int(3), kNewSDWord, Int(5), kNewSText, {0x01, 'x'}, kNewCounted, Int(1)}),
    };
    for (const Bytes& stream : cases) {
        STransferContainer c;
        c.SetAcceptedClasses(accepted);
        EXPECT_EQ(LoadCause(c, stream), CArchiveException::badClass);
    }
    EXPECT_EQ(SCountedObject::made, madeBefore);
    EXPECT_EQ(SCountedObject::live, 0);
    // An accepted class named by the index of its earlier record is read.
    STransferContainer c;
    c.SetAcceptedClasses(accepted);
    Load(c, Cat({kHeader7, Int(2), kNewSDWord, Int(5), {0x01, 0x80}, Int(6)}));
    ASSERT_EQ(c.GetSize(), 2);
    EXPECT_EQ(*static_cast<SDWord*>(c[1]), 6u);
    c.DeleteObjects();
}

TEST(TransferContainerTest, CopiesSharePointersAndTag) {
    SDWord v(1);
    STransferContainer a(3);
    a.Add(&v);
    STransferContainer b(a);
    EXPECT_EQ(b.m_dwTag, 3u);
    EXPECT_EQ(b[0], &v);
    STransferContainer c;
    c = a;
    EXPECT_EQ(c[0], &v);
    EXPECT_TRUE(c == a);
}

TEST(SmallObjectsTest, DWordArithmeticIsUnsigned) {
    SDWord d(10);
    EXPECT_EQ(d /= -2, 0);  // 10 / 0xFFFFFFFE
    EXPECT_EQ(d, 0u);
    d = 5;
    EXPECT_EQ(d -= 6, -1);
    EXPECT_EQ(static_cast<DWORD>(d), 0xFFFFFFFFu);
    EXPECT_EQ(d += DWORD(2), 1u);
    EXPECT_EQ(d *= -1, -1);
    d = DWORD(7);
    EXPECT_EQ(d /= DWORD(2), 3u);
    EXPECT_THROW(d /= 0, CInvalidArgException);
    EXPECT_EQ(d, 3u);
    static_cast<DWORD&>(d) = 9;
    EXPECT_TRUE(d == 9u);
    EXPECT_TRUE(d != 8u);
    // Two objects compare by value.
    EXPECT_TRUE(SDWord(4) == SDWord(4));
    EXPECT_TRUE(SDWord(4) != SDWord(5));
}

TEST(SmallObjectsTest, TextConstructionAndComparison) {
    SText t(u"abcdef", 3);
    EXPECT_TRUE(t == CStringW(u"abc"));
    EXPECT_TRUE(t != CStringW(u"ABC"));
    t = "narrow";
    EXPECT_TRUE(t == CStringW(u"narrow"));
    t.Format(u"%d-%s", 12, u"x");
    EXPECT_EQ(static_cast<const CStringW&>(t), CStringW(u"12-x"));
    EXPECT_TRUE(SText(u"a") == SText(u"a"));
    EXPECT_TRUE(SText(u"a") != SText(u"b"));
}

}  // namespace
