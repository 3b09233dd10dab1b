// One self-contained page: a bar chart of the grades per test (inline SVG),
// the records, and what was skipped. No scripts, no outside files; prints on A4.
#include <QString>
#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <ostream>

#include "results/outputs.h"

namespace results {

namespace {

// Table rows gather in a string and go out once it reaches 1 MiB, so memory for them does not grow
// with the log.
constexpr std::size_t kFlushAt = 1 << 20;

// Names of files and messages: a name need not be UTF-8, and Qt's reading
// of one that is not is kept.
std::string esc(const std::string& s) {
    return QString::fromStdString(s).toHtmlEscaped().toStdString();
}

// What QString::toHtmlEscaped replaces; the records' texts are converted
// and escaped straight from the log's bytes (ToUtf8 gives valid UTF-8 only,
// which Qt's round trip would keep as it is).
constexpr auto kEscaped = [] {
    // Indexed by byte value, which is why text can hand the bare array to appendTelling.
    std::array<bool, 256> t{};
    t['<'] = t['>'] = t['&'] = t['"'] = true;
    return t;
}();

// The converted bytes are appended first, and most of the work ends there if none of them is
// marked in kEscaped. Otherwise the new part is cut off again and put back character by character:
// "A&B" is added, removed and returns as "A&amp;B". What out held before the call is left alone,
// since only the part from at onward is touched.
void text(std::string& out, std::string_view bytes, const ToUtf8& utf8) {
    const std::size_t at = out.size();
    if (!utf8.appendTelling(out, bytes, kEscaped.data())) return;
    const std::string converted = out.substr(at);
    out.resize(at);
    for (char c : converted) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

// The largest 64-bit number has 20 digits, so 24 bytes are enough and the error code of to_chars
// need not be looked at.
void number(std::string& out, std::uint64_t n) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// The mark is also the index into TestSummary::byMark, so a new bar needs a mark that array has.
struct Bar {
    int mark;  // 0: a grade outside the scale
    const char* label;
    const char* colour;
};
// Colours used by the bars alone, so a page can be checked by its pixels.
constexpr Bar kBars[] = {{5, "отлично", "#2e7d32"},
                         {4, "хорошо", "#1565c0"},
                         {3, "удовл.", "#f9a825"},
                         {2, "неуд.", "#c62828"},
                         {0, "другая", "#6a1b9a"}};

// Ends inside the open style element: WriteHtml may add kSeveralLogs next, and kBodyStart closes
// the element. The three must go out in this order, as the landscape rules take effect by coming
// after the portrait ones.
constexpr char kHead[] = R"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>Результаты тестирования</title>
<style>
@page { size: A4; margin: 15mm; }
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 11pt; color: #000; background: #fff;
       max-width: 180mm; margin: 1em auto; }
h1 { font-size: 16pt; margin: 0 0 .3em; }
h2 { font-size: 13pt; margin: 1em 0 .2em; }
.files, .mean { color: #333; margin: .2em 0; }
.charts { display: flex; flex-wrap: wrap; gap: 0 8mm; }
.chart { break-inside: avoid; page-break-inside: avoid; }
svg text { font-family: inherit; font-size: 11px; fill: #000; }
table { border-collapse: collapse; width: 100%; margin-top: 1em; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { border: 1px solid #999; padding: 2px 5px; text-align: left; vertical-align: top; }
td.log, .files, .problems li { overflow-wrap: anywhere; }
th { background: #eee; }
td.n { text-align: right; }
.problems li { margin: .1em 0; }
)";
// With several logs the table has a column of file names: the page turns to
// landscape, where the seven columns fit, and long names wrap in their cell.
constexpr char kSeveralLogs[] = R"(@page { size: A4 landscape; margin: 15mm; }
body { max-width: 267mm; }
)";
constexpr char kBodyStart[] = R"(</style>
</head>
<body>
<h1>Результаты тестирования</h1>
)";

void chart(std::ostream& out, const TestSummary& t) {
    // Starts at 1 so that the division for the bar heights holds even when there are no grades.
    std::size_t top = 1;
    int bars = 0;
    for (const Bar& b : kBars)
        if (t.byMark[b.mark]) top = std::max(top, t.byMark[b.mark]), ++bars;
    // The width has a gap before each bar and one after the last: two bars take 2 * (44 + 20) + 20
    // = 148. With no bars there is still room for one. The 20 units between plotH and base leave
    // space for the count above the tallest bar.
    const int barW = 44, gap = 20, plotH = 120, base = 140, width = std::max(1, bars) * (barW + gap) + gap;
    out << "<div class=\"chart\">\n<h2>" << esc(t.test) << "</h2>\n";
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << base + 20
        << "\" role=\"img\" aria-label=\"Оценки: " << esc(t.test) << "\" shape-rendering=\"crispEdges\">\n";
    out << "<line x1=\"0\" y1=\"" << base << "\" x2=\"" << width << "\" y2=\"" << base
        << "\" stroke=\"#000\" stroke-width=\"1\"/>\n";
    int x = gap;
    for (const Bar& b : kBars) {
        std::size_t n = t.byMark[b.mark];
        if (!n) continue;
        // Multiplied before dividing, since both are whole numbers. With top 30, a count of 1
        // gives 120 / 30 = 4; with top 200 it gives 0 and is raised to 1, so a rare grade stays
        // visible. The tallest bar is exactly plotH.
        int h = std::max(1, static_cast<int>(n * plotH / top));
        out << "<rect class=\"bar\" data-mark=\"" << b.mark << "\" x=\"" << x << "\" y=\"" << base - h << "\" width=\""
            << barW << "\" height=\"" << h << "\" fill=\"" << b.colour << "\"/>\n";
        out << "<text x=\"" << x + barW / 2 << "\" y=\"" << base - h - 4 << "\" text-anchor=\"middle\">" << n
            << "</text>\n";
        out << "<text x=\"" << x + barW / 2 << "\" y=\"" << base + 14 << "\" text-anchor=\"middle\">" << b.label
            << "</text>\n";
        // Moves on only after a drawn bar, so grades nobody got leave no hole and the bars fill
        // the width counted above.
        x += barW + gap;
    }
    out << "</svg>\n";
    std::string mean = MeanText(t);
    out << "<p class=\"mean\">Записей: " << t.total << "; средняя отметка: " << (mean.empty() ? "—" : mean)
        << "</p>\n</div>\n";
}

}  // namespace

// The source is gone through for the charts and again for the table, because the charts stand
// first on the page and need the totals of all records.
void WriteHtml(Source& src, std::ostream& out, bool summary) {
    // The landscape rules are for the file column, so a summary page, which has no table, stays
    // portrait even with several logs.
    out << kHead << (src.files().size() > 1 && !summary ? kSeveralLogs : "") << kBodyStart;
    out << "<p class=\"files\">Журнал" << (src.files().size() > 1 ? "ы" : "") << ": ";
    for (std::size_t i = 0; i < src.files().size(); ++i) out << (i ? ", " : "") << esc(src.files()[i]);
    out << "</p>\n";

    out << "<div class=\"charts\">\n";
    for (const TestSummary& t : Summarise(src)) chart(out, t);
    out << "</div>\n";

    if (!summary) {
        const bool several = src.files().size() > 1;
        out << "<table>\n<thead><tr><th scope=\"col\">№</th><th scope=\"col\">Фамилия</th><th scope=\"col\">Имя</th>"
               "<th scope=\"col\">Тест</th><th scope=\"col\">Оценка</th><th scope=\"col\">Дата</th>"
            << (several ? "<th scope=\"col\">Журнал</th>" : "") << "</tr></thead>\n<tbody>\n";
        // Escaped once here and picked by r.file below, so the work is not repeated for each
        // record.
        std::vector<std::string> files;
        if (several)
            for (const std::string& f : src.files()) files.push_back(esc(f));
        // Counts rows through all the logs together, starting at 1; the line in the log is a
        // different number and is shown after the file name.
        std::uint64_t n = 0;
        std::string buf;
        src.visitRaw([&](const RawRow& r) {
            buf += "<tr><td class=\"n\">";
            number(buf, ++n);
            const std::string_view cells[] = {r.rec.surname, r.rec.firstName, r.rec.test, r.rec.grade, r.rec.date};
            for (std::string_view cell : cells) {
                buf += "</td><td>";
                text(buf, cell, r.utf8);
            }
            buf += "</td>";
            if (several) {
                buf += "<td class=\"log\">";
                buf += files[r.file];
                buf += ':';
                number(buf, r.rec.line);
                buf += "</td>";
            }
            buf += "</tr>\n";
            if (buf.size() >= kFlushAt) {
                out << buf;
                buf.clear();
            }
        });
        // Writes the rows left since the last flush; a short log gets here with all its rows still
        // in buf.
        out << buf;
        out << "</tbody>\n</table>\n";
    }

    // Written for summary pages too; without problems the heading and list are left out.
    if (!src.problems().empty()) {
        out << "<h2>Пропущено и замечания</h2>\n<ul class=\"problems\">\n";
        for (const Problem& p : src.problems())
            out << "<li>" << esc(src.files()[p.file]) << ":" << p.line << ": " << esc(p.message) << "</li>\n";
        out << "</ul>\n";
    }
    out << "</body>\n</html>\n";
}

bool WritePage(const std::string& path, std::ostream& err, const std::function<void(std::ostream&)>& write) {
    // An existing page is emptied at once, so after a failure the old one is gone. Binary mode
    // keeps the line ends as written on every platform.
    std::ofstream page(path, std::ios::binary | std::ios::trunc);
    if (!page) {
        err << path << ":0: не удаётся создать страницу\n";
        return false;
    }
    write(page);
    // Closing writes out what is still buffered and marks the stream if that fails, so the check
    // has to come after it; an earlier one could miss a loss at the end of the page.
    page.close();
    if (!page) {
        err << path << ":0: страница записана не полностью\n";
        return false;
    }
    return true;
}

}  // namespace results
