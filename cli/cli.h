// The command line of logic-tutor, logic-bank-check and logic-results:
// parsed by QCommandLineParser, with one help style (in Russian, the form
// help2man reads) and --version.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace cli {

// The project's version, as CMake knows it.
const char* version();

struct Tool {
    QString name;      // "logic-bank-check"
    QString synopsis;  // after the name: "[ПАРАМЕТР...] [ФАЙЛ...]"
    QString about;     // after the usage line: one paragraph a line, wrapped here
    QString footer;    // after the options, the same; a line starting with a blank is kept
};

class Parser {
public:
    explicit Parser(Tool tool);

    // An option of the tool; `needs` words what the value must be, for the
    // message when it is missing ("general или topic").
    void add(const QCommandLineOption& option, const QString& needs = {});

    enum class Outcome { Run, Help, Version, Error };
    // Arguments without the program's name. Bytes pass through unchanged:
    // each is read as Latin-1, so file names that are not UTF-8 survive.
    Outcome parse(const std::vector<std::string>& args);

    bool isSet(const QCommandLineOption& option) const { return parser_.isSet(option); }
    std::string value(const QCommandLineOption& option) const;
    std::vector<std::string> values(const QCommandLineOption& option) const;
    std::vector<std::string> positional() const;

    // "logic-bank-check 0.1\n"
    std::string versionText() const;
    std::string helpText() const;
    // "logic-bank-check: неизвестный параметр «--fix»\n" and the help, for stderr.
    std::string errorText(const std::string& what) const;
    // What parse() found wrong, in Russian.
    const std::string& error() const { return error_; }

private:
    Tool tool_;
    QCommandLineParser parser_;
    QList<QCommandLineOption> options_;
    std::map<QString, QString> needs_;
    QCommandLineOption help_, version_;
    std::string error_;
};

// Latin-1 bytes of an argument back as the bytes given.
std::string bytes(const QString& latin1);

}  // namespace cli
