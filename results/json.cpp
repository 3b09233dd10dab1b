// JSON: the records written straight from the log's bytes, as Qt's
// QJsonDocument writes them (keys in its order, its escapes); the summary
// and the problems, few, through QJsonDocument itself. Only the problems
// are held until the end.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <array>
#include <charconv>
#include <cmath>
#include <ostream>

#include "results/outputs.h"

namespace results {

namespace {

constexpr std::size_t kFlushAt = 1 << 20;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

void put(std::ostream& out, const QJsonObject& o) {
    QByteArray b = QJsonDocument(o).toJson(QJsonDocument::Compact);
    out.write(b.constData(), b.size());
}

void problems(Source& src, std::ostream& out) {
    out << "\"problems\":[";
    bool first = true;
    for (const Problem& p : src.problems()) {
        out << (first ? "\n" : ",\n");
        first = false;
        put(out,
            QJsonObject{
                {"file", q(src.files()[p.file])}, {"line", static_cast<double>(p.line)}, {"message", q(p.message)}});
    }
    out << "\n]}\n";
}

// The bytes that QJsonDocument escapes; the rest of valid UTF-8 it writes
// as it is (ToUtf8 gives valid UTF-8 only).
constexpr auto kEscaped = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = true;
    t['"'] = t['\\'] = true;
    return t;
}();

void escape(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!kEscaped[u]) {
            out += c;
            continue;
        }
        out += '\\';
        switch (u) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '\b':
                out += 'b';
                break;
            case '\f':
                out += 'f';
                break;
            case '\n':
                out += 'n';
                break;
            case '\r':
                out += 'r';
                break;
            case '\t':
                out += 't';
                break;
            default:
                out += "u00";
                out += hex[u >> 4];
                out += hex[u & 15];
        }
    }
}

// A text field of the log, converted into out and escaped where needed.
void text(std::string& out, std::string_view bytes, const ToUtf8& utf8) {
    out += '"';
    const std::size_t at = out.size();
    if (utf8.appendTelling(out, bytes, kEscaped.data())) {
        const std::string converted = out.substr(at);
        out.resize(at);
        escape(out, converted);
    }
    out += '"';
}

void number(std::string& out, std::uint64_t n) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// A file name as QJsonDocument writes it, quotes included: a name need not
// be UTF-8, and Qt's reading of one that is not is kept.
std::string fileText(const std::string& name) {
    QByteArray b = QJsonDocument(QJsonArray{q(name)}).toJson(QJsonDocument::Compact);
    return b.mid(1, b.size() - 2).toStdString();
}

// One record, each after ",\n"; keys in QJsonObject's order.
void record(std::string& out, const RawRow& r, const std::string* file) {
    out += ",\n{\"date\":";
    text(out, r.rec.date, r.utf8);
    if (file) {
        out += ",\"file\":";
        out += *file;
    }
    out += ",\"firstName\":";
    text(out, r.rec.firstName, r.utf8);
    out += ",\"grade\":";
    text(out, r.rec.grade, r.utf8);
    out += ",\"line\":";
    number(out, r.rec.line);
    out += ",\"mark\":";
    if (r.rec.mark) out += static_cast<char>('0' + r.rec.mark);
    else out += "null";
    out += ",\"surname\":";
    text(out, r.rec.surname, r.utf8);
    out += ",\"test\":";
    text(out, r.rec.test, r.utf8);
    out += '}';
}

}  // namespace

void WriteJson(Source& src, std::ostream& out, bool summary) {
    if (summary) {
        out << "{\"tests\":[";
        bool first = true;
        for (const TestSummary& t : Summarise(src)) {
            QJsonArray grades;
            for (int m : {5, 4, 3, 2}) {
                std::string grade(tutor::GradeForMark(m, tutor::LogEncoding::Utf8));
                grades.append(
                    QJsonObject{{"grade", q(grade)}, {"mark", m}, {"count", static_cast<double>(t.byMark[m])}});
            }
            grades.append(QJsonObject{
                {"grade", QJsonValue::Null}, {"mark", QJsonValue::Null}, {"count", static_cast<double>(t.byMark[0])}});
            double mean = t.meanMark();
            out << (first ? "\n" : ",\n");
            first = false;
            put(out, QJsonObject{{"test", q(t.test)},
                                 {"records", static_cast<double>(t.total)},
                                 {"grades", grades},
                                 {"meanMark", std::isnan(mean) ? QJsonValue(QJsonValue::Null) : QJsonValue(mean)}});
        }
        out << "\n],\n";
        problems(src, out);
        return;
    }
    std::vector<std::string> files;
    if (src.files().size() > 1)
        for (const std::string& f : src.files()) files.push_back(fileText(f));
    auto format = [&](const RawRow& r, std::string& text) {
        record(text, r, files.empty() ? nullptr : &files[r.file]);
    };
    out << "{\"records\":[";
    // Every record comes after ",\n"; the first one's comma is dropped.
    bool first = true;
    auto write = [&](std::string& text) {
        std::size_t from = first && !text.empty() ? 1 : 0;
        if (from) first = false;
        out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
    };
    if (src.latest() || src.filtered()) {
        std::string buf;
        src.visitRaw([&](const RawRow& r) {
            format(r, buf);
            if (buf.size() >= kFlushAt) {
                write(buf);
                buf.clear();
            }
        });
        write(buf);
    } else {
        src.visitInPieces(format, write);
    }
    out << "\n],\n";
    problems(src, out);
}

}  // namespace results
