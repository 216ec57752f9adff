// Archives over memory files work in the file's own storage: the bytes, the
// file's length and position, and the errors must be those of an archive
// that goes through its own buffer (as it does over a disk file).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/afx.h"
#include "platform/tests/core_archive_support.h"

namespace {

using namespace kivtest;

// A mix of every width and short and long strings, enough to outgrow the
// archive buffer and the memory file's first blocks several times.
void WriteMix(CArchive& ar) {
    for (int i = 0; i < 40000; ++i) {
        ar << static_cast<BYTE>(i) << static_cast<WORD>(i * 3) << i << static_cast<double>(i) * 0.5;
        if (i % 97 == 0) ar << CStringA('x', i % 300) << CStringW(u"柱") << CStringA("end");
        if (i % 1000 == 0) ar.WriteCount(static_cast<DWORD_PTR>(i) * 70);
    }
}

void ReadMix(CArchive& ar) {
    for (int i = 0; i < 40000; ++i) {
        BYTE b;
        WORD w;
        int n;
        double d;
        ar >> b >> w >> n >> d;
        ASSERT_EQ(b, static_cast<BYTE>(i));
        ASSERT_EQ(w, static_cast<WORD>(i * 3));
        ASSERT_EQ(n, i);
        ASSERT_EQ(d, static_cast<double>(i) * 0.5);
        if (i % 97 == 0) {
            CStringA a, e;
            CStringW u;
            ar >> a >> u >> e;
            ASSERT_EQ(a, CStringA('x', i % 300));
            ASSERT_EQ(u, CStringW(u"柱"));
            ASSERT_EQ(e, CStringA("end"));
        }
        if (i % 1000 == 0) ASSERT_EQ(ar.ReadCount(), static_cast<DWORD_PTR>(i) * 70);
    }
}

Bytes DiskImage(void (*write)(CArchive&)) {
    char dir[] = "/tmp/kiv-archive-XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    const CStringW path = CStringW::FromUtf8(std::string(dir) + "/mix.bin");
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        write(ar);
        ar.Close();
    }
    Bytes bytes;
    {
        CFile f(path, CFile::modeRead);
        bytes.resize(static_cast<size_t>(f.GetLength()));
        f.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    CFile::Remove(path);
    rmdir(dir);
    return bytes;
}

TEST(ArchiveInMemory, SameBytesAsThroughADiskFileAndReadsBack) {
    const Bytes disk = DiskImage(WriteMix);
    EXPECT_EQ(Store(WriteMix), disk);

    // Memory files with small growth steps and with a caller's block.
    CMemFile small(16);
    {
        CArchive ar(&small, CArchive::store);
        WriteMix(ar);
    }
    ASSERT_EQ(small.GetLength(), disk.size());
    EXPECT_EQ(Bytes(small.GetData(), small.GetData() + small.GetLength()), disk);

    Bytes block(100);
    CMemFile attached(block.data(), static_cast<UINT>(block.size()), 64);
    {
        CArchive ar(&attached, CArchive::store);
        WriteMix(ar);
    }
    EXPECT_EQ(Bytes(attached.GetData(), attached.GetData() + attached.GetLength()), disk);

    Loader l(disk);
    ReadMix(l.ar);
    EXPECT_FALSE(l.ar.HasMoreData());
}

TEST(ArchiveInMemory, FilePositionAndLengthFollowWhatWasUsed) {
    // Storing after a seek past the end: the gap reads as zeros.
    CMemFile f;
    f.Write("abc", 3);
    f.Seek(6, CFile::begin);
    {
        CArchive ar(&f, CArchive::store);
        ar << static_cast<WORD>(0x0201);
        ar.Flush();
        EXPECT_EQ(f.GetLength(), 8u);
        EXPECT_EQ(f.GetPosition(), 8u);
        ar << static_cast<BYTE>(3);
    }
    EXPECT_EQ(Bytes(f.GetData(), f.GetData() + f.GetLength()), (Bytes{'a', 'b', 'c', 0, 0, 0, 1, 2, 3}));

    // An archive that writes nothing leaves the file as it was; one that is
    // aborted keeps nothing of what it held.
    f.Seek(20, CFile::begin);
    { CArchive ar(&f, CArchive::store); }
    EXPECT_EQ(f.GetLength(), 9u);
    f.SeekToEnd();
    {
        CArchive ar(&f, CArchive::store);
        ar << 1234;
        ar.Abort();
    }
    EXPECT_EQ(f.GetLength(), 9u);

    // Loading: after Close the file stands just behind the bytes read, so a
    // second archive goes on from there.
    Bytes data{1, 2, 3, 4, 5, 6, 7};
    CMemFile in(data.data(), static_cast<UINT>(data.size()));
    in.Seek(1, CFile::begin);
    {
        CArchive ar(&in, CArchive::load);
        WORD w;
        ar >> w;
        EXPECT_EQ(w, 0x0302);
        EXPECT_EQ(ar.GetBytesLeft(), 4u);
        ar.Close();
    }
    EXPECT_EQ(in.GetPosition(), 3u);
    CArchive again(&in, CArchive::load);
    DWORD d;
    again >> d;
    EXPECT_EQ(d, 0x07060504u);
    EXPECT_EQ(CauseOf([&] { again >> d; }), CArchiveException::endOfFile);
}

// A block that cannot grow is refused as soon as a value no longer fits
// (a buffering archive would only learn it when flushing).
TEST(ArchiveInMemory, FixedBlockRefusesToGrow) {
    Bytes block(10);
    CMemFile f(block.data(), static_cast<UINT>(block.size()), 0);
    CArchive ar(&f, CArchive::store);
    ar << 1 << 2;  // eight bytes fit
    try {
        ar << 3;
        ADD_FAILURE() << "wrote past a block that cannot grow";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
    ar.Close();
    EXPECT_EQ(f.GetLength(), 10u);  // the block is the file's content
    EXPECT_EQ(f.GetPosition(), 8u);
    EXPECT_EQ(block[4], 2);
}

TEST(ArchiveInMemory, ShortStringsReuseTheTargetAndLongOnesStillCheckTheirLength) {
    // A string read over a longer one takes the new text only.
    Loader l(Concat({Bytes{5}, Text("hello"), Bytes{2}, Text("hi"), Bytes{0}, Bytes{3}, Text("ab")}));
    CStringA s;
    l.ar >> s;
    EXPECT_EQ(s, CStringA("hello"));
    l.ar >> s;
    EXPECT_EQ(s, CStringA("hi"));
    EXPECT_EQ(s.GetLength(), 2);
    l.ar >> s;
    EXPECT_TRUE(s.IsEmpty());
    // A length beyond the data: refused, and the string holds no stray bytes.
    EXPECT_EQ(CauseOf([&] { l.ar >> s; }), CArchiveException::endOfFile);
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
