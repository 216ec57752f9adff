// CStdioFile: the text mode's line ends and end mark, binary mode, buffered
// writing and the line helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/core/stdiofile.h"

namespace {

class StdioFileTest : public testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/kiv-stdio-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
    }
    void TearDown() override { (void)std::system(("rm -rf '" + m_dir + "'").c_str()); }
    CStringW Path() const { return CStringW::FromUtf8(m_dir + "/f.txt"); }
    void Put(const std::string& bytes) const { std::ofstream(m_dir + "/f.txt", std::ios::binary) << bytes; }
    std::string Get() const {
        std::ifstream in(m_dir + "/f.txt", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Everything Read gives, in chunks of `chunk` bytes.
    std::string ReadAll(UINT flags, UINT chunk) {
        CStdioFile f;
        EXPECT_TRUE(f.Open(Path(), CFile::modeRead | flags));
        std::string out;
        std::string buf(chunk, '\0');
        for (UINT n; (n = f.Read(buf.data(), chunk)) > 0;) out.append(buf.data(), n);
        return out;
    }
    std::string m_dir;
};

TEST_F(StdioFileTest, TextModeWritesCrLfAndBinaryModeWritesBytes) {
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(Path(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        f.Write("a\nb\r\n", 5);
        f.WriteString(u"壁\n");
        EXPECT_EQ(f.GetPosition(), 11u);  // buffered bytes count
        f.Close();
    }
    EXPECT_EQ(Get(), "a\r\nb\r\r\n\x95\xC7\r\n");
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(Path(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        f.Write("a\nb", 3);
    }  // the destructor passes the buffer on
    EXPECT_EQ(Get(), "a\nb");
}

TEST_F(StdioFileTest, TextModeReadsCrLfAsLfAcrossChunksAndStopsAtTheEndMark) {
    Put("ab\r\ncd\r\re\r\nf\x1Aignored");
    for (UINT chunk : {1u, 2u, 3u, 4u, 64u}) EXPECT_EQ(ReadAll(CFile::typeText, chunk), "ab\ncd\r\re\nf") << chunk;
    EXPECT_EQ(ReadAll(CFile::typeBinary, 3), "ab\r\ncd\r\re\r\nf\x1Aignored");
}

TEST_F(StdioFileTest, ReadStringGivesLinesWithoutTheirEnds) {
    Put("one\r\n\x95\xC7\r\nlast");
    for (UINT flags : {UINT{CFile::typeText}, UINT{CFile::typeBinary}}) {
        CStdioFile f;
        ASSERT_TRUE(f.Open(Path(), CFile::modeRead | flags));
        CStringW line;
        ASSERT_TRUE(f.ReadString(line));
        EXPECT_EQ(line.ToUtf8(), "one");
        ASSERT_TRUE(f.ReadString(line));
        EXPECT_EQ(line.ToUtf8(), "壁");
        ASSERT_TRUE(f.ReadString(line));
        EXPECT_EQ(line.ToUtf8(), "last");
        EXPECT_FALSE(f.ReadString(line));
    }
}

}  // namespace
