// --items --json: each question of each test one entry, with its share of
// right answers as a number and its option counts; a topic question holds
// its statements as entries of the same shape.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

#include "results/items.h"

namespace results {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Turns a missing value into an explicit null, so the key is there in either case.
QJsonValue orNull(std::optional<double> v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// Builds the entry for a question or a statement; whole marks a topic question, which alone gets
// "statements". The counts are cast to double, the number type of JSON in Qt, which is exact up to
// 2^53.
QJsonObject entry(const ItemStats& s, bool whole) {
    QJsonObject o{{"question", s.question},
                  {"text", q(s.text)},
                  {"answered", static_cast<double>(s.answered)},
                  {"right", static_cast<double>(s.right)},
                  {"share_right", s.answered ? QJsonValue(s.share()) : QJsonValue(QJsonValue::Null)},
                  {"discrimination", orNull(s.discrimination)},
                  {"right_option", s.rightOption ? QJsonValue(s.rightOption) : QJsonValue(QJsonValue::Null)},
                  {"unanswered", static_cast<double>(s.unanswered)}};
    // Left out for a question, so the presence of the key tells a statement from its question.
    if (s.statement) o.insert("statement", s.statement);
    QJsonArray options;
    for (std::size_t j = 0; j < s.options.size(); ++j) {
        QJsonObject opt{{"option", static_cast<int>(j) + 1},
                        {"text", q(s.options[j].text)},
                        {"chosen", static_cast<double>(s.options[j].chosen)}};
        // A topic question sums its statements, whose right options may differ, so none of its
        // options is marked.
        if (!whole) opt.insert("right", s.options[j].right);
        options.append(opt);
    }
    o.insert("options", options);
    QJsonArray flags;
    for (ItemFlag f : s.flags) flags.append(FlagId(f));
    o.insert("flags", flags);
    if (whole) {
        QJsonArray statements;
        // Goes one level deep: with whole false the call does not look for statements again.
        for (const ItemStats& st : s.statements) statements.append(entry(st, false));
        o.insert("statements", statements);
    }
    return o;
}

}  // namespace

void WriteItemsJson(const ItemsReport& report, std::ostream& out) {
    QJsonArray files, tests, problems;
    for (const std::string& f : report.files) files.append(q(f));
    for (const TestItems& t : report.tests) {
        QJsonArray questions;
        for (const ItemStats& s : t.questions) questions.append(entry(s, t.topic));
        tests.append(QJsonObject{{"test", q(t.test)},
                                 {"topic", t.topic},
                                 {"records", static_cast<double>(t.records)},
                                 {"questions", questions}});
    }
    // The index p.file is resolved to the file's name here, so a reader need not match it with
    // "files".
    for (const Problem& p : report.problems)
        problems.append(QJsonObject{
            {"file", q(report.files[p.file])}, {"line", static_cast<double>(p.line)}, {"message", q(p.message)}});
    const QByteArray b = QJsonDocument(QJsonObject{{"files", files}, {"tests", tests}, {"problems", problems}})
                             .toJson(QJsonDocument::Indented);
    // toJson gives UTF-8 bytes, written by length in one piece.
    out.write(b.constData(), b.size());
}

}  // namespace results
