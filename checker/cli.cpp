// The command line of logic-bank-check.
#include <istream>
#include <iterator>
#include <ostream>

#include "checker/bankcheck.h"
#include "cli/cli.h"

namespace bankcheck {

namespace {

// The help text states what RunCli does: the default set of banks, the meaning of "-" and the
// three exit codes. A change there has to be repeated here.
const cli::Tool kTool{
    QStringLiteral("logic-bank-check"), QStringLiteral("[ПАРАМЕТР...] [ФАЙЛ...]"),
    QStringLiteral(
        "Проверяет банки вопросов тем же загрузчиком, что и сама программа, и говорит, что в них исправить. "
        "Без файлов проверяет пять банков в папке «Тесты» текущей папки, а также файл теории и журнал "
        "результатов, как их откроет программа (в журнал ничего не пишется). Файл «Общий тест.txt» проверяется "
        "как общий тест, остальные — как задачи по теме; ФАЙЛ «-» — стандартный ввод.\n\n"
        "Замечания выводятся строками «ФАЙЛ:СТРОКА:СТОЛБЕЦ: error|warning: текст [правило]», о файле в целом — "
        "«ФАЙЛ: error: текст [правило]». Банк в UTF-8 или UTF-16 получает одно замечание о кодировке, а "
        "остальное проверяется в тексте, каким он станет в Windows-1251."),
    QStringLiteral("Код выхода:\n"
                   "  0  замечаний нет\n"
                   "  1  есть замечания\n"
                   "  2  неверный вызов, или файл не удалось прочитать")};

}  // namespace

// Parses the arguments, makes a list of jobs, passes every report through tell(), and works out
// the status from what tell() counted. A usage error returns before any bank is opened.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Screen* screen,
           std::istream* in) {
    // The third argument names a value, so --kind requires one; --json below has none and is a
    // plain switch.
    const QCommandLineOption kindOption(
        QStringList{QStringLiteral("kind")},
        QStringLiteral("проверять все файлы как общий тест (general) или как задачи по теме (topic)"),
        QStringLiteral("general|topic"));
    const QCommandLineOption jsonOption(
        QStringList{QStringLiteral("json")},
        QStringLiteral("вывести для каждого файла строку JSON с тем, что загрузит программа, и замечаниями "
                       "(её JSON Schema в исходниках — docs/schemas/bank-check.schema.json)"));
    cli::Parser parser(kTool);
    parser.add(kindOption, QStringLiteral("general или topic"));
    parser.add(jsonOption);
    switch (parser.parse(args)) {
        case cli::Parser::Outcome::Help:
            out << parser.helpText();
            return 0;
        case cli::Parser::Outcome::Version:
            out << parser.versionText();
            return 0;
        case cli::Parser::Outcome::Error:
            // The error text may quote an argument that is not UTF-8, so it is sanitized before it
            // is printed.
            err << parser.errorText(SanitizeUtf8(parser.error()));
            return 2;
        case cli::Parser::Outcome::Run:
            break;
    }
    const bool json = parser.isSet(jsonOption);
    // Stays empty without --kind. When set, it overrides the kind of every job, the default banks
    // included: with "--kind topic" even "Общий тест.txt" is checked as a topic bank.
    std::optional<Kind> kind;
    if (parser.isSet(kindOption)) {
        const std::string value = parser.value(kindOption);
        // Only the two exact words pass. Anything else goes to err, and the comma expression then
        // yields status 2.
        if (value == "general") kind = Kind::General;
        else if (value == "topic") kind = Kind::Topic;
        else
            return err << parser.errorText("после --kind нужно general или topic, а не «" + SanitizeUtf8(value) + "»"),
                   2;
    }
    const std::vector<std::string> files = parser.positional();

    // Kept in the order of the command line; a file named twice is checked and counted twice.
    std::vector<std::pair<std::string, Kind>> jobs;
    const bool lab = files.empty();
    if (lab) {
        jobs.emplace_back(tutor::kGeneralTestPath, Kind::General);
        for (const tutor::TopicVariant& v : tutor::kTopicVariants) jobs.emplace_back(v.path, Kind::Topic);
    } else {
        for (const std::string& f : files) jobs.emplace_back(f, KindForPath(f));
    }

    std::size_t checked = 0, withProblems = 0, problems = 0;
    bool unreadable = false, stdinRead = false;
    // The one place where a report is both counted and printed, so the summary and the exit status
    // agree with the output. One unreadable file leaves the flag set for the rest of the run.
    auto tell = [&](const FileReport& r) {
        ++checked;
        if (!r.problems.empty()) ++withProblems;
        problems += r.problems.size();
        unreadable = unreadable || r.unreadable;
        out << (json ? JsonLine(r) : TextLines(r));
    };
    for (const auto& [path, defaultKind] : jobs) {
        if (path != kStdinName) {
            tell(CheckFile(path, kind.value_or(defaultKind), screen));
            continue;
        }
        // The input is read once; a second "-" finds it at its end.
        std::string bytes;
        // With no stream, or at a second "-", bytes stays empty and is checked as an empty bank.
        if (in && !stdinRead) {
            stdinRead = true;
            // One byte past the bound is enough to tell a file too large.
            std::istreambuf_iterator<char> it(*in), end;
            // Stops at kMaxFileBytes + 1 bytes, so an endless input cannot fill the memory.
            for (; it != end && bytes.size() <= kMaxFileBytes; ++it) bytes.push_back(*it);
        }
        // KindForPath takes "-" for a topic bank, so a general bank on the standard input needs
        // "--kind general".
        tell(CheckBytes(kStdinName, std::move(bytes), kind.value_or(defaultKind), screen));
    }
    // Only the run without file names looks at the theory file and the results log, and --kind has
    // no effect on them.
    if (lab)
        for (const FileReport& r : CheckWorkingFolder()) tell(r);
    // Left out with --json, where every line of the output has to be a JSON document.
    if (!json) {
        out << "Проверено файлов: " << checked;
        if (problems == 0) out << "; замечаний нет.\n";
        else out << "; с замечаниями: " << withProblems << "; замечаний всего: " << problems << ".\n";
    }
    out.flush();
    // Comes before the test for problems: a run with both findings and an unreadable file returns
    // 2. Warnings count as problems too, so a single one gives 1.
    if (unreadable) return 2;
    return withProblems > 0 ? 1 : 0;
}

}  // namespace bankcheck
