#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "drawkit/plan/archive.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/tests/plan_bytes.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

Bytes Write(SDrawkit* doc, int format, bool* result = nullptr) {
    CMemFile file;
    {
        SPlanArchive ar(&file, CArchive::store, format);
        const bool ok = ar.WriteData(doc);
        if (result) *result = ok;
        ar.Close();
    }
    Bytes out(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!out.empty()) file.Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

std::unique_ptr<SDrawkit> Read(const Bytes& bytes, bool* result = nullptr, int* format = nullptr) {
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    SPlanArchive ar(&file, CArchive::load, 5);
    SDrawkit* doc = reinterpret_cast<SDrawkit*>(1);
    try {
        const bool ok = ar.ReadData(doc);
        if (result) *result = ok;
    } catch (...) {
        EXPECT_EQ(doc, nullptr);
        throw;
    }
    if (format) *format = ar.GetFileVersion();
    return std::unique_ptr<SDrawkit>(doc);
}

TEST(PlanArchive, ObjectFormatHeaderAndDocument) {
    SDrawkit doc(0x33, CString(u"図1"));
    doc.Add(new SPlanLayer(CString(u"A"), 0x7fffffff, SPlanColor::Red));
    const Bytes bytes = Write(&doc, SPlanArchive::kObjectFormat);
    const Bytes header = Rec().u8(0xFF).u16(0xFFFE).u8(7).raw(u"KivPlan", 14).bytes;
    ASSERT_GT(bytes.size(), header.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(header.size())), header);
    // The document follows as an archive object, stored as type 1.
    const Bytes next = Rec().newClass("SDrawkit").bytes;
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(header.size()),
                    bytes.begin() + static_cast<long>(header.size() + next.size())),
              next);
    EXPECT_EQ(doc.GetType(), 0);  // restored after writing

    bool ok = false;
    int format = -1;
    auto back = Read(bytes, &ok, &format);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(back);
    EXPECT_EQ(format, SPlanArchive::kObjectFormat);
    EXPECT_EQ(back->GetType(), 1);
    EXPECT_EQ(back->GetLayoutID(), 0x7fffffffu);
    EXPECT_EQ(back->GetPlanID(), 0x7fffffffu);
    EXPECT_EQ(back->GetLayer(CString(u"A"))->GetColor(), SPlanColor(SPlanColor::Red));
}

TEST(PlanArchive, TypeOneDocumentTakesTheFileName) {
    const std::string path = std::string(::testing::TempDir()) + "plan-transfer.kvp";
    SDrawkit doc(1, CString(u"name"));
    {
        CFile file(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite);
        SPlanArchive ar(&file, CArchive::store, SPlanArchive::kObjectFormat);
        ASSERT_TRUE(ar.WriteData(&doc));
        ar.Close();
    }
    CFile file(CString::FromUtf8(path), CFile::modeRead);
    SPlanArchive ar(&file, CArchive::load);
    SDrawkit* back = nullptr;
    ASSERT_TRUE(ar.ReadData(back));
    std::unique_ptr<SDrawkit> owned(back);
    EXPECT_EQ(back->GetName(), CString(u"plan-transfer.kvp"));
    std::remove(path.c_str());
}

TEST(PlanArchive, CompactFormatCarriesTheBaseRecordOnly) {
    SDrawkit doc(0x33, CString(u"x"));
    doc.SetColor(SPlanColor::Green);
    doc.SetLineType(4);
    doc.Add(new SPlanLayer(CString(u"A"), 0x7fffffff, SPlanColor::Red));
    const Bytes bytes = Write(&doc, SPlanArchive::kCompactFormat);
    EXPECT_EQ(bytes, Rec().u8(0xFF).u16(0xFFFE).u8(6).raw(u"KVC300", 12).base(0x7fffffff, 4, 3).bytes);
    int format = -1;
    auto back = Read(bytes, nullptr, &format);
    ASSERT_TRUE(back);
    EXPECT_EQ(format, SPlanArchive::kCompactFormat);
    EXPECT_EQ(back->GetColor(), SPlanColor(SPlanColor::Green));
    EXPECT_EQ(back->GetLineTypeID(), 4u);
    EXPECT_EQ(back->GetSize(), 0);
    EXPECT_EQ(back->GetType(), 1);
    EXPECT_DOUBLE_EQ(back->GetScale(), 0.02);
}

TEST(PlanArchive, RefusalsAndDamage) {
    SDrawkit doc;
    bool ok = true;
    EXPECT_TRUE(Write(&doc, 2, &ok).empty());
    EXPECT_FALSE(ok);

    auto none = Read(Rec().wstr("Other").bytes, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(none, nullptr);

    const Bytes good = Write(&doc, SPlanArchive::kObjectFormat);
    for (size_t cut = 0; cut < good.size(); cut += 5)
        EXPECT_THROW(Read(Bytes(good.begin(), good.begin() + static_cast<long>(cut))), CArchiveException) << cut;
    // Another class behind the header is refused.
    const Bytes layer = Rec().wstr("KivPlan").newClass("SPlanLayer").base(1, 1, 7).i32(11).u16(0).i32(12).str("a")
                            .f64(0).i32(0).i32(7).bytes;
    EXPECT_THROW(Read(layer), CArchiveException);
}

TEST(PlanArchive, TypedOperators) {
    CMemFile file;
    {
        SPlanArchive ar(&file, CArchive::store);
        EXPECT_EQ(ar.GetFileMode(), CArchive::store);
        ar << BYTE(1) << char(-2) << WORD(0x1234) << short(-3) << LONG(-4) << DWORD(5) << 1.5f << 2.25
           << CString(u"壁");
        SPlanColor(SPlanColor::Cyan).Write(ar);
        ar.Close();
    }
    file.SeekToBegin();
    SPlanArchive ar(&file, CArchive::load);
    BYTE b = 0;
    char c = 0;
    WORD w = 0;
    short s = 0;
    LONG l = 0;
    DWORD d = 0;
    float f = 0;
    double g = 0;
    CString text;
    SPlanColor color;
    ar >> b >> c >> w >> s >> l >> d >> f >> g >> text;
    color.Read(ar);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, -2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(l, -4);
    EXPECT_EQ(d, 5u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(g, 2.25);
    EXPECT_EQ(text, CString(u"壁"));
    EXPECT_EQ(color, SPlanColor(SPlanColor::Cyan));
    EXPECT_EQ(file.GetLength(), 1u + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 6 + 1);
}

}  // namespace
