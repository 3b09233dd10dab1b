// The page as headless Chromium draws it: the table is parsed as a table,
// names stay text, and each chart has one bar per grade present.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "results/outputs.h"
#include "results/tests/cli_run.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using namespace tutor::testutil;
using results_tests::record;

namespace {

// Runs Chromium on the page with a fresh profile and no network services;
// returns its standard output.
QByteArray chromium(const TempDir& dir, const QStringList& what) {
    // Scale factor 1 makes one CSS pixel one image pixel, which the bar sizes checked below (44
    // wide, 60 or 120 high) depend on. The switch that says what to produce comes from the caller
    // in what.
    QStringList args = {"--headless",
                        "--disable-gpu",
                        "--disable-quic",
                        "--no-first-run",
                        "--disable-background-networking",
                        "--disable-component-update",
                        "--disable-sync",
                        "--disable-dev-shm-usage",  // containers have a small /dev/shm
                        "--hide-scrollbars",
                        "--force-device-scale-factor=1",
                        "--user-data-dir=" + QString::fromStdString(dir / "profile")};
    if (::geteuid() == 0) args << "--no-sandbox";  // Chromium refuses root otherwise
    // The file name is fixed: a caller must have written page.html into dir before this runs.
    args << what << QString::fromStdString("file://" + (dir / "page.html"));
    QProcess p;
    p.start("chromium", args);
    // A failed check here does not stop the test, since ASSERT macros cannot be used in a function
    // that returns a value. Callers therefore check what they got (a closing tag, a non-null
    // image, a PDF header) before relying on it.
    EXPECT_TRUE(p.waitForStarted(10000)) << "chromium not installed (scripts/deps.sh installs it)";
    EXPECT_TRUE(p.waitForFinished(90000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// Bounding box and pixel count of one area. The starting values are beyond any image, so the first
// pixel sets all four edges; right and bottom are inclusive, hence the + 1 in the sizes. The sizes
// mean something only once a pixel was added.
struct Blob {
    int pixels = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Areas of exactly this colour, each found by a flood fill.
std::vector<Blob> blobs(const QImage& img, QRgb colour) {
    std::vector<Blob> found;
    // One flag per pixel, row by row, indexed through at().
    std::vector<char> seen(static_cast<std::size_t>(img.width() * img.height()), 0);
    auto at = [&](int x, int y) { return static_cast<std::size_t>(y * img.width() + x); };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The mask drops the alpha byte, so only red, green and blue are compared. The match
            // is exact: a blended edge pixel would not belong to the area.
            if (seen[at(x, y)] || (img.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) continue;
            Blob b;
            std::vector<std::pair<int, int>> stack = {{x, y}};
            // Pixels are marked when pushed, not when popped. Otherwise a pixel with several
            // neighbours in the area would be pushed and counted more than once, and the count
            // would no longer equal width times height.
            seen[at(x, y)] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                ++b.pixels;
                b.left = std::min(b.left, px), b.right = std::max(b.right, px);
                b.top = std::min(b.top, py), b.bottom = std::max(b.bottom, py);
                // Four neighbours, no diagonals: two areas that touch only at a corner stay two
                // blobs.
                const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (auto& s : d) {
                    int nx = px + s[0], ny = py + s[1];
                    // The bounds are tested before seen is read; an x of -1 would otherwise index
                    // the last pixel of the row above, or fall outside the vector.
                    if (nx < 0 || ny < 0 || nx >= img.width() || ny >= img.height() || seen[at(nx, ny)]) continue;
                    if ((img.pixel(nx, ny) & 0xFFFFFF) != (colour & 0xFFFFFF)) continue;
                    seen[at(nx, ny)] = 1;
                    stack.push_back({nx, ny});
                }
            }
            found.push_back(b);
        }
    return found;
}

// Each test gets its own directory with a page freshly rendered from the same seven records;
// status keeps the exit status of that rendering for the tests to check.
class Page : public ::testing::Test {
protected:
    void SetUp() override {
        // Общий тест: two 5s, a 4, a 2. Понятие: a 3, a 5 and a grade off the scale.
        std::string log =
            dir.write("log.txt", record("<b>Иванов</b>", "Пётр & Ко", "Общий тест", "«отлично»") +
                                     record("Петрова", "Анна", "Общий тест", "«хорошо»") +
                                     record("Сидоров", "Олег", "Понятие_Вариант№1", "«удовлетворительно»") +
                                     record("Ким", "Ли", "Общий тест", "«отлично»") +
                                     record("Орлова", "Ирина", "Общий тест", "«неудовлетворительно»") +
                                     record("Ким", "Ли", "Понятие_Вариант№1", "пять") +
                                     record("Петрова", "Анна", "Понятие_Вариант№1", "«отлично»"));
        std::ostringstream out, err;
        status = results::RunCli({"--html", dir / "page.html", log}, out, err);
    }
    TempDir dir;
    int status = -1;
};

TEST_F(Page, TableIsParsedWithNamesAsText) {
    EXPECT_EQ(status, 1);  // the grade off the scale
    QString dom = QString::fromUtf8(chromium(dir, {"--dump-dom"}));
    // Stops here on an empty or cut dump, on which the checks below that something is absent would
    // pass without proving anything.
    ASSERT_TRUE(dom.contains("</html>")) << dom.toStdString();
    // One heading row and one row for each of the seven records.
    EXPECT_EQ(dom.count("<tr>"), 1 + 7);
    EXPECT_EQ(dom.count("<svg"), 2);
    // The dump is the browser's parsed tree written out again. A name taken as text comes back
    // with its markup escaped, while a name taken as markup would come back as a real b element.
    EXPECT_TRUE(dom.contains(QString::fromUtf8("&lt;b&gt;Иванов&lt;/b&gt;")));
    EXPECT_TRUE(dom.contains(QString::fromUtf8("Пётр &amp; Ко")));
    EXPECT_FALSE(dom.contains("<b>"));
    EXPECT_FALSE(dom.contains("<script"));
    // Self-contained: nothing for the browser to fetch.
    std::string page = TempDir::slurp(dir / "page.html");
    // These are looked for in the file as written, not in the browser's dump, so the check covers
    // what the renderer itself put out.
    for (const char* ref : {"src=", "href=", "url(", "@import", "<link", "<img"})
        EXPECT_EQ(page.find(ref), std::string::npos) << ref;
}

TEST_F(Page, OneBarPerGradePresent) {
    // The screenshot covers only the window, so it has to be tall enough for both charts; a bar
    // below its edge would be missing from the counts.
    chromium(dir, {"--window-size=1000,1600", "--screenshot=" + QString::fromStdString(dir / "shot.png")});
    QImage shot(QString::fromStdString(dir / "shot.png"));
    ASSERT_FALSE(shot.isNull());
    // Bar colours by mark; 0 is a grade off the scale.
    const std::map<int, QRgb> colours = {{5, qRgb(0x2e, 0x7d, 0x32)},
                                         {4, qRgb(0x15, 0x65, 0xc0)},
                                         {3, qRgb(0xf9, 0xa8, 0x25)},
                                         {2, qRgb(0xc6, 0x28, 0x28)},
                                         {0, qRgb(0x6a, 0x1b, 0x9a)}};
    // Общий тест: two 5s (the full 120 px), a 4 and a 2 at half; Понятие: one
    // of each, all full.
    const std::map<int, std::vector<int>> heights = {{5, {120, 120}}, {4, {60}}, {3, {120}}, {2, {60}}, {0, {120}}};
    // Areas are searched over the whole picture, so bars of both charts land in one list: mark 5
    // gives two bars, one from each test.
    for (const auto& [mark, colour] : colours) {
        std::vector<Blob> bars = blobs(shot, colour);
        std::vector<int> got;
        for (const Blob& b : bars) {
            // An area fills its bounding box only if it is a solid rectangle: a full bar has 44 *
            // 120 = 5280 pixels. Anything drawn over the bar in another colour, or two bars of
            // unequal height run together, breaks the equality.
            EXPECT_EQ(b.pixels, b.width() * b.height()) << "mark " << mark << ": not a rectangle";
            EXPECT_EQ(b.width(), 44) << "mark " << mark;
            got.push_back(b.height());
        }
        // Blobs come in scan order, which depends on where the charts stand; sorting leaves only
        // the heights to compare.
        std::sort(got.begin(), got.end());
        // Comparing whole lists also checks the number of bars: any other spot of the same colour
        // on the page would add an entry and fail.
        EXPECT_EQ(got, heights.at(mark)) << "mark " << mark;
    }
}

TEST_F(Page, PrintsOnA4) {
    QString pdf = QString::fromStdString(dir / "page.pdf");
    chromium(dir, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf});
    std::string text = TempDir::slurp(pdf.toStdString());
    // rfind with position 0 can match only at the very start, so this is a "begins with" test, and
    // it stops the test when no PDF was written.
    ASSERT_EQ(text.rfind("%PDF", 0), 0u);
    // A4 in points: 595 x 842.
    EXPECT_NE(text.find("/MediaBox [0 0 594.95996 841.91998]"), std::string::npos)
        << text.substr(text.find("/MediaBox"), 60);
}

// Several logs add a column of file names: the page turns to landscape, and
// no word runs past the paper's edge, however long the names are.
class SeveralLogs : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = "кабинет-12-компьютер-ученика-номер-семь-журнал-за-первое-полугодие";
        // The folder is made first because both logs are written inside it.
        std::filesystem::create_directories(dir / folder);
        std::vector<std::string> logs;
        for (const char* name :
             {"первый-журнал-результатов-тестирования.txt", "второй-журнал-результатов-тестирования.txt"})
            logs.push_back(dir.write(folder + "/" + name, record("Константинопольская", "Александра-Виктория",
                                                                 "Суждение_Вариант№2", "«неудовлетворительно»") +
                                                              record("Ким", "Ли", "Общий тест", "«отлично»")));
        std::ostringstream out, err;
        // Two logs are passed, which is what brings in the column of file names.
        status = results::RunCli({"--html", dir / "page.html", logs[0], logs[1]}, out, err);
    }
    TempDir dir;
    int status = -1;
};

TEST_F(SeveralLogs, FitsA4Landscape) {
    // Every grade in these logs is on the scale, unlike in Page, so the status is 0.
    EXPECT_EQ(status, 0);
    const QString pdf = QString::fromStdString(dir / "page.pdf");
    chromium(dir, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf});
    const std::string text = TempDir::slurp(pdf.toStdString());
    EXPECT_NE(text.find("/MediaBox [0 0 841.91998 594.95996]"), std::string::npos)
        << text.substr(text.find("/MediaBox"), 60);
    QProcess p;
    // With -bbox pdftotext writes a page element with its width and a word element with its
    // coordinates for each word, all in points; the two expressions below read those attributes.
    p.start("pdftotext", {"-bbox", pdf, QString::fromStdString(dir / "words.html")});
    ASSERT_TRUE(p.waitForStarted(10000)) << "pdftotext not installed (scripts/deps.sh installs poppler-utils)";
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString words = QString::fromStdString(TempDir::slurp(dir / "words.html"));
    const QRegularExpression page(R"re(<page width="([0-9.]+)")re");
    const QRegularExpression word(R"re(<word xMin="([0-9.]+)"[^>]*xMax="([0-9.]+)"[^>]*>([^<]*)<)re");
    const double width = page.match(words).captured(1).toDouble();
    // If the page element were not matched, the width would be 0 and the limit below meaningless.
    // The landscape width is about 842.
    ASSERT_GT(width, 800);
    int count = 0;
    for (auto it = word.globalMatch(words); it.hasNext(); ++count) {
        const auto m = it.next();
        // 15 mm margins: 42.5 points each side.
        EXPECT_LE(m.captured(2).toDouble(), width - 40) << m.captured(3).toStdString();
    }
    // Without this the loop would pass on a PDF in which no words were found.
    EXPECT_GT(count, 30);
    // The surname must be found whole; broken over two lines it would be two words in this output.
    EXPECT_TRUE(words.contains(QString::fromUtf8("Константинопольская")));
}

// The page as html-validate judges it (recommended rules, WCAG among them).
TEST(PageMarkup, PassesHtmlValidate) {
    const QString tool = QStringLiteral(TUTOR_HTML_VALIDATE);
    // Without the tool the test is reported as skipped, not passed, and nothing below runs.
    if (tool.isEmpty()) GTEST_SKIP() << "html-validate not installed (scripts/deps.sh tutor_html_validate)";
    TempDir dir;
    const std::string a = dir.write(
        "a.txt", record("<b>Иванов</b>", "Пётр & Ко", "Общий тест", "«отлично»") + cp1251("лишняя строка\r\n"));
    const std::string b = dir.write("b.txt", record("Ким", "Ли", "Понятие_Вариант№1", "пять"));
    // Three layouts are judged: one log, two logs, and the summary of two. Each round overwrites
    // the same page.html.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{a}, std::vector<std::string>{a, b}, std::vector<std::string>{"--summary", a, b}}) {
        std::vector<std::string> all = {"--html", dir / "page.html"};
        all.insert(all.end(), args.begin(), args.end());
        std::ostringstream out, err;
        // The status is left unchecked: the grade off the scale in b alone makes it 1 although a
        // page is written, as in Page.
        results::RunCli(all, out, err);
        QProcess p;
        // Both streams are merged so that readAll below shows the tool's complaints whichever
        // stream they went to.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(tool, {"--config", TUTOR_HTML_VALIDATE_CONFIG, QString::fromStdString(dir / "page.html")});
        ASSERT_TRUE(p.waitForStarted(10000));
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << args.size() << " logs:\n" << p.readAll().toStdString();
    }
}

}  // namespace
