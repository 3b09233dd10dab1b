// Every text the tool says about a log, in one place.
#include <cerrno>
#include <cstring>

#include "results/source.h"

namespace results {

namespace {

// "«Оценка за тест:»": the label as the log spells it, without its blank.
std::string labelName(int index, const ToUtf8& utf8) {
    std::string s = utf8.fromCp1251(tutor::LogLabel(index, tutor::LogEncoding::Windows1251));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return "«" + s + "»";
}

std::string lines(std::uint64_t first, std::uint64_t last) {
    if (first == last) return "строка " + std::to_string(first);
    return "строки " + std::to_string(first) + "–" + std::to_string(last);
}

}  // namespace

std::string ProblemText(const tutor::LogProblem& p, const ToUtf8& utf8) {
    using K = tutor::LogProblemKind;
    switch (p.kind) {
    case K::Utf8File:
        return p.utf8Valid ? "файл сохранён в UTF-8, а не в Windows-1251; прочитан как UTF-8"
                           : "файл помечен как UTF-8, но не весь в UTF-8; прочитан как UTF-8, "
                             "неверные байты заменены знаком «\xEF\xBF\xBD»";
    case K::TornRecord: {
        std::string s = "запись не закончена: ";
        if (p.brokenAt) s += "на месте строки " + labelName(p.missingLabel, utf8) + " строка " + std::to_string(p.brokenAt);
        else s += "файл кончается раньше строки " + labelName(p.missingLabel, utf8);
        return s + "; пропущены " + lines(p.line, p.lastLine);
    }
    case K::StrayLines:
        return p.line == p.lastLine ? "строка не входит ни в одну запись и пропущена"
                                    : lines(p.line, p.lastLine) + " не входят ни в одну запись и пропущены";
    case K::NoEmptyLine: return "после записи нет пустой строки; запись прочитана";
    case K::UnknownGrade:
        return "оценки \"" + utf8(p.grade) + "\" нет в школьной шкале; запись прочитана без отметки";
    }
    return {};
}

std::string FileErrorText(int err) {
    switch (err) {
    case ENOENT: return "нет такого файла";
    case ENOTDIR: return "путь идёт через файл, а не папку";
    case EISDIR: return "это папка, а не файл";
    case EACCES:
    case EPERM: return "нет прав на чтение";
    default: return std::string("не читается: ") + std::strerror(err);
    }
}

}  // namespace results
