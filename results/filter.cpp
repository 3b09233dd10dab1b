/*
 * Decides whether a log record passes the teacher's choices, and reads the dates this needs.
 * Filter::matches checks test, student and date in turn and stops at the first that fails; a kind
 * not asked for is skipped, so an empty Filter passes every record. Dates from logs and from the
 * command line share one parser and differ in the formats they allow.
 */
#include "results/filter.h"

#include <QLocale>
#include <QString>

#include <cstring>

#include "results/source.h"

namespace results {

namespace {

QString simplified(const std::string& s) {
    return QString::fromStdString(s).simplified();
}

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first format that fits wins, so their order settles ambiguous dates: from a log, "3/4/2026"
// is 4 March, while "30/12/2026" gets to dd/MM/yyyy because there is no month 30.
std::optional<QDate> parse(const std::string& text, std::initializer_list<const char*> formats) {
    // The program's own form, without the cost of a format.
    if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
        int n[3] = {}, at = 0;
        bool digits = true;
        for (const auto& [from, to] : {std::pair{0, 2}, {3, 5}, {6, 10}}) {
            for (int i = from; i < to; ++i) {
                digits = digits && text[i] >= '0' && text[i] <= '9';
                n[at] = n[at] * 10 + (text[i] - '0');
            }
            ++at;
        }
        const QDate d(n[2], n[1], n[0]);
        if (digits && d.isValid()) return d;
    }
    const QString s = simplified(text);
    for (const char* f : formats) {
        // The English month names of the C locale, whatever the user's locale.
        QDate d = QLocale::c().toDate(s, QString::fromLatin1(f));
        if (!d.isValid()) continue;
        // Two-digit years are of this century, not Qt's 1900s.
        if (!std::strstr(f, "yyyy")) d = d.addYears(100);
        return d;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QDate> ParseLogDate(const std::string& text) {
    return parse(
        text, {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "yyyy-MM-dd", "M/d/yy", "M/d/yyyy", "d MMM yyyy", "dd/MM/yyyy"});
}

std::optional<QDate> ParseDateArgument(const std::string& text) {
    return parse(text, {"d.M.yyyy", "yyyy-M-d"});
}

bool Filter::matches(const Row& r) const {
    if (!tests.empty()) {
        const QString test = simplified(r.test);
        bool any = false;
        for (const std::string& t : tests) any = any || same(simplified(t), test);
        if (!any) return false;
    }
    if (!students.empty()) {
        // A wanted name must equal the surname or the full name as a whole, after runs of spaces
        // are collapsed on both sides; a part of a surname does not match.
        const QString surname = simplified(r.surname), full = simplified(r.surname + " " + r.firstName);
        bool any = false;
        for (const std::string& s : students) {
            const QString wanted = simplified(s);
            any = any || same(wanted, surname) || same(wanted, full);
        }
        if (!any) return false;
    }
    if (byDate()) {
        const std::optional<QDate> d = ParseLogDate(r.date);
        if (!d || (from && *d < *from) || (to && *d > *to)) return false;
    }
    return true;
}

}  // namespace results
