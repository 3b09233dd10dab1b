// Aligned tables for the terminal. Widths come from a first pass over the
// logs, so memory stays the same whatever their length.
#include <cmath>
#include <cstdio>
#include <ostream>

#include "results/outputs.h"

namespace results {

namespace {

constexpr std::size_t kFlushAt = 1 << 16;

void pad(std::string& out, std::string_view cell, std::size_t width, bool right) {
    std::size_t w = DisplayWidth(cell);
    std::string fill(width > w ? width - w : 0, ' ');
    if (right) out += fill;
    out += cell;
    if (!right) out += fill;
}

// Cells of one line, padded; the last column is not padded on the right.
void line(std::string& out, const std::vector<std::string>& cells, const std::vector<std::size_t>& widths,
          const std::vector<bool>& right) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += "  ";
        if (i + 1 == cells.size() && !right[i]) out += cells[i];
        else pad(out, cells[i], widths[i], right[i]);
    }
    out += '\n';
}

void rule(std::string& out, const std::vector<std::size_t>& widths) {
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i) out += "  ";
        for (std::size_t k = 0; k < widths[i]; ++k) out += "─";
    }
    out += '\n';
}

}  // namespace

std::string MeanText(const TestSummary& t) {
    double m = t.meanMark();
    if (std::isnan(m)) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", m);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

void WriteTable(Source& src, std::ostream& out) {
    const std::vector<std::string> head = {"№", "Фамилия", "Имя", "Тест", "Оценка", "Дата"};
    const std::vector<bool> right = {true, false, false, false, false, false};
    std::vector<std::size_t> widths;
    for (const auto& h : head) widths.push_back(DisplayWidth(h));
    std::uint64_t count = 0;
    src.visit([&](const Row& r) {
        ++count;
        const std::string* cells[] = {&r.surname, &r.firstName, &r.test, &r.grade, &r.date};
        for (int i = 0; i < 5; ++i) {
            std::size_t w = DisplayWidth(ForTerminal(*cells[i]));
            if (w > widths[i + 1]) widths[i + 1] = w;
        }
    });
    widths[0] = std::max(widths[0], std::to_string(count).size());

    std::string buf;
    line(buf, head, widths, right);
    rule(buf, widths);
    std::uint64_t n = 0;
    std::vector<std::string> cells(6);
    src.visit([&](const Row& r) {
        cells[0] = std::to_string(++n);
        cells[1] = ForTerminal(r.surname);
        cells[2] = ForTerminal(r.firstName);
        cells[3] = ForTerminal(r.test);
        cells[4] = ForTerminal(r.grade);
        cells[5] = ForTerminal(r.date);
        line(buf, cells, widths, right);
        if (buf.size() >= kFlushAt) {
            out << buf;
            buf.clear();
        }
    });
    out << buf;
}

void WriteSummaryTable(Source& src, std::ostream& out) {
    Summariser s;
    src.visit([&](const Row& r) { s.add(r); });
    const std::vector<std::string> head = {"Тест",        "Отлично", "Хорошо", "Удовлетворительно", "Неудовлетворительно",
                                           "Без отметки", "Всего",   "Средняя отметка"};
    const std::vector<bool> right = {false, true, true, true, true, true, true, true};
    std::vector<std::vector<std::string>> rows;
    for (const TestSummary& t : s.take()) {
        std::vector<std::string> cells = {ForTerminal(t.test)};
        for (int m : {5, 4, 3, 2, 0}) cells.push_back(std::to_string(t.byMark[m]));
        cells.push_back(std::to_string(t.total));
        std::string mean = MeanText(t);
        cells.push_back(mean.empty() ? "—" : mean);
        rows.push_back(std::move(cells));
    }
    std::vector<std::size_t> widths;
    for (const auto& h : head) widths.push_back(DisplayWidth(h));
    for (const auto& r : rows)
        for (std::size_t i = 0; i < r.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(r[i]));
    std::string buf;
    line(buf, head, widths, right);
    rule(buf, widths);
    for (const auto& r : rows) line(buf, r, widths, right);
    out << buf;
}

}  // namespace results
