// Which records a teacher asked for: by test, by student, by a date range.
#pragma once

#include <QDate>

#include <optional>
#include <string>
#include <vector>

namespace results {

struct Row;

struct Filter {
    std::vector<std::string> tests;     // any of them; letter case aside
    std::vector<std::string> students;  // "Фамилия" or "Фамилия Имя"; any of them
    std::optional<QDate> from, to;      // both ends in

    bool active() const { return !tests.empty() || !students.empty() || from || to; }
    bool byDate() const { return from || to; }
    // A record whose date cannot be read is outside any date range.
    bool matches(const Row& r) const;
};

// "30.12.2026", "2026-12-30" and the other forms a system's short date has
// written into logs ("30.12.26", "12/30/26", "30 Dec 2026"); nothing for others.
std::optional<QDate> ParseLogDate(const std::string& text);
// What a teacher may type: "30.12.2026" or "2026-12-30".
std::optional<QDate> ParseDateArgument(const std::string& text);

}  // namespace results
