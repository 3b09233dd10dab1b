// --items as a terminal table and as a spreadsheet (UTF-8 with a BOM, ";",
// CR LF, as the records' CSV).
#include <algorithm>
#include <ostream>

#include "results/items.h"

namespace results {

namespace {

// In terminal columns; longer question texts are shortened by cut().
constexpr std::size_t kTextWidth = 60;

std::string number(const ItemStats& s) {
    return s.statement ? std::to_string(s.question) + "." + std::to_string(s.statement) : std::to_string(s.question);
}

// The CSV passes ", " because its fields are separated by ";", and the default would force quotes
// around any item with two flags.
std::string flags(const ItemStats& s, const char* between = "; ") {
    std::string out;
    for (ItemFlag f : s.flags) out += (out.empty() ? "" : between) + std::string(FlagText(f));
    return out;
}

// "1: 2*  2: 1  3: 0", the right option starred.
std::string choices(const ItemStats& s) {
    std::string out;
    for (std::size_t j = 0; j < s.options.size(); ++j) {
        if (j) out += "  ";
        out += std::to_string(j + 1) + ": " + std::to_string(s.options[j].chosen) + (s.options[j].right ? "*" : "");
    }
    if (s.unanswered) out += "  без ответа: " + std::to_string(s.unanswered);
    return out;
}

// Shortens a text to width - 1 characters and an ellipsis: at width 60, 59 characters are kept.
// width must be at least 1, as width - 1 would wrap around at 0.
std::string cut(const std::string& utf8, std::size_t width) {
    if (DisplayWidth(utf8) <= width) return utf8;
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character. Counting the others and stopping just
        // before one of them keeps a multi-byte letter from being split.
        const bool starts = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        if (starts && ++shown > width - 1) break;
        out += utf8[i];
    }
    return out + "…";
}

// Two passes: the first finds the widest cell of each column, the second pads to it plus two
// spaces. Widths come from DisplayWidth, because a Cyrillic letter takes two bytes but one column.
void table(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& r : rows)
        for (std::size_t c = 0; c < r.size(); ++c) {
            if (widths.size() <= c) widths.push_back(0);
            widths[c] = std::max(widths[c], DisplayWidth(r[c]));
        }
    for (const auto& r : rows) {
        std::string line;
        for (std::size_t c = 0; c < r.size(); ++c) {
            line += r[c];
            // The last cell is not padded. The difference cannot go below zero, since widths[c] is
            // the maximum over these same cells.
            if (c + 1 < r.size()) line += std::string(widths[c] - DisplayWidth(r[c]) + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << ForTerminal(line) << "\n";
    }
}

// The order of the cells must match the header row in WriteItemsTable. The text comes last, so its
// length does not push other columns aside.
std::vector<std::string> row(const ItemStats& s, bool whole) {
    return {number(s),
            std::to_string(s.right) + " из " + std::to_string(s.answered),
            Decimal(s.answered ? std::optional<double>(s.share()) : std::nullopt),
            Decimal(s.discrimination),
            whole ? std::string() : choices(s),
            flags(s),
            cut(s.text, kTextWidth)};
}

// A field quoted where it holds ";", a quote or a line end; a text that a
// spreadsheet would run as a formula gets an apostrophe first.
std::string csvText(const std::string& s) {
    // The apostrophe is put in before the quoting and so ends up inside the quotes: =A;1 becomes
    // "'=A;1".
    std::string f = s;
    if (!f.empty() && (f[0] == '=' || f[0] == '+' || f[0] == '-' || f[0] == '@' || f[0] == '\t' || f[0] == '\r'))
        f.insert(0, "'");
    if (f.find_first_of(";\"\r\n") == std::string::npos) return f;
    std::string q = "\"";
    for (char c : f) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

}  // namespace

// Problems are not repeated here; ReadItems has already sent them to err.
void WriteItemsTable(const ItemsReport& report, std::ostream& out) {
    bool first = true;
    for (const TestItems& t : report.tests) {
        if (!first) out << "\n";
        first = false;
        out << ForTerminal("Тест «" + t.test + "»: записей " + std::to_string(t.records)) << "\n";
        std::vector<std::vector<std::string>> rows{{"№", "Верно", "Доля", "Различение", "Выборы (* верный)",
                                                    "Замечания", t.topic ? "Задача, утверждение" : "Вопрос"}};
        for (const ItemStats& q : t.questions) {
            rows.push_back(row(q, t.topic));
            for (const ItemStats& s : q.statements) rows.push_back(row(s, false));
        }
        table(out, rows);
    }
    if (report.tests.empty()) out << "В журналах ответов нет ни одной записи.\n";
}

void WriteItemsCsv(const ItemsReport& report, std::ostream& out) {
    // The largest number of options in the whole report sets the number of option columns, so rows
    // of different tests line up under one header.
    std::size_t options = 0;
    for (const TestItems& t : report.tests)
        for (const ItemStats& q : t.questions) options = std::max(options, q.options.size());
    std::string text =
        "\xEF\xBB\xBF"
        "Тест;Вопрос;Утверждение;Текст;Ответов;Верно;Доля верных;Различение;Верный вариант;"
        "Без ответа";
    for (std::size_t j = 1; j <= options; ++j) text += ";Вариант " + std::to_string(j);
    text += ";Замечания\r\n";
    // Writes the ten fixed fields in header order, then the options, then the flags. Unknown
    // figures become empty fields rather than a dash, which keeps the columns numeric.
    // Discrimination bypasses csvText, so a negative value such as -0,25 gets no apostrophe.
    auto line = [&](const TestItems& t, const ItemStats& s, bool whole) {
        text += csvText(t.test) + ";" + std::to_string(s.question) + ";" +
                (s.statement ? std::to_string(s.statement) : std::string()) + ";" + csvText(s.text) + ";" +
                std::to_string(s.answered) + ";" + std::to_string(s.right) + ";" +
                (s.answered ? Decimal(s.share()) : std::string()) + ";" +
                (s.discrimination ? Decimal(s.discrimination) : std::string()) + ";" +
                (s.rightOption ? std::to_string(s.rightOption) : std::string()) + ";" +
                (whole ? std::string() : std::to_string(s.unanswered));
        // Runs to the common number of columns, not the item's own: with 5 columns an item of 3
        // options ends in two empty fields, and a topic question as a whole leaves all five empty.
        for (std::size_t j = 0; j < options; ++j)
            text += ";" + (!whole && j < s.options.size() ? std::to_string(s.options[j].chosen) : std::string());
        text += ";" + csvText(flags(s, ", ")) + "\r\n";
    };
    for (const TestItems& t : report.tests)
        for (const ItemStats& q : t.questions) {
            line(t, q, t.topic);
            for (const ItemStats& s : q.statements) line(t, s, false);
        }
    out << text;
}

}  // namespace results
