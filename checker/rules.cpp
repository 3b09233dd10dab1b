// The findings' ids and weights. An id, once published, keeps its meaning:
// scripts and editors filter on it; docs/schemas/bank-check.schema.json lists them.
#include <stdexcept>

#include "checker/bankcheck.h"

namespace bankcheck {

const std::vector<Rule>& Rules() {
    using enum Severity;
    static const std::vector<Rule> rules = {
        // The file as a whole.
        {"cannot-open", Error},
        {"not-a-regular-file", Error},
        {"too-large", Error},
        {"read-error", Error},
        {"out-of-memory", Error},
        {"check-failed", Error},
        {"encoding-utf8", Error},
        {"encoding-utf16", Error},
        {"encoding-unmappable", Warning},  // a character Windows-1251 has not
        {"cr-line-ends", Error},
        // What the loader does with it.
        {"load-refused", Error},
        {"not-a-number", Error},
        {"empty-bank", Error},
        {"unfinished-question", Error},
        {"trailing-empty-lines", Warning},
        {"question-count", Error},
        {"lost-dash", Error},
        {"glued-lines", Warning},
        {"general-shift", Error},
        {"separator-not-empty", Warning},
        // Bytes and characters.
        {"lone-cr", Warning},
        {"ctrl-z", Error},
        {"nul-byte", Error},
        {"lone-ampersand", Warning},
        // Questions a student gets.
        {"empty-question", Error},
        {"statement-without-full-stop", Error},
        {"answer-mismatch", Error},
        {"empty-answer", Error},
        {"guessable-key", Warning},
        {"repeated-statement", Warning},
        {"question-overlap", Warning},
        {"statement-overlap", Warning},
        {"option-too-wide", Warning},
        // The working folder.
        {"theory-missing", Error},
        {"theory-not-a-file", Error},
        {"theory-too-large", Error},
        {"theory-unreadable", Error},
        {"theory-empty", Warning},
        {"log-missing", Error},
        {"log-not-a-file", Error},
        {"log-not-writable", Error},
        {"log-encoding", Warning},         // re-saved as UTF-8: records in two encodings
        {"log-records-waiting", Warning},  // in this computer's outbox
        {"outbox-unreadable", Warning},
    };
    return rules;
}

const Rule& RuleOf(std::string_view id) {
    for (const Rule& r : Rules())
        if (id == r.id) return r;
    throw std::logic_error("no checker rule " + std::string(id));
}

}  // namespace bankcheck
