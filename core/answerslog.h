// The answers log beside the results log: one record per finished test with
// every question's (and statement's) option chosen and whether it was
// right. Windows-1251, CR LF, records one after another, each ended by an
// empty line:
//
//   Ответы теста: Общий тест
//   Фамилия: Иванов
//   Имя: Пётр
//   Оценка за тест: «хорошо»
//   Дата сдачи: 30.12.2026              (as in the results log)
//   Время: 2026-12-30 14:05:33          (local)
//   Вопрос 1: <question text>
//   Вариант 1: <option text>            (each option of the question)
//   Ответ 1: верно; выбран 2; верный 2  (general test)
//   Утверждение 2.1: <statement text>   (topic tasks: each statement,
//   Ответ 2.1: неверно; выбран 1; верный 3   then its answer)
//   <empty line>
//
// "выбран нет": no option was checked; "верный нет": the bank's answer
// matches no option. Control characters in texts are written as blanks.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "core/answers.h"

namespace tutor {

// UTF-8 file name, in the folder of the results log.
inline constexpr char kAnswersLogName[] = "Ответы тестированных.txt";
std::string AnswersLogPath(const std::string& resultsLogPath);

// One record's bytes, its empty line included.
std::string AnswersRecord(const TestAnswers& answers);

// Makes an empty answers log where nothing is yet; throws IoError where the
// folder takes no new file. (TestRuns appends to it as to the results log.)
void MakeAnswersLog(const std::string& path);

// Reading back.
enum class AnswersEncoding { Windows1251, Utf8 };

struct AnswersProblem {
    enum Kind {
        TornRecord,  // a record that breaks off or holds a line out of place; skipped whole
        StrayLines,  // lines outside any record, skipped
    } kind = TornRecord;
    std::uint64_t line = 0;      // first line concerned
    std::uint64_t lastLine = 0;  // last line skipped
};

// Told what a log holds, in file order. Texts of a record are in the file's
// encoding (a log re-saved as UTF-8 is read as such).
class AnswersSink {
public:
    virtual ~AnswersSink() = default;
    virtual void encoding(AnswersEncoding enc) { (void)enc; }
    virtual void record(const TestAnswers& answers, std::uint64_t line) { (void)answers, (void)line; }
    virtual void problem(const AnswersProblem& p) { (void)p; }
};

// A file that cannot be read; err is the errno.
class AnswersFileError : public std::exception {
public:
    AnswersFileError(std::string path, int err) : path_(std::move(path)), err_(err) {}
    const char* what() const noexcept override { return "answers log cannot be read"; }
    const std::string& path() const { return path_; }
    int err() const { return err_; }

private:
    std::string path_;
    int err_;
};

void ParseAnswersLog(std::string_view bytes, AnswersSink& sink);
// Reads the file a line at a time; throws AnswersFileError.
void ReadAnswersLog(const std::string& path, AnswersSink& sink);

}  // namespace tutor
