// --items --html: one self-contained page; per test a chart with one bar per
// question (and statement): the right option's share in green from the
// left, then each wrong option's in a colour of its own, so a hard question
// is a short green bar and a misleading option a long coloured one. A table
// below gives the figures. No scripts, no outside files; prints on A4.
#include <QString>
#include <algorithm>
#include <cmath>
#include <ostream>

#include "results/items.h"

namespace results {

namespace {

// Escapes the double quote as well as the angle brackets and the ampersand, so the result also
// fits inside a double-quoted attribute, as in chart()'s aria-label.
std::string esc(const std::string& s) {
    return QString::fromStdString(s).toHtmlEscaped().toStdString();
}

// The legend in kHead repeats the green, the first three wrong colours and the grey of kNone as
// plain text; a colour changed here must be changed there too.
constexpr char kRight[] = "#2e7d32";
constexpr char kNone[] = "#bdbdbd";
constexpr char kWhole[] = "#e0e0e0";
// Wrong options by number, apart from the right one's green.
constexpr const char* kWrong[] = {"#c62828", "#ef6c00", "#f9a825", "#6a1b9a", "#00838f",
                                  "#ad1457", "#5d4037", "#546e7a", "#9e9d24", "#283593"};
// Pixels. Question numbers end left of x = 48, bars run from 48 to 368, the percentage starts at
// 376 and the flags at 424, which leaves them 256 up to the full width of 680. A bar of 16 in a
// row of 22 leaves a gap of 6.
constexpr int kLabelW = 48, kBarW = 320, kRowH = 22, kBarH = 16, kTop = 26, kWidth = 680;

// Opens html and body, which WriteItemsHtml closes at its end. The explanation names 20 %, 90 %
// and 27 % in words, so it has to follow any change to kHardShare, kEasyShare or kGroupShare.
constexpr char kHead[] = R"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>Разбор вопросов тестов</title>
<style>
@page { size: A4; margin: 15mm; }
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 11pt; color: #000; background: #fff;
       max-width: 180mm; margin: 1em auto; }
h1 { font-size: 16pt; margin: 0 0 .3em; }
h2 { font-size: 13pt; margin: 1.2em 0 .2em; }
.files, .about { color: #333; margin: .2em 0; }
.chart { break-inside: avoid; page-break-inside: avoid; }
svg text { font-family: inherit; font-size: 11px; fill: #000; }
svg text.flag { fill: #b00020; }
svg text.on { fill: #fff; }
.legend span { display: inline-block; width: 1em; height: .8em; margin: 0 .3em 0 1em; vertical-align: baseline; }
table { border-collapse: collapse; width: 100%; margin-top: .6em; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { border: 1px solid #999; padding: 2px 5px; text-align: left; vertical-align: top; }
th { background: #eee; }
td.n { text-align: right; white-space: nowrap; }
tr.whole td { font-weight: bold; }
td.flags { color: #b00020; }
.problems li { margin: .1em 0; }
</style>
</head>
<body>
<h1>Разбор вопросов тестов</h1>
<p class="about">Полоса — все ответы на вопрос: зелёная часть слева — доля верных, цветные — неверные варианты
(в полосе их номера), серая — без ответа. У задачи целиком — доля учеников, ответивших верно на все её
утверждения. Пунктир — 20 % и 90 %: ниже и выше них вопрос слишком труден или слишком лёгок. Различение —
доля верных в верхних 27 % учеников по сумме баллов минус доля в нижних 27 %; отрицательное — повод
проверить ключ.</p>
<p class="legend"><span style="background:#2e7d32"></span>верный вариант<span style="background:#c62828"></span><span
style="background:#ef6c00"></span><span style="background:#f9a825"></span>неверные варианты<span
style="background:#bdbdbd"></span>без ответа</p>
)";

// What a flag says beside its bar, where the room is short.
const char* shortText(ItemFlag f) {
    // The full wording from FlagText stands in the table below the chart, so a flag shortened here
    // is still explained on the page.
    switch (f) {
        case ItemFlag::AlmostNobodyRight:
            return "трудный";
        case ItemFlag::AlmostEverybodyRight:
            return "лёгкий";
        case ItemFlag::NegativeDiscrimination:
            return "различение < 0";
        case ItemFlag::WrongOptionPreferred:
            return "неверный вариант чаще";
        case ItemFlag::NoRightOption:
            return "нет верного варианта";
    }
    return "";
}

// Statement 2 of question 3 gives "3.2", the question itself "3".
std::string number(const ItemStats& s) {
    return s.statement ? std::to_string(s.question) + "." + std::to_string(s.statement) : std::to_string(s.question);
}

std::string percent(double share) {
    // Rounded to whole percent: 2 of 3 right gives "67 %".
    return std::to_string(static_cast<int>(std::lround(share * 100))) + " %";
}

// Draws one piece of a bar and moves x on by its width, so pieces drawn one after another join
// without gaps. x counts from the left end of the bar, not of the picture. The label goes out
// unescaped; the callers pass digits or nothing.
void segment(std::ostream& out, double& x, double width, int y, const char* colour, const std::string& label,
             int option) {
    // An option nobody chose leaves neither a rectangle nor a label.
    if (width <= 0) return;
    out << "<rect class=\"seg\" data-option=\"" << option << "\" x=\"" << kLabelW + x << "\" y=\"" << y << "\" width=\""
        << width << "\" height=\"" << kBarH << "\" fill=\"" << colour << "\"/>\n";
    // In a piece narrower than 14 pixels the number would spill over its edges, so it is left out;
    // the table still has the count.
    if (!label.empty() && width >= 14)
        out << "<text class=\"on\" x=\"" << kLabelW + x + width / 2 << "\" y=\"" << y + kBarH - 4
            << "\" text-anchor=\"middle\">" << label << "</text>\n";
    x += width;
}

void bar(std::ostream& out, const ItemStats& s, bool whole, int y) {
    out << "<text x=\"" << kLabelW - 6 << "\" y=\"" << y + kBarH - 4 << "\" text-anchor=\"end\""
        << (whole ? " font-weight=\"bold\"" : "") << ">" << number(s) << "</text>\n";
    double x = 0;
    // At least 1, so an item without answers does not divide by zero and gets an empty bar.
    const double n = static_cast<double>(std::max<std::size_t>(1, s.answered));
    if (whole) {
        // A topic question has no single right option, so its bar shows the share of records with
        // every statement right, and the rest in light grey. That rest is marked data-option -1,
        // to differ from the 0 used for the green piece and for missing answers.
        segment(out, x, kBarW * s.share(), y, kRight, "", 0);
        segment(out, x, kBarW - x, y, kWhole, "", -1);
    } else {
        // The right option goes first whatever its number, so the green pieces of all rows start
        // at the same edge and can be compared. With 10 answers, 6 right, 3 wrong and 1 missing,
        // the pieces are 192, 96 and 32 wide and fill the 320.
        if (s.rightOption)
            segment(out, x, kBarW * s.options[s.rightOption - 1].chosen / n, y, kRight, "", s.rightOption);
        for (std::size_t j = 0; j < s.options.size(); ++j)
            if (!s.options[j].right)
                segment(out, x, kBarW * s.options[j].chosen / n, y, kWrong[j % 10], std::to_string(j + 1),
                        static_cast<int>(j) + 1);
        segment(out, x, kBarW * s.unanswered / n, y, kNone, "", 0);
    }
    // This percentage counts the answers marked right in the log, while the green piece counts
    // choices of the right option as last logged.
    std::string note = s.answered ? percent(s.share()) : "нет ответов";
    out << "<text x=\"" << kLabelW + kBarW + 8 << "\" y=\"" << y + kBarH - 4 << "\">" << note << "</text>\n";
    if (!s.flags.empty()) {
        std::string f;
        for (ItemFlag flag : s.flags) f += (f.empty() ? "" : "; ") + std::string(shortText(flag));
        out << "<text class=\"flag\" x=\"" << kLabelW + kBarW + 56 << "\" y=\"" << y + kBarH - 4 << "\">" << esc(f)
            << "</text>\n";
    }
}

void chart(std::ostream& out, const TestItems& t) {
    int rows = 0;
    // Must count the same rows that the loops at the end draw, or the picture is cut off or too
    // tall. Two topic questions of three statements make 8 rows and a height of 26 + 8 * 22 + 4 =
    // 206.
    for (const ItemStats& q : t.questions) rows += 1 + static_cast<int>(q.statements.size());
    const int height = kTop + rows * kRowH + 4;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height
        << "\" role=\"img\" aria-label=\"Доли верных ответов по вопросам: " << esc(t.test)
        << "\" shape-rendering=\"crispEdges\">\n";
    // Drawn before the bars, which then cover the lines; they stay visible in the gaps between
    // rows. The dashed 20 and 90 stand for kHardShare and kEasyShare and are written out here, so
    // they must be kept in step. 20 % lies at 48 + 64 = 112.
    for (int p : {0, 20, 50, 90, 100}) {
        const int x = kLabelW + kBarW * p / 100;
        out << "<line x1=\"" << x << "\" y1=\"" << kTop - 4 << "\" x2=\"" << x << "\" y2=\"" << height
            << "\" stroke=\"#888\" stroke-width=\"1\"" << (p == 20 || p == 90 ? " stroke-dasharray=\"3,3\"" : "")
            << "/>\n";
        // 100 % is where the bars end; its label would run into 90 %'s.
        if (p != 100)
            out << "<text x=\"" << x << "\" y=\"" << kTop - 8 << "\" text-anchor=\"middle\">" << p << " %</text>\n";
    }
    int y = kTop;
    for (const ItemStats& q : t.questions) {
        bar(out, q, t.topic, y);
        y += kRowH;
        for (const ItemStats& s : q.statements) {
            bar(out, s, false, y);
            y += kRowH;
        }
    }
    out << "</svg>\n";
}

// One table line, for a question or a statement. The cells must keep the order of the header
// written in WriteItemsHtml.
void row(std::ostream& out, const ItemStats& s, bool whole) {
    out << "<tr" << (whole ? " class=\"whole\"" : "") << "><td class=\"n\">" << number(s) << "</td><td>" << esc(s.text)
        << "</td><td class=\"n\">" << s.right << " из " << s.answered << "</td><td class=\"n\">"
        << (s.answered ? Decimal(s.share()) : "—") << "</td><td class=\"n\">" << Decimal(s.discrimination)
        << "</td><td>";
    // For a topic question as a whole the cell stays empty: its sums mix statements with different
    // right options, and the rows below give the counts one by one.
    if (!whole) {
        for (std::size_t j = 0; j < s.options.size(); ++j)
            out << (j ? "<br>" : "") << (s.options[j].right ? "<b>" : "") << j + 1 << ". " << esc(s.options[j].text)
                << " — " << s.options[j].chosen << (s.options[j].right ? " (верный)</b>" : "");
        if (s.unanswered) out << "<br>без ответа — " << s.unanswered;
    }
    out << "</td><td class=\"flags\">";
    for (std::size_t i = 0; i < s.flags.size(); ++i) out << (i ? "; " : "") << FlagText(s.flags[i]);
    out << "</td></tr>\n";
}

}  // namespace

void WriteItemsHtml(const ItemsReport& report, std::ostream& out) {
    out << kHead;
    out << "<p class=\"files\">Журнал" << (report.files.size() > 1 ? "ы" : "") << " ответов: ";
    for (std::size_t i = 0; i < report.files.size(); ++i) out << (i ? ", " : "") << esc(report.files[i]);
    out << "</p>\n";
    // The chart and its heading share one div that is kept from breaking across printed pages; the
    // table stands outside it, since it may run over several.
    for (const TestItems& t : report.tests) {
        out << "<div class=\"chart\">\n<h2>" << esc(t.test) << "</h2>\n<p class=\"about\">Записей: " << t.records
            << "</p>\n";
        chart(out, t);
        out << "</div>\n<table>\n<thead><tr><th>№</th><th>" << (t.topic ? "Задача, утверждение" : "Вопрос")
            << "</th><th>Верно</th><th>Доля</th><th>Различение</th><th>Выборы вариантов</th><th>Замечания</th></tr>"
               "</thead>\n<tbody>\n";
        for (const ItemStats& q : t.questions) {
            row(out, q, t.topic);
            for (const ItemStats& s : q.statements) row(out, s, false);
        }
        out << "</tbody>\n</table>\n";
    }
    if (report.tests.empty()) out << "<p>В журналах ответов нет ни одной записи.</p>\n";
    if (!report.problems.empty()) {
        out << "<h2>Пропущено и замечания</h2>\n<ul class=\"problems\">\n";
        for (const Problem& p : report.problems)
            out << "<li>" << esc(report.files[p.file]) << ":" << p.line << ": " << esc(p.message) << "</li>\n";
        out << "</ul>\n";
    }
    out << "</body>\n</html>\n";
}

}  // namespace results
