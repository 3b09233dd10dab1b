// The report as one JSON document per file, with what the program would load.
#include "checker/bankcheck.h"

namespace bankcheck {

namespace {

// The bank's bytes must become UTF-8 before escaping, because JsonString passes bytes from 0x80 up
// through unchanged.
std::string JsonCp1251(const std::string& bytes) {
    return JsonString(Utf8From1251(bytes));
}

// Options count from 1, so the array needs count + 1 elements and element 0 is never read. A count
// of 0 gives "[]".
std::string JsonOptions(const std::string* options, int count) {
    std::string out = "[";
    for (int j = 1; j <= count; ++j) {
        if (j > 1) out += ", ";
        out += JsonCp1251(options[j]);
    }
    return out + "]";
}

// A file that did not load, or one that is neither a general nor a topic bank, gives "[]", so the
// key always holds an array.
std::string JsonQuestions(const FileReport& r) {
    std::string out = "[";
    if (r.loaded && r.kind == Kind::General) {
        for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
            const tutor::ObT& o = r.general[q];
            if (q > 1) out += ", ";
            out += "{\"question\": " + JsonCp1251(o.Question) + ", \"answer\": " + JsonCp1251(o.Answer) +
                   ", \"options\": " + JsonOptions(o.Options, 3) + "}";
        }
    } else if (r.loaded && r.kind == Kind::Topic) {
        // Goes by the blocks actually read, not by the report's questionCount, so the array's
        // length may differ from that field.
        for (int b = 1; b <= r.topic.BlocksRead; ++b) {
            const tutor::TTest& t = r.topic.Tests[b];
            if (b > 1) out += ", ";
            out += "{\"question\": " + JsonCp1251(t.Question) + ", \"statements\": [";
            for (int k = 1; k <= t.StatementCount; ++k) {
                if (k > 1) out += ", ";
                out += "{\"text\": " + JsonCp1251(t.Statements[k].Text) +
                       ", \"answer\": " + JsonCp1251(t.Statements[k].Answer) + "}";
            }
            out += "], \"options\": " + JsonOptions(t.Options, t.OptionCount) + "}";
        }
    }
    return out + "]";
}

// The quotes are part of the result, since it goes into the document as it is; that lets the
// fallback be a bare null.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::General:
            return "\"general\"";
        case Kind::Topic:
            return "\"topic\"";
        case Kind::Theory:
            return "\"theory\"";
        case Kind::ResultsLog:
            return "\"log\"";
    }
    return "null";
}

}  // namespace

// Returns the text with its surrounding quotes, so callers must not add their own. The input has
// to be UTF-8 already.
std::string JsonString(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : utf8) {
        // Where char is signed, a byte such as 0xD0 would be negative, pass the c < 0x20 test
        // below and index kHex out of range.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

std::string JsonLine(const FileReport& r) {
    // The path need not be valid UTF-8, so it is cleaned before it is escaped.
    std::string out = "{\"file\": " + JsonString(SanitizeUtf8(r.file));
    out += std::string(", \"kind\": ") + KindName(r.kind);
    out += std::string(", \"loaded\": ") + (r.loaded ? "true" : "false");
    out += ", \"error\": ";
    if (r.failed)
        out += "{\"code\": " + (r.errorCode ? std::to_string(*r.errorCode) : std::string("null")) +
               ", \"message\": " + JsonString(SanitizeUtf8(r.errorMessage)) + "}";
    else out += "null";
    // These two keys are present only for a topic bank, whether or not it loaded; a reader of the
    // JSON must not count on them for other kinds.
    if (r.kind == Kind::Topic)
        out += ", \"questionCount\": " + std::to_string(r.questionCount) +
               ", \"presented\": " + std::to_string(r.presented);
    out += ", \"questions\": " + JsonQuestions(r);
    out += ", \"problems\": [";
    for (std::size_t i = 0; i < r.problems.size(); ++i) {
        if (i > 0) out += ", ";
        const Problem& p = r.problems[i];
        // A problem with no line concerns the file as a whole, so its column is forced to 0 too.
        out += "{\"line\": " + std::to_string(p.line) + ", \"column\": " + std::to_string(p.line > 0 ? p.column : 0) +
               ", \"severity\": " + (p.severity() == Severity::Error ? "\"error\"" : "\"warning\"") +
               ", \"rule\": " + JsonString(p.rule) + ", \"message\": " + JsonString(p.message) + "}";
    }
    // This is the only line feed in the output, as JsonString escapes those inside strings;
    // reports written one after another can be read a line at a time.
    return out + "]}\n";
}

}  // namespace bankcheck
