#include <gtest/gtest.h>

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "jobbook/estimation/noteclipboard.h"
#include "jobbook/estimation/specialmention.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "platform/db/globalmem.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdi.h"

using estimationtest::Bytes;
using estimationtest::Load;
using estimationtest::Store;

namespace {

// A note of a fixed natural size.
class SizedNote : public SSpecialMention {
public:
    explicit SizedNote(CSize size) : m_size(size) {}
    CSize GetDefaultSize() const override { return m_size; }

private:
    CSize m_size;
};

// A stored class that is no note.
class NotANote : public CObject {
    DECLARE_SERIAL(NotANote)
};
IMPLEMENT_SERIAL(NotANote, CObject, 10)

QImage Picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 7) & 0xff, (y * 13) & 0xff, (x + y) & 0x3f));
    return image;
}

bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff)) return false;
    return true;
}

std::vector<BYTE> Ascii(const char* s) { return std::vector<BYTE>(s, s + std::strlen(s)); }

Bytes& Rect(Bytes& b, int l, int t, int r, int bo) { return b.i32(l).i32(t).i32(r).i32(bo); }

std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("kiv-notes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::u16string U16(const std::filesystem::path& p) { return p.u16string(); }

// A clipboard holding what the test puts in it.
class FakeClipboard : public SNoteClipboard {
public:
    ~FakeClipboard() override {
        if (text) GlobalFree(text);
        if (bitmap) DeleteObject(bitmap);
    }
    bool Open(HWND) override { return opens && (open = true); }
    bool IsFormatAvailable(UINT f) override { return (f == CF_UNICODETEXT && text) || (f == CF_BITMAP && bitmap); }
    HANDLE GetData(UINT f) override {
        return f == CF_UNICODETEXT ? static_cast<HANDLE>(text) : f == CF_BITMAP ? static_cast<HANDLE>(bitmap) : nullptr;
    }
    void Close() override { open = false; }

    void SetText(const std::u16string& s) {
        text = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * 2);
        std::memcpy(GlobalLock(text), s.c_str(), (s.size() + 1) * 2);
        GlobalUnlock(text);
    }
    bool opens = true;
    bool open = false;
    HGLOBAL text = nullptr;
    HBITMAP bitmap = nullptr;
};

// Text is drawn and measured with the fonts of a (headless) application.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { platform::gfx::EnsureGuiApplication(); }
};
::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

struct ClipboardScope {
    explicit ClipboardScope(SNoteClipboard* c) : old(SNoteClipboard::SetCurrent(c)) {}
    ~ClipboardScope() { SNoteClipboard::SetCurrent(old); }
    SNoteClipboard* old;
};

}  // namespace

TEST(SpecialMention, AutomaticPositionCentresOrScalesToThePageWidth) {
    struct Case {
        CSize size;
        CRect expected;
    } cases[] = {
        {CSize(4000, 1000), CRect(4500, 0, 8500, 1000)},
        {CSize(26000, 5000), CRect(0, 0, 13000, 2500)},
        {CSize(13000, 700), CRect(0, 0, 13000, 700)},
        {CSize(4001, 10), CRect(4499, 0, 8500, 10)},  // both halves truncated
    };
    for (const Case& c : cases) {
        SizedNote note(c.size);
        EXPECT_TRUE(note.IsAutoPosition());
        EXPECT_EQ(CRect(note.GetPosition()), c.expected) << c.size.cx;
    }
    SizedNote placed(CSize(4000, 1000));
    ASSERT_TRUE(placed.SetPosition(CRect(1, 2, 3, 4)));
    EXPECT_FALSE(placed.IsAutoPosition());
    EXPECT_EQ(placed.GetPosition(), CRect(1, 2, 3, 4));
    placed.SetAutoPosition();
    EXPECT_EQ(placed.GetPosition(), CRect(4500, 0, 8500, 1000));
}

TEST(SpecialMention, SetPositionChecksTheRectangle) {
    struct Case {
        CRect r;
        bool accepted;
    } cases[] = {
        {CRect(0, 0, 13599, 10), true},  {CRect(0, 0, 13600, 10), false}, {CRect(5, 5, 5, 10), false},
        {CRect(5, 5, 10, 5), false},     {CRect(5, 5, 4, 10), false},     {CRect(-1, 0, 10, 10), false},
        {CRect(0, -1, 10, 10), false},   {CRect(100, 200, 300, 400), true},
    };
    for (const Case& c : cases) {
        SSpecialMention note(CRect(1, 1, 2, 2));
        EXPECT_EQ(note.SetPosition(c.r), c.accepted) << c.r.left << "," << c.r.top << "," << c.r.right;
        EXPECT_EQ(note.GetPosition(), c.accepted ? c.r : CRect(1, 1, 2, 2));
    }
}

TEST(SpecialMention, ImageNoteKeepsThePictureProportions) {
    SSpecialMentionImage note;
    note.SetImage(Picture(200, 100));
    EXPECT_EQ(note.GetDefaultSize(), CSize(2000, 1000));
    EXPECT_EQ(note.GetPosition(), CRect(5500, 0, 7500, 1000));

    ASSERT_TRUE(note.SetPosition(CRect(100, 200, 300, 300)));
    // Relatively too high, left and top kept: the width grows to the right.
    ASSERT_TRUE(note.SetPosition(CRect(100, 200, 1100, 1200)));
    EXPECT_EQ(note.GetPosition(), CRect(100, 200, 2100, 1200));
    ASSERT_TRUE(note.SetPosition(CRect(100, 200, 4100, 2200)));
    // Relatively too wide, bottom kept: the height follows upwards.
    ASSERT_TRUE(note.SetPosition(CRect(100, 1500, 3100, 2200)));
    EXPECT_EQ(note.GetPosition(), CRect(100, 700, 3100, 2200));
    // Neither top nor bottom kept: centred vertically.
    ASSERT_TRUE(note.SetPosition(CRect(200, 1000, 4200, 1200)));
    EXPECT_EQ(note.GetPosition(), CRect(200, 100, 4200, 2100));
    // Relatively too high, right kept: the left edge moves.
    ASSERT_TRUE(note.SetPosition(CRect(3000, 100, 4200, 1100)));
    EXPECT_EQ(note.GetPosition(), CRect(2200, 100, 4200, 1100));
    // Neither left nor right kept: centred horizontally; a negative left is refused.
    EXPECT_FALSE(note.SetPosition(CRect(10, 100, 20, 1100)));
    EXPECT_EQ(note.GetPosition(), CRect(2200, 100, 4200, 1100));
    // The adjusted rectangle still has to pass the page checks.
    SSpecialMentionImage wide;
    wide.SetImage(Picture(200, 100));
    EXPECT_FALSE(wide.SetPosition(CRect(0, 0, 100, 7000)));  // would need 14000 units of width

    SSpecialMentionImage empty;  // no pixels, no proportions: stored as given
    EXPECT_TRUE(empty.SetPosition(CRect(1, 2, 30, 40)));
    EXPECT_EQ(empty.GetPosition(), CRect(1, 2, 30, 40));
}

TEST(SpecialMention, ListBytesUseTheArchiveClassTags) {
    SSpecialMentions list;
    list.Add(new SSpecialMentionText(CRect(1, 2, 3, 4), u"A"));
    list.Add(new SSpecialMentionText(CRect(5, 6, 7, 8), u"柱"));
    list.Add(new SSpecialMention(CRect(0, 0, 9, 9)));
    Bytes golden;
    golden.u16(3);
    golden.u16(0xFFFF).u16(10).u16(19).raw("SSpecialMentionText", 19);  // class 1, note 2
    Rect(golden, 1, 2, 3, 4).str(Ascii("A"));
    golden.u16(0x8001);  // note 3
    Rect(golden, 5, 6, 7, 8).str({0x92, 0x8C});
    golden.u16(0xFFFF).u16(10).u16(15).raw("SSpecialMention", 15);
    Rect(golden, 0, 0, 9, 9);
    const std::vector<BYTE> stored = Store([&](CArchive& ar) { list.Serialize(ar, SSpecialMention::kVersion0); });
    EXPECT_EQ(stored, golden);

    SSpecialMentions back;
    back.Add(new SSpecialMention());  // notes held before reading go
    ASSERT_TRUE(Load(stored, [&](CArchive& ar) { back.Serialize(ar, SSpecialMention::kVersion0); }));
    ASSERT_EQ(back.GetSize(), 3);
    ASSERT_EQ(back[1]->GetRuntimeClass(), RUNTIME_CLASS(SSpecialMentionText));
    EXPECT_EQ(static_cast<const SSpecialMentionText*>(back[1])->GetText(), CStringW(u"柱"));
    EXPECT_EQ(back[1]->GetPosition(), CRect(5, 6, 7, 8));
    EXPECT_EQ(back[2]->GetRuntimeClass(), RUNTIME_CLASS(SSpecialMention));
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, SSpecialMention::kVersion0); }), golden);
}

TEST(SpecialMention, TagsContinueTheArchiveNumbering) {
    // Two lists in one archive: the second list refers to the class of the first.
    SSpecialMentions a, b;
    a.Add(new SSpecialMentionText(CRect(), u""));
    b.Add(new SSpecialMentionText(CRect(), u""));
    const std::vector<BYTE> stored = Store([&](CArchive& ar) {
        a.Serialize(ar, SSpecialMention::kVersion0);
        b.Serialize(ar, SSpecialMention::kVersion0);
    });
    Bytes tail;
    tail.u16(1).u16(0x8001);
    Rect(tail, 0, 0, 0, 0).u8(0);
    ASSERT_GE(stored.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), stored.end() - tail.size()));
    SSpecialMentions a2, b2;
    EXPECT_TRUE(Load(stored, [&](CArchive& ar) {
        a2.Serialize(ar, SSpecialMention::kVersion0);
        b2.Serialize(ar, SSpecialMention::kVersion0);
    }));
    EXPECT_EQ(b2.GetSize(), 1);
}

TEST(SpecialMention, TextAndPictureRoundTrip) {
    for (int kind = 0; kind <= 3; ++kind) {
        SSpecialMentions list;
        list.Add(new SSpecialMentionText(CRect(10, 20, 30, 40), u"基礎\tの注記"));
        auto* image = new SSpecialMentionImage(CRect(100, 100, 2100, 1100), nullptr);
        image->SetImage(Picture(20, 10));
        image->SetKind(kind);
        list.Add(image);
        const std::vector<BYTE> stored = Store([&](CArchive& ar) { list.Serialize(ar, SSpecialMention::kVersion0); });
        SSpecialMentions back;
        ASSERT_TRUE(Load(stored, [&](CArchive& ar) { back.Serialize(ar, SSpecialMention::kVersion0); })) << kind;
        ASSERT_EQ(back.GetSize(), 2);
        const auto* text = dynamic_cast<const SSpecialMentionText*>(back[0]);
        const auto* picture = dynamic_cast<const SSpecialMentionImage*>(back[1]);
        ASSERT_TRUE(text && picture);
        EXPECT_EQ(text->GetText(), CStringW(u"基礎\tの注記"));
        EXPECT_EQ(text->GetPosition(), CRect(10, 20, 30, 40));
        EXPECT_EQ(picture->GetPosition(), CRect(100, 100, 2100, 1100));
        EXPECT_EQ(picture->GetKind(), kind);
        EXPECT_EQ(picture->GetImage().size(), QSize(20, 10));
        if (kind != SSpecialMentionImage::kJpeg && kind != SSpecialMentionImage::kGif) {
            EXPECT_TRUE(SamePixels(picture->GetImage(), image->GetImage())) << kind;
        }
    }
}

TEST(SpecialMention, GifOfFewColoursKeepsThePixels) {
    QImage image(300, 200, QImage::Format_RGB32);  // large enough to fill the code table
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            image.setPixel(x, y, (x * 31 + y * 17 + (x * y) % 7) % 5 == 0 ? qRgb(255, 0, 0) : qRgb(0, (x ^ y) & 0x80, 255));
    const std::vector<BYTE> gif = SSpecialMentionImage::Encode(image, SSpecialMentionImage::kGif);
    ASSERT_GT(gif.size(), 13u);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    const QImage back = SSpecialMentionImage::Decode(gif.data(), gif.size());
    EXPECT_TRUE(SamePixels(back, image));
}

TEST(SpecialMention, DamagedListsRaiseTheArchiveError) {
    SSpecialMentions list;
    list.Add(new SSpecialMentionText(CRect(1, 2, 3, 4), u"text"));
    const std::vector<BYTE> good = Store([&](CArchive& ar) { list.Serialize(ar, SSpecialMention::kVersion0); });
    auto cause = [](std::vector<BYTE> bytes) {
        SSpecialMentions l;
        try {
            Load(bytes, [&](CArchive& ar) { l.Serialize(ar, SSpecialMention::kVersion0); });
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
        return -1;
    };
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(cause(std::vector<BYTE>(good.begin(), good.begin() + n)), CArchiveException::endOfFile) << n;

    std::vector<BYTE> schema = good;
    schema[4] = 11;  // the class stored with schema 11
    EXPECT_EQ(cause(schema), CArchiveException::badSchema);

    Bytes foreign;
    foreign.u16(1).u16(0xFFFF).u16(10).u16(8).raw("NotANote", 8);
    Rect(foreign, 0, 0, 0, 0);
    EXPECT_EQ(cause(foreign), CArchiveException::badClass);

    Bytes objectRef;
    objectRef.u16(1).u16(0x0001);
    Rect(objectRef, 0, 0, 0, 0);
    EXPECT_EQ(cause(objectRef), CArchiveException::badIndex);

    Bytes hugeCount;
    hugeCount.u16(0x4000);
    EXPECT_EQ(cause(hugeCount), CArchiveException::endOfFile);

    // A picture that does not decode.
    Bytes badPicture;
    badPicture.u16(1).u16(0xFFFF).u16(10).u16(20).raw("SSpecialMentionImage", 20);
    Rect(badPicture, 0, 0, 0, 0).i32(1).u16(4).raw("junk", 4);
    EXPECT_EQ(cause(badPicture), CArchiveException::genericException);
}

TEST(SpecialMention, PictureNoteWithoutPixelsStoresNoBytes) {
    SSpecialMentionImage note(CRect(1, 1, 2, 2), nullptr);
    Bytes golden;
    Rect(golden, 1, 1, 2, 2).i32(0).u16(0);
    EXPECT_EQ(Store([&](CArchive& ar) { note.Serialize(ar, SSpecialMention::kVersion0); }), golden);
    SSpecialMentionImage back;
    back.SetImage(Picture(2, 2));
    ASSERT_TRUE(Load(golden, [&](CArchive& ar) { back.Serialize(ar, SSpecialMention::kVersion0); }));
    EXPECT_FALSE(back.HasPicture());
}

TEST(SpecialMention, ImportFromFileByExtension) {
    const auto dir = TempDir();
    {
        std::ofstream(dir / "NOTE.TXT", std::ios::binary) << "first line\r\nsecond\r\n";
        std::ofstream(dir / "sjis.txt", std::ios::binary) << "\x92\x8C\n\x97\xC0";  // 柱 / 梁
        std::ofstream(dir / "note.doc", std::ios::binary) << "text";
        std::ofstream(dir / "broken.png", std::ios::binary) << "not a picture";
        Picture(30, 12).save(QString::fromStdU16String(U16(dir / "pic.PNG")), "PNG");
        Picture(30, 12).save(QString::fromStdU16String(U16(dir / "pic.jpeg")), "JPEG");
    }
    std::unique_ptr<SSpecialMention> text(SSpecialMention::ImportFromFile(U16(dir / "NOTE.TXT").c_str()));
    ASSERT_TRUE(text);
    ASSERT_EQ(text->GetRuntimeClass(), RUNTIME_CLASS(SSpecialMentionText));
    EXPECT_EQ(static_cast<SSpecialMentionText*>(text.get())->GetText(), CStringW(u"first linesecond"));
    std::unique_ptr<SSpecialMention> sjis(SSpecialMention::ImportFromFile(U16(dir / "sjis.txt").c_str()));
    ASSERT_TRUE(sjis);
    EXPECT_EQ(static_cast<SSpecialMentionText*>(sjis.get())->GetText(), CStringW(u"柱梁"));

    std::unique_ptr<SSpecialMention> png(SSpecialMention::ImportFromFile(U16(dir / "pic.PNG").c_str()));
    ASSERT_TRUE(png);
    auto* image = dynamic_cast<SSpecialMentionImage*>(png.get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetKind(), SSpecialMentionImage::kPng);
    EXPECT_TRUE(SamePixels(image->GetImage(), Picture(30, 12)));
    std::unique_ptr<SSpecialMention> jpeg(SSpecialMention::ImportFromFile(U16(dir / "pic.jpeg").c_str()));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(static_cast<SSpecialMentionImage*>(jpeg.get())->GetKind(), SSpecialMentionImage::kJpeg);

    EXPECT_EQ(SSpecialMention::ImportFromFile(U16(dir / "note.doc").c_str()), nullptr);
    EXPECT_EQ(SSpecialMention::ImportFromFile(U16(dir / "broken.png").c_str()), nullptr);
    EXPECT_EQ(SSpecialMention::ImportFromFile(U16(dir / "missing.txt").c_str()), nullptr);
    EXPECT_EQ(SSpecialMention::ImportFromFile(U16(dir / "txt").c_str()), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(SpecialMention, ImportFromClipboardPrefersText) {
    {
        FakeClipboard clip;
        clip.SetText(u"貼付");
        clip.bitmap = CreateBitmapFromImage(Picture(4, 3));
        ClipboardScope scope(&clip);
        std::unique_ptr<SSpecialMention> note(SSpecialMention::ImportFromClipboard(nullptr));
        ASSERT_TRUE(note);
        ASSERT_EQ(note->GetRuntimeClass(), RUNTIME_CLASS(SSpecialMentionText));
        EXPECT_EQ(static_cast<SSpecialMentionText*>(note.get())->GetText(), CStringW(u"貼付"));
        EXPECT_FALSE(clip.open);
    }
    {
        FakeClipboard clip;
        clip.bitmap = CreateBitmapFromImage(Picture(4, 3));
        ClipboardScope scope(&clip);
        std::unique_ptr<SSpecialMention> note(SSpecialMention::ImportFromClipboard(nullptr));
        auto* image = dynamic_cast<SSpecialMentionImage*>(note.get());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetKind(), SSpecialMentionImage::kPng);
        EXPECT_TRUE(SamePixels(image->GetImage(), Picture(4, 3)));
    }
    {
        FakeClipboard empty;
        ClipboardScope scope(&empty);
        EXPECT_EQ(SSpecialMention::ImportFromClipboard(nullptr), nullptr);
        empty.SetText(u"x");
        empty.opens = false;
        EXPECT_EQ(SSpecialMention::ImportFromClipboard(nullptr), nullptr);
    }
}

TEST(SpecialMention, SystemClipboard) {
    SNoteClipboard::SetCurrent(nullptr);
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard);
    clipboard->setImage(Picture(5, 4));
    std::unique_ptr<SSpecialMention> picture(SSpecialMention::ImportFromClipboard(nullptr));
    auto* image = dynamic_cast<SSpecialMentionImage*>(picture.get());
    ASSERT_TRUE(image);
    EXPECT_TRUE(SamePixels(image->GetImage(), Picture(5, 4)));
    clipboard->setText(QStringLiteral("貼り付け"));
    std::unique_ptr<SSpecialMention> text(SSpecialMention::ImportFromClipboard(nullptr));
    auto* note = dynamic_cast<SSpecialMentionText*>(text.get());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GetText(), CStringW(u"貼り付け"));
    clipboard->clear();
    EXPECT_EQ(SSpecialMention::ImportFromClipboard(nullptr), nullptr);
}

TEST(SpecialMention, ClipboardFormatsOfTheNotes) {
    SSpecialMentionText text;
    HGLOBAL narrow = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(narrow), "\x92\x8C" "ab", 4);  // no terminator: the block's end stops it
    GlobalUnlock(narrow);
    EXPECT_TRUE(text.CreateFromClipboard(narrow, CF_TEXT));
    EXPECT_EQ(text.GetText(), CStringW(u"柱ab"));
    EXPECT_FALSE(text.CreateFromClipboard(narrow, CF_BITMAP));
    GlobalFree(narrow);
    EXPECT_FALSE(text.CreateFromClipboard(narrow, CF_TEXT));  // a freed block cannot be locked

    // A device-independent bitmap: 40-byte header and bottom-up 24-bit rows.
    Bytes dib;
    dib.u32(40).i32(2).i32(1).u16(1).u16(24).u32(0).u32(8).i32(0).i32(0).u32(0).u32(0);
    dib.u8(0).u8(0).u8(255).u8(0).u8(255).u8(0).u8(0).u8(0);  // red, green, row padding
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(GlobalLock(block), dib.data(), dib.size());
    GlobalUnlock(block);
    SSpecialMentionImage image;
    ASSERT_TRUE(image.CreateFromClipboard(block, CF_DIB));
    EXPECT_EQ(image.GetKind(), SSpecialMentionImage::kPng);
    EXPECT_EQ(image.GetImage().pixel(0, 0) & 0xffffff, 0xff0000u);
    EXPECT_EQ(image.GetImage().pixel(1, 0) & 0xffffff, 0x00ff00u);
    EXPECT_FALSE(image.CreateFromClipboard(block, CF_TEXT));
    GlobalFree(block);
}

TEST(SpecialMention, ListOwnsCopiesAndMovesNotes) {
    SSpecialMentions list;
    auto* a = new SSpecialMentionText(CRect(1, 1, 2, 2), u"a");
    auto* b = new SSpecialMentionImage(CRect(3, 3, 4, 4), nullptr);
    b->SetImage(Picture(3, 2));
    b->SetKind(SSpecialMentionImage::kBmp);
    auto* c = new SSpecialMention(CRect(5, 5, 6, 6));
    list.Add(a);
    list.Add(b);
    list.Add(c);

    SSpecialMentions copy(list);
    ASSERT_EQ(copy.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy[i], list[i]);
        EXPECT_EQ(copy[i]->GetRuntimeClass(), list[i]->GetRuntimeClass());
        EXPECT_EQ(copy[i]->GetPosition(), list[i]->GetPosition());
    }
    EXPECT_TRUE(SamePixels(static_cast<const SSpecialMentionImage*>(copy[1])->GetImage(), Picture(3, 2)));
    copy = copy;
    EXPECT_EQ(copy.GetSize(), 3);
    SSpecialMentions assigned;
    assigned.Add(new SSpecialMention());
    assigned = list;
    EXPECT_EQ(assigned.GetSize(), 3);

    EXPECT_FALSE(list.MoveTo(2, 3, 1));
    EXPECT_EQ(list[2], c);
    EXPECT_TRUE(list.MoveTo(0, 3, 1));
    EXPECT_EQ(list[0], b);
    EXPECT_EQ(list[2], a);
    int index = -1;
    EXPECT_TRUE(list.FindPointer(index, a));
    EXPECT_EQ(index, 2);
    list.RemoveAt(0);
    EXPECT_EQ(list.GetSize(), 2);
    list.SetAt(0, new SSpecialMention());
    EXPECT_FALSE(list.FindPointer(index, c));
}

TEST(SpecialMention, CopyOfAPictureGoesThroughItsKind) {
    SSpecialMentionImage source(CRect(1, 2, 3, 4), nullptr);
    source.SetImage(Picture(8, 4));
    source.SetKind(SSpecialMentionImage::kPng);
    SSpecialMentionImage copy;
    copy.Copy(&source);
    EXPECT_EQ(copy.GetPosition(), CRect(1, 2, 3, 4));
    EXPECT_EQ(copy.GetKind(), SSpecialMentionImage::kPng);
    EXPECT_TRUE(SamePixels(copy.GetImage(), source.GetImage()));
    source.SetKind(7);  // no encoding of its own: the picture stays
    SSpecialMentionImage other;
    other.SetImage(Picture(2, 2));
    other.Copy(&source);
    EXPECT_EQ(other.GetKind(), 7);
    EXPECT_EQ(other.GetImage().size(), QSize(2, 2));
    const SSpecialMentionImage exact(&source);
    EXPECT_TRUE(SamePixels(exact.GetImage(), source.GetImage()));
    EXPECT_EQ(exact.GetBitCount(), 32);
}

TEST(SpecialMention, TextMeasuresAndPictureDraws) {
    const CSize one = SSpecialMentionText(u"注記").GetDefaultSize();
    const CSize two = SSpecialMentionText(u"注記\r\n注記").GetDefaultSize();
    const CSize longer = SSpecialMentionText(u"注記注記注記").GetDefaultSize();
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 100);  // a font 180 units high
    EXPECT_EQ(two.cy, 2 * one.cy);
    EXPECT_GT(longer.cx, 2 * one.cx);
    EXPECT_EQ(SSpecialMentionText(u"\t注記").GetDefaultSize().cx > one.cx, true);

    HDC screen = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ old = SelectObject(dc, target);
    SSpecialMentionImage red;
    QImage pixels(2, 2, QImage::Format_RGB32);
    pixels.fill(qRgb(255, 0, 0));
    red.SetImage(pixels);
    red.Draw(dc, CRect(5, 5, 15, 15));
    red.Draw(nullptr, CRect(0, 0, 20, 20));
    SelectObject(dc, old);
    const QImage drawn = platform::gfx::BitmapImage(target);
    EXPECT_EQ(drawn.pixel(10, 10) & 0xffffff, 0xff0000u);
    EXPECT_EQ(drawn.pixel(2, 2) & 0xffffff, 0u);
    DeleteObject(target);

    // Text goes into its rectangle, broken into lines, in the context's colour.
    HBITMAP page = CreateCompatibleBitmap(screen, 200, 120);
    old = SelectObject(dc, page);
    const RECT all{0, 0, 200, 120};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    SSpecialMentionText(u"注記\t注記 注記 注記 注記 注記 注記").Draw(dc, CRect(10, 10, 110, 110));
    SSpecialMentionText(u"x").Draw(nullptr, CRect(0, 0, 10, 10));
    SelectObject(dc, old);
    const QImage text = platform::gfx::BitmapImage(page);
    int inside = 0, outside = 0, lowerLines = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            if ((text.pixel(x, y) & 0xffffff) == 0xffffff) continue;
            const bool in = x >= 10 && x < 110 && y >= 10 && y < 110;
            (in ? inside : outside)++;
            if (in && y >= 40) ++lowerLines;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(lowerLines, 0);  // the words that do not fit went onto further lines
    DeleteObject(page);
    DeleteDC(dc);
    DeleteDC(screen);
}
