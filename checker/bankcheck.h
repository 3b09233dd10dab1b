// logic-bank-check: reads a question bank through the program's own loaders
// and tells a teacher, in Russian, what in it would go wrong for students.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/runs.h"
#include "core/textfile.h"

namespace bankcheck {

// Theory and ResultsLog are the files of the working folder the program runs in.
enum class Kind { General, Topic, Theory, ResultsLog };

// The checker reads no file larger than the program's own bank bound.
inline constexpr std::size_t kMaxFileBytes = tutor::kMaxBankBytes;

enum class Severity { Error, Warning };

// Every finding has a stable id, told with it in both outputs, so an editor or
// a script can tell findings apart without reading the Russian.
struct Rule {
    const char* id;
    Severity severity;
};
const std::vector<Rule>& Rules();
// The rule of that id; an id outside the table is a fault of the checker.
const Rule& RuleOf(std::string_view id);

struct Problem {
    int line = 0;         // 1-based; 0 when the file as a whole is concerned
    std::string message;  // UTF-8
    std::string rule = "check-failed";
    int column = 1;  // 1-based, in characters of the line; 1 where nothing better is known
    Severity severity() const { return RuleOf(rule).severity; }
};

// What the program would load from one file, and what is wrong with it.
struct FileReport {
    std::string file;  // as named by the user
    Kind kind = Kind::Topic;
    bool loaded = false;
    bool failed = false;           // the program would show an error box
    bool unreadable = false;       // the checker could not read the file whole
    std::optional<int> errorCode;  // runtime I/O code; none for a refusal
    std::string errorMessage;      // the program's own text, UTF-8
    int questionCount = 0;         // topic: head of the file
    int presented = 0;             // topic: questions a run would show
    tutor::GeneralTestTable general;
    tutor::TopicBank topic;
    std::vector<Problem> problems;  // sorted by line
};

// How texts come out on the main window, in pixels past the room they have
// (zero or less when they fit). Texts are Windows-1251.
class Screen {
public:
    virtual ~Screen() = default;
    virtual int generalQuestionOverlap(const std::string& question) = 0;  // into the first option
    virtual int topicQuestionOverlap(const std::string& question) = 0;    // into the statement
    virtual int statementOverlap(const std::string& statement) = 0;       // into the first option
    virtual int optionOverflow(const std::string& caption, int buttonWidth) = 0;
};

// Checks one bank; never throws. Without a screen nothing is measured.
FileReport CheckFile(const std::string& path, Kind kind, Screen* screen = nullptr);
// The same for a bank given as its bytes (the standard input), named `name`.
FileReport CheckBytes(const std::string& name, const std::string& bytes, Kind kind, Screen* screen = nullptr);

// The theory file and the results log of the working folder, as the program
// will open them; writes nothing to either.
std::vector<FileReport> CheckWorkingFolder();

// "Общий тест.txt" is the general bank; any other name a topic bank.
Kind KindForPath(const std::string& path);

// "<file>:<line>:<column>: error|warning: <message> [<rule>]" lines, each
// ending in '\n'; "<file>: error: ..." for the file as a whole.
std::string TextLines(const FileReport& report);
// One JSON document on one line, ending in '\n'.
std::string JsonLine(const FileReport& report);

// The whole command line; returns the exit status (0 clean, 1 problems,
// 2 usage or a file that could not be read). "-" is the standard input.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Screen* screen = nullptr,
           std::istream* in = nullptr);

// How "-" is named in the reports.
inline constexpr char kStdinName[] = "-";

// Helpers, exposed for the tests.
std::string Utf8From1251(std::string_view bytes);
// Replaces bytes that are not UTF-8 with U+FFFD; sets *wasValid when given.
std::string SanitizeUtf8(std::string_view bytes, bool* wasValid = nullptr);
std::string JsonString(std::string_view utf8);
// How answer differs from option when the difference cannot be seen on screen
// (blanks, Latin look-alikes of Cyrillic letters); nothing when it can.
std::optional<std::string> InvisibleDifference(const std::string& answer, const std::string& option);

}  // namespace bankcheck
