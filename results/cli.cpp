#include <fstream>
#include <ostream>
#include <stdexcept>

#include "results/outputs.h"
#include "results/waiting.h"

namespace results {

namespace {

constexpr char kDefaultLog[] = "Тесты/Список тестированных.txt";

constexpr char kUsage[] =
    "Использование: logic-results [--csv | --json | --html ФАЙЛ] [--latest] [--summary] [ЖУРНАЛ...]\n"
    "Читает журнал результатов (без ЖУРНАЛА: «Тесты/Список тестированных.txt» текущей папки).\n"
    "  --csv        для электронной таблицы: UTF-8 с BOM, «;» между полями, CR LF\n"
    "  --json       записи и замечания в JSON\n"
    "  --html ФАЙЛ  страница с диаграммой оценок по каждому тесту и таблицей; печатается на A4\n"
    "  --latest     только последняя запись каждого ученика по каждому тесту\n"
    "  --summary    по каждому тесту: сколько каких оценок и средняя отметка\n"
    "Замечания о журнале выводятся в stderr как ФАЙЛ:СТРОКА: текст.\n"
    "Код выхода: 0 — прочитано без замечаний, 1 — с замечаниями, 2 — ошибка запуска или журнал не читается.\n";

enum class Format { Table, Csv, Json, Html };

int usageError(std::ostream& err, const std::string& what) {
    err << "logic-results: " << what << "\n" << kUsage;
    return 2;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Format format = Format::Table;
    bool latest = false, summary = false, formatGiven = false, optionsEnd = false;
    std::string htmlFile;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
            continue;
        }
        Format f;
        if (a == "--") {
            optionsEnd = true;
            continue;
        } else if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (a == "--latest") {
            latest = true;
            continue;
        } else if (a == "--summary") {
            summary = true;
            continue;
        } else if (a == "--csv") {
            f = Format::Csv;
        } else if (a == "--json") {
            f = Format::Json;
        } else if (a == "--html") {
            if (i + 1 == args.size()) return usageError(err, "после --html нужно имя файла страницы");
            htmlFile = args[++i];
            f = Format::Html;
        } else {
            return usageError(err, "неизвестный ключ " + a);
        }
        if (formatGiven && f != format) return usageError(err, "можно выбрать только один из --csv, --json, --html");
        format = f;
        formatGiven = true;
    }
    if (files.empty()) files.push_back(kDefaultLog);

    try {
        Source src(files, latest, err);
        switch (format) {
        case Format::Table: summary ? WriteSummaryTable(src, out) : WriteTable(src, out); break;
        case Format::Csv: summary ? WriteSummaryCsv(src, out) : WriteCsv(src, out, latest); break;
        case Format::Json: WriteJson(src, out, summary); break;
        case Format::Html: {
            std::ofstream page(htmlFile, std::ios::binary | std::ios::trunc);
            if (!page) {
                err << htmlFile << ":0: не удаётся создать страницу\n";
                return 2;
            }
            WriteHtml(src, page, summary);
            page.close();
            if (!page) {
                err << htmlFile << ":0: страница записана не полностью\n";
                return 2;
            }
            break;
        }
        }
        out.flush();
        if (!out) {
            err << "logic-results: вывод записан не полностью\n";
            return 2;
        }
        return TellWaiting(files, src.exitStatus(), err);
    } catch (const std::exception& e) {
        err << "logic-results: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace results
