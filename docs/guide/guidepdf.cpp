// kiv_guidepdf: sets the user's guide from its source text on A4 pages of a
// PDF file, through the suite's device context (the faces and drawing the
// statements print with). Run at build time.
//
//   kiv_guidepdf <guide.txt> <out.pdf> [<copy.pdf>...]
//
// The source is plain UTF-8 text: "# " the title, "## " a chapter, "### " a
// section, "- " an item of a list; other lines join into paragraphs, which
// a blank line ends. The first page holds the title, the first paragraph
// and the contents (each chapter with its page).
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/core/qstring_conv.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"

namespace {

constexpr int kDpi = 300;
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kHeadingInk = RGB(0x1F, 0x3A, 0x6E);
constexpr const char16_t* kMincho = u"ＭＳ 明朝";
constexpr const char16_t* kGothic = u"ＭＳ ゴシック";

struct SBlock {
    enum Kind { kTitle, kChapter, kSection, kParagraph, kItem } kind;
    QString text;
};

std::vector<SBlock> Parse(const QString& source)
{
    std::vector<SBlock> blocks;
    bool open = false;  // the last block is a paragraph or item that goes on
    for (QString line : source.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty()) {
            open = false;
            continue;
        }
        const struct {
            const char* mark;
            SBlock::Kind kind;
        } marks[] = {{"### ", SBlock::kSection}, {"## ", SBlock::kChapter}, {"# ", SBlock::kTitle},
                     {"- ", SBlock::kItem}};
        bool marked = false;
        for (const auto& m : marks)
            if (line.startsWith(QLatin1String(m.mark))) {
                blocks.push_back({m.kind, line.mid(int(strlen(m.mark))).trimmed()});
                open = m.kind == SBlock::kItem;
                marked = true;
                break;
            }
        if (marked)
            continue;
        if (open)
            blocks.back().text += line;
        else
            blocks.push_back({SBlock::kParagraph, line});
        open = true;
    }
    return blocks;
}

// Characters that do not begin a line, and that do not end one.
bool NoLineStart(QChar c) { return QStringLiteral("、。，．）」』】〕・ー：；？！,.)]:;?!%").contains(c); }
bool NoLineEnd(QChar c) { return QStringLiteral("（「『【〔([").contains(c); }
bool IsWordChar(QChar c) { return c.unicode() < 0x80 && (c.isLetterOrNumber() || QStringLiteral("_.-+").contains(c)); }

// The page set-up and what the pages are drawn with.
class CGuideSetter {
public:
    CGuideSetter(QPdfWriter& writer, QPainter& painter) : m_writer(writer), m_painter(painter)
    {
        m_width = writer.width();
        // The foot of the page holds its number.
        m_foot = writer.height() - Pt(8);
        m_height = writer.height() - Pt(30);
    }

    // Lays out (draw false: measures only) every block; returns the pages.
    int Set(const std::vector<SBlock>& blocks, bool draw)
    {
        m_bDraw = draw;
        m_nPage = 1;
        m_y = 0;
        BeginPage();
        bool contentsDone = false;
        int chapter = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const SBlock& b = blocks[i];
            switch (b.kind) {
            case SBlock::kTitle:
                Text(b.text, kGothic, 200, FW_BOLD, kHeadingInk, 0, 0);
                m_y += Pt(6);
                Rule(Pt(1.5));
                m_y += Pt(14);
                break;
            case SBlock::kChapter:
                if (!contentsDone) {
                    Contents(blocks);
                    contentsDone = true;
                }
                // A chapter keeps its heading with its first lines.
                if (m_y + Pt(120) > m_height)
                    NewPage();
                if (m_y > 0)
                    m_y += Pt(14);
                if (m_chapterPages.size() <= size_t(chapter))
                    m_chapterPages.resize(chapter + 1);
                m_chapterPages[chapter++] = m_nPage;
                Text(b.text, kGothic, 140, FW_BOLD, kHeadingInk, 0, 0);
                m_y += Pt(2);
                Rule(Pt(0.75));
                m_y += Pt(6);
                break;
            case SBlock::kSection:
                if (m_y + Pt(80) > m_height)
                    NewPage();
                m_y += Pt(6);
                Text(b.text, kGothic, 115, FW_BOLD, kHeadingInk, 0, 0);
                m_y += Pt(3);
                break;
            case SBlock::kParagraph:
                Text(b.text, kMincho, 105, FW_NORMAL, kInk, Pt(10.5), 0);
                m_y += Pt(5);
                break;
            case SBlock::kItem:
                Text(b.text, kMincho, 105, FW_NORMAL, kInk, Pt(12), Pt(12));
                m_y += Pt(3);
                break;
            }
        }
        EndPage();
        return m_nPage;
    }

private:
    int Pt(double points) const { return int(points * kDpi / 72.0 + 0.5); }

    void Attach()
    {
        Detach();
        m_dc = std::make_unique<CDC>();
        m_dc->AttachPainter(&m_painter, m_width, m_foot, true, kDpi);
        m_dc->SetBkMode(TRANSPARENT);
    }
    void BeginPage() { Attach(); }
    void Detach()
    {
        if (m_dc)
            m_dc->DetachPainter();
        m_dc.reset();
    }
    void EndPage()
    {
        // The page number at the foot.
        const QString number = QStringLiteral("- %1 -").arg(m_nPage);
        CFont font;
        font.CreatePointFont(90, kMincho, m_dc.get());
        CFont* old = m_dc->SelectObject(&font);
        const CSize size = m_dc->GetTextExtent(FromQString(number));
        if (m_bDraw) {
            m_dc->SetTextColor(kInk);
            m_dc->TextOut((m_width - size.cx) / 2, m_foot - size.cy, FromQString(number));
        }
        m_dc->SelectObject(old);
        Detach();
    }
    void NewPage()
    {
        EndPage();
        if (m_bDraw)
            m_writer.newPage();
        ++m_nPage;
        m_y = 0;
        BeginPage();
    }

    void Rule(int thickness)
    {
        if (m_bDraw)
            m_dc->FillSolidRect(0, m_y, m_width, thickness, kHeadingInk);
        m_y += thickness;
    }

    // The contents: each chapter's heading and page, dotted between.
    void Contents(const std::vector<SBlock>& blocks)
    {
        m_y += Pt(8);
        Text(QString::fromUtf16(u"目次"), kGothic, 120, FW_BOLD, kHeadingInk, 0, 0);
        m_y += Pt(4);
        CFont font;
        font.CreatePointFont(105, kMincho, m_dc.get());
        CFont* old = m_dc->SelectObject(&font);
        const int line = m_dc->GetTextExtent(u"目", 1).cy * 16 / 10;
        int chapter = 0;
        for (const SBlock& b : blocks) {
            if (b.kind != SBlock::kChapter)
                continue;
            const int page = size_t(chapter) < m_chapterPages.size() ? m_chapterPages[chapter] : 0;
            ++chapter;
            if (m_bDraw) {
                const CStringW number = FromQString(QString::number(page));
                const int numberWidth = m_dc->GetTextExtent(number).cx;
                const int indent = Pt(12);
                m_dc->SetTextColor(kInk);
                m_dc->TextOut(indent, m_y, FromQString(b.text));
                const int textEnd = indent + m_dc->GetTextExtent(FromQString(b.text)).cx + Pt(6);
                const int dotsEnd = m_width - Pt(40) - numberWidth - Pt(6);
                for (int x = textEnd; x + Pt(2) < dotsEnd; x += Pt(5))
                    m_dc->FillSolidRect(x, m_y + line / 2, Pt(1), Pt(1), RGB(0x80, 0x80, 0x80));
                m_dc->TextOut(m_width - Pt(40) - numberWidth, m_y, number);
            }
            m_y += line;
        }
        m_dc->SelectObject(old);
        m_y += Pt(10);
    }

    // Sets text in lines that fit the width from `indent` (an item's mark
    // `hang` before the first line); a new page where a line does not fit.
    void Text(const QString& text, const char16_t* face, int tenthsOfPoint, int weight, COLORREF ink, int indent,
              int hang)
    {
        CFont font;
        LOGFONTW lf{};
        lf.lfHeight = -(tenthsOfPoint * kDpi / 720);
        lf.lfWeight = weight;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        const CStringW faceName(face);
        for (int i = 0; i < faceName.GetLength() && i < LF_FACESIZE - 1; ++i)
            lf.lfFaceName[i] = faceName[i];
        font.CreateFontIndirect(&lf);
        CFont* old = m_dc->SelectObject(&font);
        const int lineHeight = m_dc->GetTextExtent(u"目", 1).cy * (tenthsOfPoint > 120 ? 13 : 16) / 10;
        const int width = m_width - indent;
        const std::vector<QString> lines = Wrap(text, width);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (m_y + lineHeight > m_height) {
                m_dc->SelectObject(old);
                NewPage();
                old = m_dc->SelectObject(&font);
            }
            if (m_bDraw) {
                m_dc->SetTextColor(ink);
                if (i == 0 && hang > 0)
                    m_dc->TextOut(indent - hang, m_y, u"・", 1);
                m_dc->TextOut(indent, m_y, FromQString(lines[i]));
            }
            m_y += lineHeight;
        }
        m_dc->SelectObject(old);
    }

    int Extent(const QString& s) const { return m_dc->GetTextExtent(FromQString(s)).cx; }

    std::vector<QString> Wrap(const QString& text, int width) const
    {
        std::vector<QString> lines;
        int start = 0;
        const int n = int(text.size());
        while (start < n) {
            int end = start + 1;
            while (end < n && Extent(text.mid(start, end + 1 - start)) <= width)
                ++end;
            if (end < n) {
                // Closing marks stay on the line (they may stand out a little);
                // an opening mark goes to the next one.
                while (end < n && NoLineStart(text[end]))
                    ++end;
                // A Latin word (a file name, a key) is not split: the line
                // ends before it.
                if (end < n && IsWordChar(text[end]) && IsWordChar(text[end - 1])) {
                    int back = end - 1;
                    while (back > start && IsWordChar(text[back - 1]))
                        --back;
                    if (back > start)
                        end = back;
                }
                if (end < n && end - 1 > start && NoLineEnd(text[end - 1]))
                    --end;
            }
            lines.push_back(text.mid(start, end - start).trimmed());
            start = end;
            while (start < n && text[start] == QLatin1Char(' '))
                ++start;
        }
        return lines;
    }

    QPdfWriter& m_writer;
    QPainter& m_painter;
    std::unique_ptr<CDC> m_dc;
    std::vector<int> m_chapterPages;
    int m_width = 0, m_height = 0, m_foot = 0;
    int m_y = 0;
    int m_nPage = 1;
    bool m_bDraw = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kiv_guidepdf <guide.txt> <out.pdf> [<copy.pdf>...]\n");
        return 2;
    }
    // Fonts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    platform::gfx::InstallFontSubstitutions();

    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kiv_guidepdf: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<SBlock> blocks = Parse(QString::fromUtf8(source.readAll()));
    const QString out = QString::fromLocal8Bit(argv[2]);
    {
        QPdfWriter writer(out);
        writer.setResolution(kDpi);
        writer.setCreator(QStringLiteral("Kiv"));
        for (const SBlock& b : blocks)
            if (b.kind == SBlock::kTitle) {
                writer.setTitle(b.text);
                break;
            }
        // The page number sits in the foot margin.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(22, 20, 22, 22),
                                         QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) {
            std::fprintf(stderr, "kiv_guidepdf: cannot write %s\n", argv[2]);
            return 1;
        }
        CGuideSetter setter(writer, painter);
        setter.Set(blocks, false);  // the chapters' pages, for the contents
        setter.Set(blocks, true);
        painter.end();
    }
    for (int i = 3; i < argc; ++i) {
        const QString copy = QString::fromLocal8Bit(argv[i]);
        QFile::remove(copy);
        if (!QFile::copy(out, copy)) {
            std::fprintf(stderr, "kiv_guidepdf: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
