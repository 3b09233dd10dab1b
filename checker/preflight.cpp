// The lab pre-flight: the theory file and the results log of the working
// folder, opened as the program will open them. Nothing is written.
#include <cerrno>

#include "checker/bankcheck.h"
#include "core/outbox.h"
#include "core/platform_files.h"
#include "core/resultslog.h"
#include "reference/theorytext.h"

namespace bankcheck {

namespace {

// Sets the three failure fields together. It adds no problem to the report: each caller words its
// own.
void Fail(FileReport& r, const tutor::IoError& e) {
    r.failed = true;
    r.errorCode = e.code();
    r.errorMessage = e.what();
}

// Each branch but the last ends with one problem and leaves the file unread. The kind of path is
// settled first, so that a missing file and a folder get their own advice and not a general read
// error.
FileReport CheckTheory() {
    FileReport r;
    r.file = tutor::kTheoryFilePath;
    r.kind = Kind::Theory;
    const std::string name = std::string("«") + tutor::kTheoryFilePath + "»";
    namespace platform = tutor::platform;
    const platform::PathKind kind = platform::pathKind(r.file);
    // Opened only to test the size. The condition that uses it asks for a regular file first, so a
    // pipe or a device is never opened through it.
    platform::InputFile sized;
    if (kind == platform::PathKind::None) {
        r.problems.push_back({0,
                              "нет файла теории " + name +
                                  " в рабочей папке: окно теории покажет ошибку "
                                  "вместо текста; положите файл рядом с папкой «Тесты»",
                              "theory-missing"});
    } else if (kind == platform::PathKind::Folder) {
        r.problems.push_back({0,
                              "на месте файла теории " + name +
                                  " папка: окно теории покажет ошибку вместо "
                                  "текста; положите на её место сам файл",
                              "theory-not-a-file"});
    } else if (kind == platform::PathKind::RegularFile && sized.open(r.file, kMaxFileBytes) == platform::kOverBound) {
        // Told before the reader is called, so a file of the wrong sort and great size is not
        // loaded into memory.
        r.problems.push_back({0,
                              "файл теории больше " + std::to_string(kMaxFileBytes) +
                                  " байт: это не тот файл; положите на его место файл теории",
                              "theory-too-large"});
    } else {
        // Whatever the branches above did not settle comes here, including paths that are neither
        // a file nor a folder. The reader is the program's own, so the message quoted on failure
        // is the one the theory window would show. An empty file counts as loaded but still gets a
        // problem.
        try {
            const std::string text = tutor::readTheoryFile(r.file);
            r.loaded = true;
            if (text.empty())
                r.problems.push_back({0, "файл теории пуст: окно теории откроется без текста", "theory-empty"});
        } catch (const tutor::TheoryFileError& e) {
            r.failed = true;
            r.errorMessage = e.what();
            r.problems.push_back({0,
                                  "файл теории не читается: окно теории покажет «" + SanitizeUtf8(e.what()) +
                                      "»; проверьте права на файл и что это обычный файл",
                                  "theory-unreadable"});
        }
    }
    return r;
}

// The program appends Windows-1251; the records of a log an editor re-saved
// as UTF-8 come in two encodings from then on.
void CheckLogEncoding(FileReport& r) {
    // The sink overrides only the report on encodings and keeps a copy, which is read after the
    // log has been gone through.
    struct Found : tutor::LogSink {
        tutor::LogEncodings e;
        void encodings(const tutor::LogEncodings& found) override { e = found; }
    } found;
    try {
        tutor::ReadResultsLog(r.file, found);
    } catch (const tutor::LogFileError&) {
        return;  // told by the checks of the file itself
    }
    const tutor::LogEncodings& e = found.e;
    if (e.allCp1251()) return;
    // Goes into two of the three messages below; a log wholly in UTF-8 has no mixed records to
    // warn of.
    const std::string advice =
        "; logic-results читает каждую запись в её кодировке, но редактор покажет часть "
        "записей искажёнными";
    // The counts pick the case. No record in Windows-1251 means the log was saved whole in UTF-8.
    // No record in UTF-8, though the log did not pass the test above, is put down to the mark at
    // its start. Otherwise it is mixed: 12 records in UTF-8 and 3 in Windows-1251 give the last
    // message with both numbers.
    if (e.cp1251 == 0)
        r.problems.push_back({0,
                              "журнал результатов сохранён в UTF-8, а не в Windows-1251, а программа дописывает "
                              "записи в Windows-1251; сохраните его в Windows-1251, пока в него не дописаны записи",
                              "log-encoding"});
    else if (e.utf8 == 0)
        r.problems.push_back({0,
                              "журнал результатов начинается с метки UTF-8, а записи в нём в Windows-1251" + advice +
                                  "; откройте его как Windows-1251 и сохраните в Windows-1251",
                              "log-encoding"});
    else
        r.problems.push_back({0,
                              "журнал результатов не в Windows-1251: записей в UTF-8 — " + std::to_string(e.utf8) +
                                  ", в Windows-1251 — " + std::to_string(e.cp1251) +
                                  " (его пересохранили в UTF-8, а программа дописывает в Windows-1251)" + advice +
                                  "; не сохраняйте журнал из редактора в UTF-8",
                              "log-encoding"});
}

// The steps go from the path to its contents to the right to write. Each early return leaves the
// report not loaded; only a successful probe at the end sets that flag.
FileReport CheckResultsLogFile() {
    FileReport r;
    r.file = tutor::kResultsLogPath;
    r.kind = Kind::ResultsLog;
    // The consequence common to several messages. It has no stop at its end, as each message goes
    // on with a semicolon and its own advice.
    const std::string lost = "каждый законченный тест кончится ошибкой, и оценка не попадёт в журнал";
    namespace platform = tutor::platform;
    int err = 0;
    const platform::PathKind kind = platform::pathKind(r.file, &err);
    if (kind == platform::PathKind::None) {
        Fail(r, tutor::IoError::fromErrno(err));
        // The order narrows down the cause. A link whose target is gone also counts as no file, so
        // it is asked about first; then a missing folder, which points to a wrong working
        // directory; what remains is a folder without its log.
        if (platform::isLink(r.file))
            r.problems.push_back({0,
                                  "журнал результатов — ссылка на файл, которого нет: " + lost +
                                      "; исправьте ссылку или положите на её место пустой файл",
                                  "log-missing"});
        else if (platform::pathKind("Тесты") != platform::PathKind::Folder)
            r.problems.push_back({0,
                                  "в рабочей папке нет папки «Тесты», а с ней и журнала результатов: " + lost +
                                      "; запускайте проверку из папки программы",
                                  "log-missing"});
        else
            r.problems.push_back({0,
                                  "нет журнала результатов, а программа не создаёт его сама: " + lost +
                                      "; создайте пустой файл с этим именем",
                                  "log-missing"});
        return r;
    }
    if (kind == platform::PathKind::Folder) {
        // The path exists, so no system error has come with it; EISDIR is supplied by hand to give
        // the report a code and a message.
        Fail(r, tutor::IoError::fromErrno(EISDIR));
        r.problems.push_back(
            {0, "на месте журнала результатов папка: " + lost + "; положите на её место пустой файл с этим именем",
             "log-not-a-file"});
        return r;
    }
    // Returned before the log is read or probed: opening a pipe or a device could block or have
    // effects of its own.
    if (kind != platform::PathKind::RegularFile) {
        r.problems.push_back({0,
                              "на месте журнала результатов не обычный файл, а канал, устройство или сокет: " + lost +
                                  "; положите на его место пустой файл",
                              "log-not-a-file"});
        return r;
    }
    // Done before the probe, so a log that can't be written may get an encoding problem as well. A
    // log that can't be read adds nothing here.
    CheckLogEncoding(r);
    // Opened for appending as the program opens it, and closed unwritten.
    err = platform::probeAppend(r.file);
    if (err == 0) {
        r.loaded = true;
        return r;
    }
    const tutor::IoError e = tutor::IoError::fromErrno(err);
    Fail(r, e);
    // General advice, replaced when the error names a cause: a read-only disk calls for another
    // mount, denied access for a change of rights. Any other code keeps this text.
    std::string why = "проверьте права на файл";
    if (err == EROFS)
        why = "диск или сетевая папка с журналом подключены только для чтения; подключите их с правом записи";
    else if (err == EACCES || err == EPERM)
        why = "дайте ученикам право записи в этот файл и снимите с него «только чтение»";
    r.problems.push_back({0,
                          "в журнал результатов нельзя дописать: программа покажет «" + SanitizeUtf8(e.what()) +
                              ".» после каждого теста, и оценка не попадёт в журнал; " + why,
                          "log-not-writable"});
    return r;
}

// Records a save on this computer could not write to the log, kept until
// the program delivers them.
FileReport CheckResultsLog() {
    // The waiting records are counted however the check of the file ended, since a log that is
    // missing or locked is just when they pile up. Their problems join the same report, after
    // those of the file.
    FileReport r = CheckResultsLogFile();
    const tutor::Outbox outbox;
    std::size_t unreadable = 0;
    // One call yields both numbers: the size of the returned list is the records waiting, and the
    // second argument receives the count of files that could not be read.
    const std::size_t waiting = outbox.waiting(r.file, &unreadable).size();
    if (waiting > 0)
        r.problems.push_back({0,
                              "на этом компьютере ждут записи в журнал результатов: " + std::to_string(waiting) +
                                  "; их не удалось записать после теста, и программа допишет их при следующем "
                                  "тесте или запуске, когда журнал будет доступен для записи",
                              "log-records-waiting"});
    if (unreadable > 0)
        r.problems.push_back({0,
                              "в папке неотправленных записей этого компьютера «" + SanitizeUtf8(outbox.folder()) +
                                  "» есть файлы, которые не читаются: " + std::to_string(unreadable) +
                                  "; программа их не отправит, посмотрите их вручную",
                              "outbox-unreadable"});
    return r;
}

}  // namespace

std::vector<FileReport> CheckWorkingFolder() {
    std::vector<FileReport> reports;
    // The order is fixed, theory first and then the log, and the handler below relies on it. Each
    // check has its own try, so a failure in the first does not keep the second from running.
    for (FileReport (*check)() : {CheckTheory, CheckResultsLog}) {
        try {
            reports.push_back(check());
        } catch (const std::exception& e) {
            // The report the check was filling is lost with the exception, so a new one is made.
            // An empty list means that the theory check threw; otherwise it was the log check,
            // because the first always leaves one report, even when it fails.
            FileReport r;
            r.file = reports.empty() ? tutor::kTheoryFilePath : tutor::kResultsLogPath;
            r.kind = reports.empty() ? Kind::Theory : Kind::ResultsLog;
            r.problems.push_back({0, "проверка прервалась: " + SanitizeUtf8(e.what()), "check-failed"});
            reports.push_back(std::move(r));
        }
    }
    return reports;
}

}  // namespace bankcheck
