// Reading a results log back record by record, to show that it holds only
// whole records, and running a write in a child process.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/texts.h"
#include "testsupport/system.h"

namespace tutor::testutil {

struct LogRecord {
    std::string student, test, grade, date;
};

// The records after `prior`, or false when anything there is not a whole
// record (*badAt is then where that record starts).
inline bool wholeRecords(const std::string& log, const std::string& prior, std::vector<LogRecord>* out,
                         std::size_t* badAt = nullptr) {
    if (log.compare(0, prior.size(), prior) != 0) return false;
    std::size_t at = prior.size();
    auto field = [&](const char* label, std::string& value) {
        const std::string l = label;
        if (log.compare(at, l.size(), l) != 0) return false;
        const std::size_t end = log.find("\r\n", at + l.size());
        if (end == std::string::npos) return false;
        value = log.substr(at + l.size(), end - at - l.size());
        if (value.find_first_of("\r\n") != std::string::npos) return false;
        at = end + 2;
        return true;
    };
    while (at < log.size()) {
        LogRecord r;
        if (badAt) *badAt = at;
        if (!field(texts::kLogStudent, r.student) || !field(texts::kLogTestName, r.test) ||
            !field(texts::kLogGrade, r.grade) || !field(texts::kLogDate, r.date) || log.compare(at, 2, "\r\n") != 0)
            return false;
        at += 2;
        if (out) out->push_back(r);
    }
    return true;
}

// Runs `body` in a child process; returns what it returned (at most 255),
// or -1 when the child died of a signal.
inline int inChild(const std::function<int()>& body) {
    return sys::inChild(body);
}

}  // namespace tutor::testutil
