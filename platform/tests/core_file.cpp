// Files on disk and in memory.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/afx.h"

namespace {

class FileTest : public testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/kiv-file-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
    }
    void TearDown() override { (void)std::system(("rm -rf '" + m_dir + "'").c_str()); }
    CStringW Path(const char* name) const { return CStringW::FromUtf8(m_dir + "/" + name); }
    std::string m_dir;
};

int FileCause(const std::function<void()>& f, LONG* osError = nullptr) {
    try {
        f();
    } catch (CFileException& e) {
        if (osError) *osError = e.m_lOsError;
        return e.m_cause;
    }
    return -1;
}

TEST_F(FileTest, WriteReadSeekAndLength) {
    CStringW path = Path("a.bin");
    {
        CFile f(path, CFile::modeCreate | CFile::modeReadWrite);
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        EXPECT_EQ(f.GetPosition(), 11u);
        EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
        char buf[16] = {};
        EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
        EXPECT_STREQ(buf, "world");
        f.SetLength(5);
        EXPECT_EQ(f.SeekToEnd(), 5u);
        EXPECT_EQ(f.GetFilePath(), path);
        EXPECT_EQ(f.GetFileName(), CStringW(u"a.bin"));
        EXPECT_EQ(f.GetFileTitle(), CStringW(u"a"));
    }
    {
        // No truncation: the content stays; backslashes separate folders too.
        CStringW winPath = path;
        winPath.Replace(u'/', u'\\');
        winPath = u"/" + winPath.Mid(1);
        CFile f(winPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
        EXPECT_EQ(f.GetLength(), 5u);
    }
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(path, st));
    EXPECT_EQ(st.m_size, 5u);
    EXPECT_EQ(st.m_attribute & CFile::readOnly, 0);
    EXPECT_NE(st.m_attribute & CFile::archive, 0);
    chmod((m_dir + "/a.bin").c_str(), 0444);
    ASSERT_TRUE(CFile::GetStatus(path, st));
    EXPECT_NE(st.m_attribute & CFile::readOnly, 0);
}

TEST_F(FileTest, ErrorsCarryCauseAndOsError) {
    LONG os = 0;
    EXPECT_EQ(FileCause([&] { CFile f(Path("missing"), CFile::modeRead); }, &os), CFileException::fileNotFound);
    EXPECT_EQ(os, ENOENT);
    EXPECT_EQ(FileCause([&] { CFile::Remove(Path("missing")); }), CFileException::fileNotFound);
    // A file whose folder is missing is a bad path, told as the missing folder.
    EXPECT_EQ(FileCause([&] { CFile f(Path("no/such/dir/x"), CFile::modeCreate | CFile::modeWrite); }, &os),
              CFileException::badPath);
    EXPECT_EQ(os, ENOENT);
    EXPECT_EQ(CFileException(CFileException::badPath, ENOENT).GetMessageText(), CStringW(u"フォルダーが見つかりません。"));
    CFileException e;
    CFile f;
    EXPECT_FALSE(f.Open(Path(""), CFile::modeRead, &e));
    EXPECT_NE(e.m_cause, CFileException::none);

    CFile a(Path("x"), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(FileCause([&] { a.Seek(-1, CFile::begin); }), CFileException::badSeek);
}

TEST_F(FileTest, ExclusiveShareRefusesASecondOpen) {
    CFile first(Path("locked"), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    CFileException e;
    CFile second;
    EXPECT_FALSE(second.Open(Path("locked"), CFile::modeRead | CFile::shareDenyWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    first.Close();
    EXPECT_TRUE(second.Open(Path("locked"), CFile::modeRead | CFile::shareDenyWrite, &e));

    // A reader that denies writing stops writers but not other readers.
    CFile writer, reader;
    EXPECT_FALSE(writer.Open(Path("locked"), CFile::modeWrite | CFile::shareDenyNone, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    EXPECT_TRUE(reader.Open(Path("locked"), CFile::modeRead | CFile::shareDenyNone, &e));
    second.Close();
    EXPECT_TRUE(writer.Open(Path("locked"), CFile::modeWrite | CFile::shareDenyNone, &e));
}

TEST_F(FileTest, RenameAndRemove) {
    { CFile f(Path("one"), CFile::modeCreate | CFile::modeWrite); }
    CFile::Rename(Path("one"), Path("two"));
    CFileStatus st;
    EXPECT_FALSE(CFile::GetStatus(Path("one"), st));
    EXPECT_TRUE(CFile::GetStatus(Path("two"), st));
    CFile::Remove(Path("two"));
    EXPECT_FALSE(CFile::GetStatus(Path("two"), st));
}

TEST(MemFileTest, GrowsAndZeroFillsGaps) {
    CMemFile f;
    f.Write("ab", 2);
    f.Seek(4, CFile::begin);
    f.Write("c", 1);
    ASSERT_EQ(f.GetLength(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.GetData()), 5), std::string("ab\0\0c", 5));
    std::string big(100000, 'x');
    f.Write(big.data(), static_cast<UINT>(big.size()));
    EXPECT_EQ(f.GetLength(), 100005u);
    f.SeekToBegin();
    char buf[3];
    EXPECT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(f.GetPosition(), 2u);
    EXPECT_THROW(f.Seek(-3, CFile::current), CFileException);
    BYTE* p = f.Detach();
    EXPECT_EQ(f.GetLength(), 0u);
    std::free(p);
}

TEST(MemFileTest, AttachedBlockIsUsedWithoutCopying) {
    BYTE block[4] = {1, 2, 3, 4};
    CMemFile fixed(block, sizeof block);
    EXPECT_EQ(fixed.GetData(), block);
    EXPECT_EQ(fixed.GetLength(), 4u);
    fixed.Seek(1, CFile::begin);
    fixed.Write("\x09", 1);
    EXPECT_EQ(block[1], 9);  // written straight into the caller's block
    fixed.SeekToEnd();
    EXPECT_EQ(FileCause([&] { fixed.Write("z", 1); }), CFileException::diskFull);
    EXPECT_EQ(fixed.Detach(), block);

    // With a growth step the file starts empty in the block and moves out when it outgrows it.
    BYTE small[2] = {7, 7};
    CMemFile growing(small, sizeof small, 16);
    EXPECT_EQ(growing.GetLength(), 0u);
    growing.Write("abc", 3);
    EXPECT_NE(growing.GetData(), small);
    EXPECT_EQ(small[0], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(growing.GetData()), 3), "abc");
}

}  // namespace
