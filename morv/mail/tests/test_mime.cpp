#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "morv/mail/mailcontent.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/fuzz/replaytime.h"
#include "childrun.h"
#include "nestedmail.h"

namespace {

namespace fs = std::filesystem;

// Gives the tests the archive form that the mail message stores.
class Entity : public SMailContent {
public:
    using SMailContent::ReadData;
    using SMailContent::WriteData;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::string Utf8(const CStringW& w) { return w.ToUtf8(); }

class MimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kiv_mime_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        attachment = dir / "data.bin";
        for (int i = 0; i < 5000; ++i) payload += static_cast<char>((i * 31 + 7) & 0xFF);
        WriteAll(attachment, payload);
    }
    void TearDown() override { fs::remove_all(dir); }
    CStringW Path(const fs::path& p) const { return CStringW(p.u16string().c_str()); }

    // A multipart of a text part and a file part.
    void Build(SMailContent& root) {
        root.CreateMultipart(2);
        root.m_aContent[0]->CreateText(u"本文です\r\n二行目", u"plain", u"iso-2022-jp");
        ASSERT_TRUE(root.m_aContent[1]->CreateApplication(Path(attachment), false));
    }

    fs::path dir;
    fs::path attachment;
    std::string payload;
};

TEST_F(MimeTest, CreatedEntities) {
    SMailContent root;
    Build(root);
    EXPECT_EQ(root.m_nKind, SMailContent::kindMultipart);
    const CStringW boundary = root.GetParameter(u"boundary");
    EXPECT_EQ(boundary.GetLength(), 24);
    EXPECT_EQ(boundary.Left(8), CStringW(u"separate"));
    SMailContent again;
    again.CreateMultipart(0);
    if (std::time(nullptr) == std::time(nullptr)) {
        // Seeded by the second: two calls in one second agree (unless the second turned).
        const CStringW other = again.GetParameter(u"boundary");
        EXPECT_TRUE(other == boundary || other.Left(8) == CStringW(u"separate"));
    }
    EXPECT_EQ(root.m_aContent[0]->GetParameter(u"charset"), CStringW(u"iso-2022-jp"));
    EXPECT_EQ(root.m_aContent[1]->GetDisposition(u"filename"), CStringW(u"data.bin"));
    EXPECT_EQ(root.m_aContent[1]->GetParameter(u"NAME"), CStringW(u"data.bin"));
    EXPECT_EQ(root.m_aContent[1]->m_aDisposition[0], CStringW(u"attachment;"));
    EXPECT_EQ(root.m_aContent[1]->m_aDisposition[1], CStringW(u"filename=\"=?iso-2022-jp?B?ZGF0YS5iaW4=?=\""));

    SMailContent missing;
    EXPECT_FALSE(missing.CreateApplication(Path(dir / "nope.bin"), false));
    EXPECT_EQ(missing.m_nKind, SMailContent::kindEmpty);

    // A Japanese file name travels as an encoded word and decodes back.
    const fs::path jp = dir / u8"見積書.txt";
    WriteAll(jp, "x");
    SMailContent named;
    ASSERT_TRUE(named.CreateApplication(Path(jp), false));
    EXPECT_EQ(Utf8(named.GetDisposition(u"filename")), "見積書.txt");
}

TEST_F(MimeTest, GetContentWalksPreOrder) {
    SMailContent root;
    root.CreateMultipart(3);
    root.m_aContent[0]->CreateText(u"a", u"plain", u"iso-2022-jp");
    root.m_aContent[1]->CreateMultipart(2);
    root.m_aContent[1]->m_aContent[0]->CreateText(u"b", u"html", u"utf-8");
    root.m_aContent[1]->m_aContent[1]->CreateText(u"c", u"PLAIN", u"utf-8");
    root.m_aContent[2]->CreateText(u"d", u"plain", u"utf-8");

    EXPECT_EQ(root.GetContent(u"", u""), &root);
    SMailContent* first = root.GetContent(u"text", u"plain");
    EXPECT_EQ(first, root.m_aContent[0]);
    SMailContent* second = root.GetContent(u"TEXT", u"plain", first);
    EXPECT_EQ(second, root.m_aContent[1]->m_aContent[1]);
    EXPECT_EQ(root.GetContent(u"text", u"plain", second), root.m_aContent[2]);
    EXPECT_EQ(root.GetContent(u"text", u"plain", root.m_aContent[2]), nullptr);
    SMailContent stranger;
    EXPECT_EQ(root.GetContent(u"", u"", &stranger), nullptr);
}

TEST_F(MimeTest, ValidityAndSaving) {
    SMailContent root;
    Build(root);
    SMailContent* file = root.m_aContent[1];
    const fs::path copy = dir / "copy.bin";
    EXPECT_TRUE(file->SaveData(Path(copy), false));
    EXPECT_EQ(ReadAll(copy), payload);
    WriteAll(copy, "old");
    EXPECT_FALSE(file->SaveData(Path(copy), false));
    EXPECT_EQ(ReadAll(copy), "old");
    EXPECT_TRUE(file->SaveData(Path(copy), true));
    EXPECT_EQ(ReadAll(copy), payload);

    const fs::path text = dir / "text.txt";
    EXPECT_TRUE(root.m_aContent[0]->SaveData(Path(text), false));
    EXPECT_EQ(ReadAll(text), "\x96\x7b\x95\xb6\x82\xc5\x82\xb7\r\r\n\x93\xf1\x8d\x73\x96\xda");
    EXPECT_FALSE(root.m_aContent[0]->SaveData(CStringW(), true));

    SMailContent empty;
    EXPECT_FALSE(empty.IsDataValid());
    EXPECT_TRUE(empty.SaveData(Path(dir / "none"), true));
    EXPECT_TRUE(file->IsDataValid());
    fs::remove(attachment);
    EXPECT_FALSE(file->IsDataValid());
}

TEST_F(MimeTest, WriteMessageGivesHeaderBlocksPartsAndDelimiters) {
    // A small file so that the expected text can be written out.
    WriteAll(attachment, "abc");
    SMailContent root;
    Build(root);
    const CStringA b(root.GetParameter(u"boundary").ToUtf8().c_str());
    CStringA text;
    ASSERT_TRUE(root.WriteMessage(text));
    CStringA expected;
    expected.Format(
        "Content-Type: multipart/mixed; boundary=\"%s\"\r\n\r\n"
        "This is a multi-part message in MIME format.\r\n"
        "--%s\r\n"
        "Content-Type: text/plain; charset=\"iso-2022-jp\"\r\n"
        "Content-Transfer-Encoding: 7bit\r\n\r\n"
        "\x1b$BK\\J8$G$9\x1b(B\n\x1b$BFs9TL\\\x1b(B\r\n"
        "\r\n--%s\r\n"
        "Content-Type: application/octet-stream; name=\"=?iso-2022-jp?B?ZGF0YS5iaW4=?=\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "Content-Disposition: attachment; filename=\"=?iso-2022-jp?B?ZGF0YS5iaW4=?=\"\r\n\r\n"
        "YWJj\r\n"
        "\r\n--%s--\r\n",
        b.GetString(), b.GetString(), b.GetString(), b.GetString());
    EXPECT_STREQ(text, expected);

    // A body that already ends with a line break gets none added.
    SMailContent t;
    t.CreateText(u"line\r\n", u"plain", u"utf-8");
    CStringA one;
    t.WriteMessage(one);
    EXPECT_STREQ(one, "Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: 7bit\r\n\r\nline\r\n");
}

TEST_F(MimeTest, FileSizesAtTheBlockEdge) {
    for (size_t size : {size_t(0), size_t(4050), size_t(4051)}) {
        WriteAll(attachment, payload.substr(0, size));
        SMailContent part;
        ASSERT_TRUE(part.CreateApplication(Path(attachment), false));
        CStringA text;
        ASSERT_TRUE(part.WriteMessage(text)) << size;
        SMailContent back;
        ASSERT_TRUE(back.ReadMessage(text)) << size;
        EXPECT_EQ(back.m_nKind, SMailContent::kindData);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.m_aData.GetData()),
                              static_cast<size_t>(back.m_aData.GetSize())),
                  payload.substr(0, size));
    }
}

TEST_F(MimeTest, FileFormRoundTrip) {
    SMailContent root;
    Build(root);
    const fs::path mail = dir / "mail.eml";
    FILE* fp = std::fopen(mail.c_str(), "wb");
    ASSERT_TRUE(root.WriteFile(fp));
    std::fclose(fp);
    const std::string written = ReadAll(mail);
    EXPECT_EQ(written.find("This is a multi-part message in MIME format.\r\n--separate"), written.find("This is"));
    // The file form breaks Base64 every 75 bytes.
    EXPECT_NE(written.find("\r\n", written.find("base64\r\n") + 8), std::string::npos);

    fp = std::fopen(mail.c_str(), "rb");
    SMailContent back;
    ASSERT_TRUE(back.ReadFile(fp, nullptr, nullptr));
    std::fclose(fp);
    EXPECT_EQ(back.m_nKind, SMailContent::kindMultipart);
    EXPECT_EQ(back.m_strBody, CStringW(u"This is a multi-part message in MIME format.\r\n"));
    ASSERT_EQ(back.m_aContent.GetSize(), 2);
    EXPECT_EQ(back.m_aContent[0]->m_nKind, SMailContent::kindText);
    // The CR LF that closes a part before the next delimiter belongs to the part.
    EXPECT_EQ(Utf8(back.m_aContent[0]->m_strBody), "本文です\n二行目\n\n");
    SMailContent* file = back.m_aContent[1];
    EXPECT_EQ(file->m_nKind, SMailContent::kindFile);
    EXPECT_TRUE(file->m_bOwnFile);
    const fs::path temp(std::u16string(file->m_strBody.GetString()));
    EXPECT_NE(temp, attachment);
    EXPECT_EQ(ReadAll(temp), payload);
    EXPECT_EQ(file->GetDisposition(u"filename"), CStringW(u"data.bin"));
    back.m_aContent.RemoveAt(1);
    delete file;  // owned temporary file goes with it
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(MimeTest, ReadMessageCases) {
    SMailContent noEncoding;
    ASSERT_TRUE(noEncoding.ReadMessage("Content-Type: text/plain\r\n\r\nhello\r\n"));
    EXPECT_EQ(noEncoding.m_nKind, SMailContent::kindText);
    EXPECT_EQ(noEncoding.m_strBody, CStringW(u"hello\r\n"));

    SMailContent qp;
    ASSERT_TRUE(qp.ReadMessage("Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\na=3D\r\n"));
    EXPECT_EQ(qp.m_nKind, SMailContent::kindEmpty);
    EXPECT_TRUE(qp.m_strBody.IsEmpty());

    SMailContent direct;
    ASSERT_TRUE(direct.ReadMessage(
        "Content-Type: multipart/mixed;\r\n boundary=\"XY\"\r\n\r\n--XY\r\nContent-Type: text/plain\r\n\r\none\r\n"
        "--XY\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\nYWJj\r\n--XY--\r\n"));
    EXPECT_TRUE(direct.m_strBody.IsEmpty());
    ASSERT_EQ(direct.m_aContent.GetSize(), 2);
    EXPECT_EQ(direct.m_aContent[0]->m_strBody, CStringW(u"one\r\n"));
    EXPECT_EQ(direct.m_aContent[1]->m_aData.GetSize(), 3);

    const char* bad[] = {"no line feed", "\r\nbody", "Content-Type: textplain\r\n\r\nx",
                         "Header without colon\r\n\r\nx", "Content-Type: multipart/mixed\r\n\r\nx"};
    for (const char* b : bad) {
        SMailContent e;
        EXPECT_FALSE(e.ReadMessage(b)) << b;
    }
    SMailContent cont;
    EXPECT_THROW(cont.ReadMessage(" continued\r\n\r\n"), CInvalidArgException);
}

TEST_F(MimeTest, ReadFileKeepsOtherEncodingsAndSplitsLongLines) {
    const fs::path mail = dir / "qp.eml";
    WriteAll(mail, "Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\na=3D\r\n");
    FILE* fp = std::fopen(mail.c_str(), "rb");
    SMailContent qp;
    ASSERT_TRUE(qp.ReadFile(fp, nullptr, nullptr));
    std::fclose(fp);
    EXPECT_EQ(qp.m_strBody, CStringW(u"a=3D\r\n"));

    WriteAll(mail, "X-Long: " + std::string(5000, 'a') + "\r\n\r\n");
    fp = std::fopen(mail.c_str(), "rb");
    SMailContent longLine;
    EXPECT_FALSE(longLine.ReadFile(fp, nullptr, nullptr));  // the second piece has no colon
    std::fclose(fp);
}

TEST_F(MimeTest, ArchiveGoldenBytesOfATextPart) {
    Entity e;
    e.CreateText(u"Hi", u"plain", u"ab");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        e.WriteData(ar, 12);
    }
    std::vector<unsigned char> golden;
    auto wide = [&](const char* s) {
        golden.insert(golden.end(), {0xFF, 0xFE, 0xFF, static_cast<unsigned char>(std::strlen(s))});
        for (const char* p = s; *p; ++p) golden.insert(golden.end(), {static_cast<unsigned char>(*p), 0});
    };
    wide("text");
    wide("plain");
    golden.insert(golden.end(), {1, 0});
    wide("charset=\"ab\"");
    wide("7bit");
    wide("");
    golden.insert(golden.end(), {0, 0, 2, 0, 0, 0});
    wide("Hi");
    golden.insert(golden.end(), {0, 0});
    ASSERT_EQ(file.GetLength(), golden.size());
    file.SeekToBegin();
    std::vector<unsigned char> got(golden.size());
    file.Read(got.data(), static_cast<UINT>(got.size()));
    EXPECT_EQ(got, golden);

    // Version 11 counts are 32-bit integers.
    CMemFile old;
    {
        CArchive ar(&old, CArchive::store);
        e.WriteData(ar, 11);
    }
    EXPECT_EQ(old.GetLength(), golden.size() + 6);
    old.SeekToBegin();
    CArchive in(&old, CArchive::load);
    Entity back;
    back.ReadData(in, 11);
    EXPECT_EQ(back.m_strBody, CStringW(u"Hi"));
    EXPECT_EQ(back.GetParameter(u"charset"), CStringW(u"ab"));
}

TEST_F(MimeTest, ArchiveRoundTripOfATree) {
    Entity root;
    Build(root);
    auto* data = new SMailContent;
    data->m_strType = u"image";
    data->m_strSubtype = u"png";
    data->m_nKind = SMailContent::kindData;
    data->m_aData.Add(1);
    data->m_aData.Add(2);
    root.m_aContent.Add(data);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        root.WriteData(ar, 12);
    }
    file.SeekToBegin();
    Entity back;
    {
        CArchive ar(&file, CArchive::load);
        back.ReadData(ar, 12);
    }
    ASSERT_EQ(back.m_aContent.GetSize(), 3);
    EXPECT_EQ(back.GetParameter(u"boundary"), root.GetParameter(u"boundary"));
    EXPECT_EQ(back.m_aContent[0]->m_strBody, root.m_aContent[0]->m_strBody);
    SMailContent* f = back.m_aContent[1];
    EXPECT_EQ(f->m_nKind, SMailContent::kindFile);
    EXPECT_TRUE(f->m_bOwnFile);
    EXPECT_EQ(ReadAll(fs::path(std::u16string(f->m_strBody.GetString()))), payload);
    EXPECT_EQ(back.m_aContent[2]->m_aData.GetSize(), 2);

    // Every cut of the stored bytes raises the archive's exception.
    const ULONGLONG total = file.GetLength();
    std::vector<unsigned char> all(static_cast<size_t>(total));
    file.SeekToBegin();
    file.Read(all.data(), static_cast<UINT>(total));
    for (size_t cut : {size_t(3), size_t(40), all.size() / 2, all.size() - 1}) {
        CMemFile part;
        part.Write(all.data(), static_cast<UINT>(cut));
        part.SeekToBegin();
        CArchive ar(&part, CArchive::load);
        Entity e;
        EXPECT_THROW(e.ReadData(ar, 12), CArchiveException) << cut;
    }
}

// ---- hostile structure ----------------------------------------------------------------

std::string Nested(int depth) { return NestedMultiparts(depth); }

// One multipart of `count` short text parts and no closing delimiter.
std::string Wide(int count) {
    std::string s = "Content-Type: multipart/mixed; boundary=\"w\"\r\n\r\n";
    for (int i = 0; i < count; ++i) s += "--w\r\nContent-Type: text/plain\r\n\r\npart " + std::to_string(i) + "\r\n";
    return s;
}

// Both text readers: from memory and from a stream.
bool ReadText(SMailContent& e, const std::string& text, bool fromStream) {
    if (!fromStream) return e.ReadMessage(CStringA(text.data(), static_cast<int>(text.size())));
    FILE* fp = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (fp == nullptr) return false;
    const bool ok = e.ReadFile(fp, nullptr, nullptr);
    std::fclose(fp);
    return ok;
}

// The bytes an opaque part holds, from memory or from its file.
std::string HeldBytes(const SMailContent& e) {
    if (e.m_nKind == SMailContent::kindData)
        return std::string(reinterpret_cast<const char*>(e.m_aData.GetData()), static_cast<size_t>(e.m_aData.GetSize()));
    if (e.m_nKind == SMailContent::kindFile) return ReadAll(fs::path(std::u16string(e.m_strBody.GetString())));
    return "(kind " + std::to_string(e.m_nKind) + ")";
}

TEST(MimeNesting, DeepMultipartsStopAtTheLimitAndKeepTheRestWhole) {
    const int limit = SMailContent::kMaxNesting;
    const std::string text = Nested(5000);
    // What the entity at the limit holds: its body, from its first delimiter
    // up to the closing delimiter of the multipart around it.
    const std::string first = "--b" + std::to_string(limit) + "z\r\n";
    const std::string last = "--b" + std::to_string(limit - 1) + "z--\r\n";
    const std::string rest = text.substr(text.find(first), text.find(last) - text.find(first));
    for (bool fromStream : {false, true}) {
        // Thousands of levels once overflowed the stack of the stream reader.
        const ::testing::AssertionResult survived = ChildPasses(
            [&] {
                SMailContent e;
                return ReadText(e, text, fromStream);
            });
        EXPECT_TRUE(survived) << fromStream;
        if (!survived) continue;
        SMailContent root;
        ASSERT_TRUE(ReadText(root, text, fromStream)) << fromStream;
        const SMailContent* e = &root;
        for (int depth = 0; depth < limit; ++depth) {
            ASSERT_EQ(e->m_aContent.GetSize(), 1) << depth << " " << fromStream;
            e = e->m_aContent[0];
        }
        EXPECT_EQ(e->m_strType, CStringW(u"multipart"));
        EXPECT_EQ(e->m_aContent.GetSize(), 0);
        const std::string held = HeldBytes(*e);
        EXPECT_EQ(held.size(), rest.size()) << fromStream;
        EXPECT_TRUE(held == rest) << fromStream;
    }

    // A message exactly as deep as the limit is read as parts all the way down.
    for (bool fromStream : {false, true}) {
        SMailContent root;
        ASSERT_TRUE(ReadText(root, Nested(limit), fromStream));
        const SMailContent* e = &root;
        while (e->m_aContent.GetSize() == 1) e = e->m_aContent[0];
        EXPECT_EQ(e->m_strType, CStringW(u"text"));
        EXPECT_EQ(e->GetText().Left(9), CStringW(u"innermost"));
    }
}

// About 2 MiB each against a 64th of the message read 64 times: 0.5 to 2.7
// when reading is linear (up to 9 while other tests run beside it), 64 when
// it grows with the square. In a child,
// so that such a reader fails instead of holding the run: deep nesting took
// minutes in memory and overflowed the stack from a stream, and many parts
// without a closing delimiter took minutes too.
TEST(MimeNesting, LargeMessagesReadInLinearTime) {
    struct Case {
        const char* name;
        std::string text, small;
        INT_PTR rootParts;
    };
    const Case cases[] = {{"nested", Nested(40000), Nested(625), 1}, {"wide", Wide(60000), Wide(938), 60000}};
    for (const Case& c : cases) {
        ASSERT_GT(c.text.size(), 2u << 20) << c.name;
        for (bool fromStream : {false, true}) {
            EXPECT_TRUE(ChildPasses(
                [&] {
                    SMailContent e;
                    if (!ReadText(e, c.text, fromStream) || e.m_aContent.GetSize() != c.rootParts) return false;
                    if (!replaytime::kPlainBuild) return true;  // times of a sanitized build vary too much
                    const replaytime::Ratio r = replaytime::Measure(
                        [&] {
                            SMailContent big;
                            ReadText(big, c.text, fromStream);
                        },
                        [&] {
                            for (int k = 0; k < 64; ++k) {
                                SMailContent part;
                                ReadText(part, c.small, fromStream);
                            }
                        },
                        4, 3);
                    std::cout << c.name << (fromStream ? " from a stream: " : " in memory: ") << r << std::endl;
                    return r.ratio < 24;
                }))
                << c.name << " " << fromStream;
        }
    }
}

// Stored bytes of a chain of `depth` entities below an empty root, written
// level by level without recursion.
std::vector<unsigned char> StoredChain(int depth) {
    auto store = [](Entity& e) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            e.WriteData(ar, 12);
        }
        std::vector<unsigned char> bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    };
    Entity leaf, parent;
    parent.m_aContent.Add(new SMailContent);
    const std::vector<unsigned char> one = store(leaf), two = store(parent);
    // `two` is the fields of an entity, the count 1, and then `one`.
    const long level = static_cast<long>(two.size() - one.size());
    std::vector<unsigned char> out;
    for (int i = 0; i < depth; ++i) out.insert(out.end(), two.begin(), two.begin() + level);
    out.insert(out.end(), one.begin(), one.end());
    return out;
}

TEST(MimeNesting, StoredTreesDeeperThanTheLimitAreRefused) {
    const int limit = SMailContent::kMaxNesting;
    auto load = [](const std::vector<unsigned char>& bytes, Entity& e) {
        CMemFile file;
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        e.ReadData(ar, 12);
    };
    {
        Entity e;
        load(StoredChain(limit), e);
        int depth = 0;
        for (const SMailContent* c = &e; c->m_aContent.GetSize() == 1; c = c->m_aContent[0]) ++depth;
        EXPECT_EQ(depth, limit);
    }
    const std::vector<unsigned char> deep = StoredChain(5000);
    // Thousands of levels once overflowed the stack.
    const ::testing::AssertionResult survived = ChildPasses(
        [&] {
            try {
                Entity e;
                load(deep, e);
            } catch (const CArchiveException&) {
                return true;
            }
            return false;
        });
    ASSERT_TRUE(survived);
    for (int depth : {limit + 1, 5000}) {
        Entity e;
        EXPECT_THROW(load(StoredChain(depth), e), CArchiveException) << depth;
    }
}

}  // namespace
