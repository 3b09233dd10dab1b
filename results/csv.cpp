// Spreadsheet output for a Russian locale: UTF-8 with a BOM, ";" between
// fields, CR LF. Quoting is done here: the few CSV libraries packaged quote
// every field, and the bytes must stay as spreadsheets expect.
#include <array>
#include <charconv>
#include <ostream>

#include "outputs.h"

namespace results {

namespace {

constexpr std::size_t kFlushAt = 1 << 20;

constexpr auto kQuoted = [] {
    std::array<bool, 256> t{};
    t[';'] = t['"'] = t['\r'] = t['\n'] = true;
    return t;
}();

bool needsQuotes(std::string_view f) {
    bool any = false;
    for (char c : f) any |= kQuoted[static_cast<unsigned char>(c)];
    return any;
}

void field(std::string& out, std::string_view f) {
    if (!needsQuotes(f)) {
        out += f;
        return;
    }
    out += '"';
    for (char c : f) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void number(std::string& out, std::uint64_t n) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, res.ptr);
}

}  // namespace

void WriteCsv(Source& src, std::ostream& out, bool latest) {
    const bool several = src.files().size() > 1;
    std::string buf = "\xEF\xBB\xBF" "Фамилия;Имя;Тест;Оценка;Отметка;Дата;Строка";
    if (several) buf += ";Файл";
    buf += "\r\n";
    auto row = [&](const Row& r, std::string& buf) {  // buf: the piece's text
        field(buf, r.surname);
        buf += ';';
        field(buf, r.firstName);
        buf += ';';
        field(buf, r.test);
        buf += ';';
        field(buf, r.grade);
        buf += ';';
        if (r.mark) buf += static_cast<char>('0' + r.mark);
        buf += ';';
        field(buf, r.date);
        buf += ';';
        number(buf, r.line);
        if (several) {
            buf += ';';
            field(buf, src.files()[r.file]);
        }
        buf += "\r\n";
    };
    auto write = [&](std::string& text) { out.write(text.data(), static_cast<std::streamsize>(text.size())); };
    write(buf);
    if (!latest) {
        src.visitInPieces(row, write);
        return;
    }
    buf.clear();
    src.visit([&](const Row& r) {
        row(r, buf);
        if (buf.size() >= kFlushAt) {
            write(buf);
            buf.clear();
        }
    });
    write(buf);
}

void WriteSummaryCsv(Source& src, std::ostream& out) {
    Summariser s;
    src.visit([&](const Row& r) { s.add(r); });
    std::string buf = "\xEF\xBB\xBF"
                      "Тест;Отлично;Хорошо;Удовлетворительно;Неудовлетворительно;Без отметки;Всего;Средняя отметка\r\n";
    for (const TestSummary& t : s.take()) {
        field(buf, t.test);
        for (int m : {5, 4, 3, 2, 0}) {
            buf += ';';
            number(buf, t.byMark[m]);
        }
        buf += ';';
        number(buf, t.total);
        buf += ';';
        buf += MeanText(t);
        buf += "\r\n";
    }
    out << buf;
}

}  // namespace results
