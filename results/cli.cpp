/*
 * Takes one call of the results tool from its arguments to its exit code. RunCli declares the
 * options, checks them and fills a Filter; a wrong call ends with 2 before any log is read. When
 * no log is named, defaultLog picks one. With --items the work goes to RunItems, otherwise a
 * Source is built over the logs and handed to the writer for the chosen format. Results go to out,
 * or to the named file with --html, and messages go to err. The state of out is checked before the
 * Source's status goes through TellWaiting to become the exit code.
 */
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fstream>
#include <ostream>
#include <stdexcept>

#include "cli/cli.h"
#include "core/answerslog.h"
#include "results/items.h"
#include "results/outputs.h"
#include "results/waiting.h"

namespace results {

namespace {

// Relative, as defaultLog needs: the same path is tried from the working folder and then joined to
// the program's own folder.
constexpr char kDefaultLog[] = "Тесты/Список тестированных.txt";

// The exit codes promised in the last text are those RunCli returns, so a change to either has to
// be made in both.
const cli::Tool kTool{
    QStringLiteral("logic-results"), QStringLiteral("[ПАРАМЕТР...] [ЖУРНАЛ...]"),
    QStringLiteral("Читает журнал результатов и выводит его записи таблицей. Без ЖУРНАЛА читает «Тесты/Список "
                   "тестированных.txt» текущей папки, а если его там нет — журнал самой программы: в папке "
                   "LOGIC_TUTOR_DIR, если переменная задана, иначе в папке пользователя ($XDG_DATA_HOME/logic-tutor, "
                   "обычно ~/.local/share/logic-tutor), и говорит в stderr, какой файл прочитан. Несколько журналов "
                   "читаются один за другим.\n"
                   "\n"
                   "Замечания о журнале выводятся в stderr строками «ФАЙЛ:СТРОКА: текст»; испорченная запись "
                   "пропускается, остальные читаются."),
    QStringLiteral("Отборы по тесту, ученику и датам можно сочетать; --test и --student можно повторять.\n"
                   "\n"
                   "Код выхода:\n"
                   "  0  прочитано без замечаний\n"
                   "  1  прочитано, есть замечания\n"
                   "  2  неверный вызов, или журнал не читается")};

enum class Format { Table, Csv, Json, Html };

// The log of the working folder, else the program's own, as the launcher
// chooses its folder; with `items`, the answers log beside it.
std::string defaultLog(std::ostream& err, bool items) {
    // The answers log's name is derived from kDefaultLog, so both kinds of log are looked for in
    // the same two places.
    const std::string name = items ? tutor::AnswersLogPath(kDefaultLog) : kDefaultLog;
    if (QFileInfo::exists(QString::fromStdString(name))) return name;
    // A variable set to an empty string counts as unset and leads to the user's data folder.
    QString folder = qEnvironmentVariable("LOGIC_TUTOR_DIR");
    if (folder.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // With no data folder there is nothing to join to: the relative name goes back although it
        // was just found missing, and no note is written.
        if (base.isEmpty()) return name;
        folder = QDir(base).filePath(QStringLiteral("logic-tutor"));
    }
    // Joined without a check that the file exists. With LOGIC_TUTOR_DIR=/srv/tutor the result is
    // /srv/tutor/Тесты/Список тестированных.txt.
    const std::string log = QDir(folder).filePath(QString::fromStdString(name)).toStdString();
    // The note goes to err because out may be a CSV or JSON stream that another program reads.
    err << "logic-results: в текущей папке нет журнала «" << name << "»; читается журнал программы: " << log << "\n";
    return log;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const QCommandLineOption csv(QStringList{QStringLiteral("csv")},
                                 QStringLiteral("для электронной таблицы: UTF-8 с BOM, «;» между полями, CR LF"));
    const QCommandLineOption json(QStringList{QStringLiteral("json")},
                                  QStringLiteral("записи (с --summary — итоги по тестам) и замечания в JSON "
                                                 "(JSON Schema в исходниках — docs/schemas/results.schema.json)"));
    const QCommandLineOption html(QStringList{QStringLiteral("html")},
                                  QStringLiteral("записать в ФАЙЛ страницу с диаграммой оценок по каждому тесту "
                                                 "и таблицей записей; печатается на A4"),
                                  QStringLiteral("ФАЙЛ"));
    const QCommandLineOption latestOption(QStringList{QStringLiteral("latest")},
                                          QStringLiteral("только последняя запись каждого ученика по каждому тесту"));
    const QCommandLineOption summaryOption(
        QStringList{QStringLiteral("summary")},
        QStringLiteral("по каждому тесту: сколько каких оценок и средняя отметка (в таблице, --csv, --json и "
                       "--html)"));
    const QCommandLineOption test(QStringList{QStringLiteral("test")},
                                  QStringLiteral("только записи этого теста, например «Общий тест» (без учёта "
                                                 "регистра)"),
                                  QStringLiteral("ТЕСТ"));
    const QCommandLineOption student(QStringList{QStringLiteral("student")},
                                     QStringLiteral("только записи ученика: «Фамилия» или «Фамилия Имя» (без учёта "
                                                    "регистра)"),
                                     QStringLiteral("УЧЕНИК"));
    const QCommandLineOption from(QStringList{QStringLiteral("from")},
                                  QStringLiteral("только записи с этой даты (ДД.ММ.ГГГГ или ГГГГ-ММ-ДД); запись, "
                                                 "дату которой не прочесть, в отбор по датам не входит"),
                                  QStringLiteral("ДАТА"));
    const QCommandLineOption to(QStringList{QStringLiteral("to")},
                                QStringLiteral("только записи по эту дату включительно"), QStringLiteral("ДАТА"));
    const QCommandLineOption items(
        QStringList{QStringLiteral("items")},
        QStringLiteral("по каждому вопросу каждого теста из журналов ответов (без ЖУРНАЛА — «Тесты/Ответы "
                       "тестированных.txt»): доля верных, выборы вариантов, различение, замечания (в таблице, "
                       "--csv, --json и --html; с отборами и --latest)"));
    // The option objects given to the parser here are the same ones used below to ask for their
    // values, so a new option needs both its object and an add before parse.
    cli::Parser parser(kTool);
    parser.add(csv);
    parser.add(json);
    parser.add(html, QStringLiteral("имя файла страницы"));
    parser.add(latestOption);
    parser.add(summaryOption);
    parser.add(items);
    parser.add(test, QStringLiteral("название теста"));
    parser.add(student, QStringLiteral("фамилия ученика"));
    parser.add(from, QStringLiteral("дата"));
    parser.add(to, QStringLiteral("дата"));
    switch (parser.parse(args)) {
        case cli::Parser::Outcome::Help:
            out << parser.helpText();
            return 0;
        case cli::Parser::Outcome::Version:
            out << parser.versionText();
            return 0;
        case cli::Parser::Outcome::Error:
            err << parser.errorText(ForTerminal(parser.error()));
            return 2;
        case cli::Parser::Outcome::Run:
            break;
    }
    // The sum counts the formats asked for: --csv with --json gives 2 and is refused, while none
    // gives 0 and falls through to Table below.
    const int formats = parser.isSet(csv) + parser.isSet(json) + parser.isSet(html);
    // The comma operator writes the message first and then yields 2 as the return value; the other
    // refusals below use the same form.
    if (formats > 1) return err << parser.errorText("можно выбрать только один из --csv, --json, --html"), 2;
    const Format format = parser.isSet(csv)    ? Format::Csv
                          : parser.isSet(json) ? Format::Json
                          : parser.isSet(html) ? Format::Html
                                               : Format::Table;
    const std::string htmlFile = parser.value(html);
    const bool latest = parser.isSet(latestOption), summary = parser.isSet(summaryOption);
    Filter filter;
    filter.tests = parser.values(test);
    filter.students = parser.values(student);
    // Each option is paired with the end of the range it sets, so both dates share one check. An
    // end that was not asked for stays empty, which Filter takes as open.
    for (const auto& [option, end] : {std::pair{&from, &filter.from}, std::pair{&to, &filter.to}}) {
        if (!parser.isSet(*option)) continue;
        const std::string text = parser.value(*option);
        *end = ParseDateArgument(text);
        // An unreadable date stops the run; leaving the end empty would quietly widen the
        // selection to all dates.
        if (!*end)
            return err << parser.errorText("дата «" + ForTerminal(text) +
                                           "» не прочитана: пишите ДД.ММ.ГГГГ или "
                                           "ГГГГ-ММ-ДД"),
                   2;
    }
    std::vector<std::string> files = parser.positional();
    if (parser.isSet(items)) {
        // Refused before defaultLog is called, so no note about a chosen log comes ahead of the
        // error.
        if (summary) return err << parser.errorText("--items и --summary не сочетаются"), 2;
        if (files.empty()) files.push_back(defaultLog(err, true));
        const ItemsFormat f = format == Format::Csv    ? ItemsFormat::Csv
                              : format == Format::Json ? ItemsFormat::Json
                              : format == Format::Html ? ItemsFormat::Html
                                                       : ItemsFormat::Table;
        return RunItems(f, files, latest, filter, htmlFile, out, err);
    }
    if (files.empty()) files.push_back(defaultLog(err, false));

    try {
        // The filter has to be set before a writer runs, because the writers pull their records
        // from this Source.
        Source src(files, latest, err);
        src.setFilter(filter);
        switch (format) {
            case Format::Table:
                summary ? WriteSummaryTable(src, out) : WriteTable(src, out);
                break;
            // Records left out by a filter take the one-pass path.
            case Format::Csv:
                // WriteCsv's last argument picks its path: false converts raw records in pieces,
                // true takes them one by one through visit. Plain --csv passes false; --csv
                // --latest or --csv --student passes true.
                summary ? WriteSummaryCsv(src, out) : WriteCsv(src, out, latest || filter.active());
                break;
            case Format::Json:
                WriteJson(src, out, summary);
                break;
            case Format::Html:
                // The page goes to its own file and out gets nothing. WritePage has already told
                // err why it failed, so only the code is left to return.
                if (!WritePage(htmlFile, err, [&](std::ostream& p) { WriteHtml(src, p, summary); })) return 2;
                break;
        }
        // Buffered text can still fail to be written, for example on a full disk. The flush brings
        // that out now, so a cut-off result ends with 2 and not with the log's own status.
        out.flush();
        if (!out) {
            err << "logic-results: вывод записан не полностью\n";
            return 2;
        }
        // A null pointer means there is no such record to report. Otherwise the first one is shown
        // by file, line and date text, so the teacher can find it in the log.
        if (const Row* r = src.firstUndated())
            err << "logic-results: записей, дату которых не удалось прочитать, вне отбора по датам: " << src.undated()
                << " (первая — " << src.files()[r->file] << ":" << r->line << ", «" << ForTerminal(r->date) << "»)\n";
        return TellWaiting(files, src.exitStatus(), err);
    } catch (const std::exception& e) {
        // Whatever is thrown while the logs are read or the output is written ends here as code 2;
        // text already sent to out stays there.
        err << "logic-results: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace results
