// The command line of logic-bank-check.
#include <ostream>

#include "checker/bankcheck.h"

namespace bankcheck {

namespace {

constexpr char kUsage[] =
    "Использование: logic-bank-check [--kind general|topic] [--json] [ФАЙЛ...]\n"
    "Проверяет банки вопросов тем же загрузчиком, что и сама программа, и говорит, что в них исправить.\n"
    "Без файлов проверяет пять банков в папке «Тесты» текущей папки, а также файл теории и журнал\n"
    "результатов, как их откроет программа (в журнал ничего не пишется). Файл «Общий тест.txt»\n"
    "проверяется как общий тест, остальные — как задачи по теме.\n"
    "  --kind general|topic  проверять все файлы как общий тест (general) или как задачи по теме (topic)\n"
    "  --json                вывести для каждого файла строку JSON с тем, что загрузит программа\n"
    "  --help                показать эту справку\n"
    "Код выхода: 0 — замечаний нет, 1 — есть замечания, 2 — неверный вызов или файл не удалось прочитать.\n";

int UsageError(std::ostream& err, const std::string& what) {
    err << "logic-bank-check: " << what << "\n" << kUsage;
    return 2;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Screen* screen) {
    bool json = false;
    std::optional<Kind> kind;
    std::vector<std::string> files;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!options || a == "-" || a.empty() || a[0] != '-') {
            files.push_back(a);
        } else if (a == "--") {
            options = false;
        } else if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--kind" || a.rfind("--kind=", 0) == 0) {
            std::string value;
            if (a == "--kind") {
                if (i + 1 == args.size()) return UsageError(err, "после --kind нужно general или topic");
                value = args[++i];
            } else {
                value = a.substr(7);
            }
            if (value == "general") kind = Kind::General;
            else if (value == "topic") kind = Kind::Topic;
            else return UsageError(err, "после --kind нужно general или topic, а не «" + SanitizeUtf8(value) + "»");
        } else {
            return UsageError(err, "неизвестный параметр «" + SanitizeUtf8(a) + "»");
        }
    }

    std::vector<std::pair<std::string, Kind>> jobs;
    const bool lab = files.empty();
    if (lab) {
        jobs.emplace_back(tutor::kGeneralTestPath, Kind::General);
        for (const tutor::TopicVariant& v : tutor::kTopicVariants) jobs.emplace_back(v.path, Kind::Topic);
    } else {
        for (const std::string& f : files) jobs.emplace_back(f, KindForPath(f));
    }

    std::size_t checked = 0, withProblems = 0, problems = 0;
    bool unreadable = false;
    auto tell = [&](const FileReport& r) {
        ++checked;
        if (!r.problems.empty()) ++withProblems;
        problems += r.problems.size();
        unreadable = unreadable || r.unreadable;
        out << (json ? JsonLine(r) : TextLines(r));
    };
    for (const auto& [path, defaultKind] : jobs) tell(CheckFile(path, kind.value_or(defaultKind), screen));
    if (lab)
        for (const FileReport& r : CheckWorkingFolder()) tell(r);
    if (!json) {
        out << "Проверено файлов: " << checked;
        if (problems == 0) out << "; замечаний нет.\n";
        else out << "; с замечаниями: " << withProblems << "; замечаний всего: " << problems << ".\n";
    }
    out.flush();
    if (unreadable) return 2;
    return withProblems > 0 ? 1 : 0;
}

}  // namespace bankcheck
