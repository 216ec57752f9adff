// The user's guide as built: a PDF beside each program, with every heading
// of its source, the contents' page numbers where the chapters are, and a
// first page that shows; the check marks explained with all they leave out; the first page is rendered into the build folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>

namespace {

const std::string kGuide = KIV_BINARY_DIR "/kivlist/kivtools.pdf";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The output of a command; empty when it fails.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        if (::pclose(pipe) != 0)
            out.clear();
    }
    return out;
}

// Text without any white space (the PDF's text comes back spaced and
// broken into lines as set).
QString Squeezed(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (!c.isSpace())
            out += c;
    return out;
}

struct SHeading {
    int level;  // 1 title, 2 chapter, 3 section
    QString text;
};

std::vector<SHeading> SourceHeadings()
{
    std::vector<SHeading> headings;
    const QStringList lines = QString::fromStdString(ReadFile(KIV_GUIDE_SOURCE)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype hashes = line.indexOf(QLatin1Char(' '));
        if (line.startsWith(QLatin1Char('#')) && hashes > 0 && hashes <= 3 && line.left(hashes) == QString(hashes, QLatin1Char('#')))
            headings.push_back({int(hashes), line.mid(hashes + 1).trimmed()});
    }
    return headings;
}

TEST(UserGuide, IsBuiltBesideBothProgramsWithEveryHeading)
{
    const std::string pdf = ReadFile(kGuide);
    ASSERT_GT(pdf.size(), 1000u) << kGuide;
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // Beside each program, where its Help command looks.
    for (const QString& folder : QStringLiteral(KIV_GUIDE_PROGRAM_DIRS).split(QLatin1Char(':')))
        EXPECT_EQ(ReadFile(folder.toStdString() + "/kivtools.pdf"), pdf) << folder.toStdString();

    const std::vector<SHeading> headings = SourceHeadings();
    ASSERT_GE(headings.size(), 10u);
    EXPECT_EQ(headings[0].level, 1);
    const QString text = QString::fromStdString(Output("pdftotext -layout -enc UTF-8 '" + kGuide + "' -"));
    ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) could not read the guide";
    const QString squeezed = Squeezed(text);
    for (const SHeading& h : headings)
        EXPECT_TRUE(squeezed.contains(Squeezed(h.text))) << h.text.toStdString();

    // The contents on the first page give each chapter's page; the chapter's
    // heading is on that page (pages are separated by form feeds).
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(Squeezed(pages[0]).contains(QStringLiteral("目次")));
    int chapters = 0;
    for (const SHeading& h : headings) {
        if (h.level != 2)
            continue;
        ++chapters;
        const QString heading = Squeezed(h.text);
        int page = 0;
        for (const QString& line : pages[0].split(QLatin1Char('\n'))) {
            const QString s = Squeezed(line);
            bool number = false;
            const int p = s.startsWith(heading) ? s.mid(heading.size()).toInt(&number) : 0;
            if (number)
                page = p;
        }
        ASSERT_NE(page, 0) << "not in the contents: " << h.text.toStdString();
        ASSERT_GE(page, 1);
        ASSERT_LE(page, pages.size());
        // On its page below the contents (page 1) or anywhere on a later one.
        const QString on = Squeezed(pages[page - 1]);
        EXPECT_NE(page == 1 ? on.indexOf(heading, on.indexOf(heading) + 1) : on.indexOf(heading), -1)
            << h.text.toStdString() << " is not on page " << page;
        // Each page ends with its number.
        EXPECT_TRUE(Squeezed(pages[page - 1]).endsWith(QStringLiteral("-%1-").arg(page)));
    }
    EXPECT_GE(chapters, 8);
}

// Where the guide explains the page tree's check marks, it says all that an
// unchecked page is left out of: printing and the PDF, and the totals of
// its tree's summary pages.
TEST(UserGuide, CheckMarksAreExplainedWithWhatTheyLeaveOut)
{
    const QString source = QString::fromStdString(ReadFile(KIV_GUIDE_SOURCE));
    const qsizetype at = source.indexOf(QStringLiteral("チェックを外したページ"));
    ASSERT_GE(at, 0);
    const qsizetype end = source.indexOf(QStringLiteral("。"), at);
    const QString sentence = source.mid(at, end - at);
    for (const char16_t* word : {u"印刷", u"PDF", u"集計ページ", u"合計"})
        EXPECT_TRUE(sentence.contains(QString::fromUtf16(word))) << sentence.toStdString();
}

TEST(UserGuide, FirstPageRendersWithTitleAndText)
{
    const std::string png = KIV_BINARY_DIR "/kivtools_page1";
    std::remove((png + ".png").c_str());
    ASSERT_FALSE(Output("pdftoppm -r 100 -f 1 -l 1 -png -singlefile '" + kGuide + "' '" + png + "' && echo ok").empty());
    QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    // A4 portrait at 100 dpi.
    EXPECT_NEAR(page.width(), 827, 3);
    EXPECT_NEAR(page.height(), 1169, 3);
    // Ink on the page, in the title's colour (dark blue) and black, and
    // none in the margins.
    int blue = 0, dark = 0, margin = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.lightness() > 200)
                continue;
            if (x < 60 || x >= page.width() - 60 || y < 60)
                ++margin;
            if (c.blue() > c.red() + 40)
                ++blue;
            else if (c.lightness() < 80)
                ++dark;
        }
    EXPECT_GT(blue, 2000);
    EXPECT_GT(dark, 3000);
    EXPECT_EQ(margin, 0);
}

}  // namespace
