// Aligned tables for the terminal. Widths come from a first pass over the
// logs, so memory stays the same whatever their length.
#include <array>
#include <charconv>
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

// The bytes of a log after which ForTerminal may change the converted
// text: controls, and what starts a C1 control (Windows-1251 has one).
constexpr std::array<bool, 256> acting(unsigned char c1Start) {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = true;
    t[0x7F] = t[c1Start] = true;
    return t;
}
constexpr auto kCp1251Acting = acting(0x98);  // U+0098
constexpr auto kUtf8Acting = acting(0xC2);    // also «», and so on: the slow way for those

// A record's cells converted straight into out and padded. Each byte of a
// Windows-1251 log is one character, and ForTerminal keeps the count of
// characters, so widths need no conversion there.
class RecordLine {
public:
    void put(std::string& out, const RawRow& r, std::uint64_t n, const std::vector<std::size_t>& widths) {
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out.append(widths[0] - static_cast<std::size_t>(end - digits), ' ');
        out.append(digits, end);
        const std::string_view cells[] = {r.rec.surname, r.rec.firstName, r.rec.test, r.rec.grade, r.rec.date};
        const bool cp1251 = r.utf8.source() == tutor::LogEncoding::Windows1251;
        const bool* mayAct = cp1251 ? kCp1251Acting.data() : kUtf8Acting.data();
        std::size_t gap = 2;  // the separator, after the cell before's padding
        for (int i = 0; i < 5; ++i) {
            out.append(gap, ' ');
            const std::size_t at = out.size();
            if (r.utf8.appendTelling(out, cells[i], mayAct)) {
                const std::string converted = out.substr(at);
                out.resize(at);
                out += ForTerminal(converted);
            }
            const std::size_t w = cp1251 ? cells[i].size() : DisplayWidth(std::string_view(out).substr(at));
            gap = (widths[i + 1] > w ? widths[i + 1] - w : 0) + 2;
        }
        out += '\n';
    }
    // Characters of a cell on the terminal.
    std::size_t width(std::string_view bytes, const ToUtf8& utf8) {
        if (utf8.source() == tutor::LogEncoding::Windows1251) return bytes.size();
        cell_.clear();
        utf8.append(cell_, bytes);
        return DisplayWidth(cell_);
    }

private:
    std::string cell_;
};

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
    RecordLine record;
    src.visitRaw([&](const RawRow& r) {
        ++count;
        const std::string_view cells[] = {r.rec.surname, r.rec.firstName, r.rec.test, r.rec.grade, r.rec.date};
        for (int i = 0; i < 5; ++i) widths[i + 1] = std::max(widths[i + 1], record.width(cells[i], r.utf8));
    });
    widths[0] = std::max(widths[0], std::to_string(count).size());

    std::string buf;
    line(buf, head, widths, right);
    rule(buf, widths);
    std::uint64_t n = 0;
    src.visitRaw([&](const RawRow& r) {
        record.put(buf, r, ++n, widths);
        if (buf.size() >= kFlushAt) {
            out << buf;
            buf.clear();
        }
    });
    out << buf;
}

void WriteSummaryTable(Source& src, std::ostream& out) {
    const std::vector<std::string> head = {
        "Тест",        "Отлично", "Хорошо",         "Удовлетворительно", "Неудовлетворительно",
        "Без отметки", "Всего",   "Средняя отметка"};
    const std::vector<bool> right = {false, true, true, true, true, true, true, true};
    std::vector<std::vector<std::string>> rows;
    for (const TestSummary& t : Summarise(src)) {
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
