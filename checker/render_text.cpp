// The report as the teacher reads it: one line per problem.
#include "checker/bankcheck.h"

namespace bankcheck {

std::string TextLines(const FileReport& r) {
    const std::string file = SanitizeUtf8(r.file);
    std::string out;
    for (const Problem& p : r.problems) {
        out += file;
        if (p.line > 0) out += ":" + std::to_string(p.line);
        out += ": " + p.message + "\n";
    }
    return out;
}

}  // namespace bankcheck
