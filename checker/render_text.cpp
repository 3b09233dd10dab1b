// The report as editors and the teacher read it: one line per problem, in the
// form compilers use, so a quickfix list or a problem matcher jumps to it.
#include "checker/bankcheck.h"

namespace bankcheck {

std::string TextLines(const FileReport& r) {
    const std::string file = SanitizeUtf8(r.file);
    std::string out;
    for (const Problem& p : r.problems) {
        out += file;
        if (p.line > 0) out += ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
        out += p.severity() == Severity::Error ? ": error: " : ": warning: ";
        out += p.message + " [" + p.rule + "]\n";
    }
    return out;
}

}  // namespace bankcheck
