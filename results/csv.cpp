// Spreadsheet output for a Russian locale: UTF-8 with a BOM, ";" between
// fields, CR LF. Quoting is done here: the few CSV libraries packaged quote
// every field, and the bytes must stay as spreadsheets expect.
#include <array>
#include <charconv>
#include <ostream>

#include "results/outputs.h"

namespace results {

namespace {

constexpr std::size_t kFlushAt = 1 << 20;

constexpr auto kQuoted = [] {
    std::array<bool, 256> t{};
    t[';'] = t['"'] = t['\r'] = t['\n'] = true;
    return t;
}();

// A spreadsheet takes a field that begins with one of these for a formula:
// a name such as "=HYPERLINK(...)" would run. An apostrophe in front keeps
// it text, as spreadsheets expect.
constexpr auto kFormulaStart = [] {
    std::array<bool, 256> t{};
    t['='] = t['+'] = t['-'] = t['@'] = t['\t'] = t['\r'] = true;
    return t;
}();

bool needsQuotes(std::string_view f) {
    bool any = false;
    for (char c : f) any |= kQuoted[static_cast<unsigned char>(c)];
    return any;
}

// A field as it is (conv null) or converted; the characters that call for
// quotes or an apostrophe are ASCII, the same before and after.
void field(std::string& out, std::string_view f, const ToUtf8* conv = nullptr) {
    const std::size_t at = out.size();
    if (!f.empty() && kFormulaStart[static_cast<unsigned char>(f.front())]) out += '\'';
    if (conv ? !conv->appendTelling(out, f, kQuoted.data()) : !needsQuotes(f)) {
        if (!conv) out += f;
        return;
    }
    std::string text = out.substr(at);
    if (!conv) text += f;
    out.resize(at);
    out += '"';
    for (char c : text) {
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

// One row; texts[0..4] are surname, first name, test, grade, date.
void row(std::string& out, const std::string_view (&texts)[5], const ToUtf8* conv, int mark, std::uint64_t line,
         const std::string* file) {
    for (int i = 0; i < 5; ++i) {
        if (i == 4) {
            if (mark) out += static_cast<char>('0' + mark);
            out += ';';
        }
        field(out, texts[i], conv);
        out += ';';
    }
    number(out, line);
    if (file) {
        out += ';';
        field(out, *file);
    }
    out += "\r\n";
}

}  // namespace

void WriteCsv(Source& src, std::ostream& out, bool latest) {
    const bool several = src.files().size() > 1;
    std::string buf =
        "\xEF\xBB\xBF"
        "Фамилия;Имя;Тест;Оценка;Отметка;Дата;Строка";
    if (several) buf += ";Файл";
    buf += "\r\n";
    auto write = [&](std::string& text) { out.write(text.data(), static_cast<std::streamsize>(text.size())); };
    write(buf);
    if (!latest) {
        // Converted straight from the log's bytes into the piece's text.
        src.visitInPieces(
            [&](const RawRow& r, std::string& text) {
                const std::string_view texts[5] = {r.rec.surname, r.rec.firstName, r.rec.test, r.rec.grade, r.rec.date};
                row(text, texts, &r.utf8, r.rec.mark, r.rec.line, several ? &src.files()[r.file] : nullptr);
            },
            write);
        return;
    }
    buf.clear();
    src.visit([&](const Row& r) {
        const std::string_view texts[5] = {r.surname, r.firstName, r.test, r.grade, r.date};
        row(buf, texts, nullptr, r.mark, r.line, several ? &src.files()[r.file] : nullptr);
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
    std::string buf =
        "\xEF\xBB\xBF"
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
