// JSON through Qt's QJsonDocument, one record at a time so the records
// stream; only the problems are held until the end.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cmath>
#include <ostream>

#include "results/outputs.h"

namespace results {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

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
        put(out, QJsonObject{{"file", q(src.files()[p.file])},
                             {"line", static_cast<double>(p.line)},
                             {"message", q(p.message)}});
    }
    out << "\n]}\n";
}

}  // namespace

void WriteJson(Source& src, std::ostream& out, bool summary) {
    if (summary) {
        Summariser s;
        src.visit([&](const Row& r) { s.add(r); });
        out << "{\"tests\":[";
        bool first = true;
        for (const TestSummary& t : s.take()) {
            QJsonArray grades;
            for (int m : {5, 4, 3, 2}) {
                std::string grade(tutor::GradeForMark(m, tutor::LogEncoding::Utf8));
                grades.append(QJsonObject{{"grade", q(grade)}, {"mark", m}, {"count", static_cast<double>(t.byMark[m])}});
            }
            grades.append(QJsonObject{{"grade", QJsonValue::Null}, {"mark", QJsonValue::Null},
                                      {"count", static_cast<double>(t.byMark[0])}});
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
    const bool several = src.files().size() > 1;
    out << "{\"records\":[";
    bool first = true;
    src.visit([&](const Row& r) {
        QJsonObject o{{"surname", q(r.surname)},
                      {"firstName", q(r.firstName)},
                      {"test", q(r.test)},
                      {"grade", q(r.grade)},
                      {"mark", r.mark ? QJsonValue(r.mark) : QJsonValue(QJsonValue::Null)},
                      {"date", q(r.date)},
                      {"line", static_cast<double>(r.line)}};
        if (several) o.insert("file", q(src.files()[r.file]));
        out << (first ? "\n" : ",\n");
        first = false;
        put(out, o);
    });
    out << "\n],\n";
    problems(src, out);
}

}  // namespace results
