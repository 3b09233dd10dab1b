// Every text the tool says about a log, in one place.
#include <cerrno>
#include <cstring>

#include "results/source.h"

namespace results {

namespace {

// "«Оценка за тест:»": the label as the log spells it, without its blank.
std::string labelName(int index, const ToUtf8& utf8) {
    // The label is asked for in Windows-1251 and converted from that, so it comes out in UTF-8
    // whatever the encoding of the log.
    std::string s = utf8.fromCp1251(tutor::LogLabel(index, tutor::LogEncoding::Windows1251));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return "«" + s + "»";
}

// Both ends are included: 7 and 7 give "строка 7", 7 and 9 give "строки 7–9".
std::string lines(std::uint64_t first, std::uint64_t last) {
    if (first == last) return "строка " + std::to_string(first);
    return "строки " + std::to_string(first) + "–" + std::to_string(last);
}

}  // namespace

std::string ProblemText(const tutor::LogProblem& p, const ToUtf8& utf8) {
    using K = tutor::LogProblemKind;
    switch (p.kind) {
        case K::Utf8File: {
            const tutor::LogEncodings& e = p.encodings;
            std::string s;
            // The counts of records choose the wording: none in Windows-1251, none in UTF-8, or
            // some of both. With 3 in UTF-8 and 2 in Windows-1251 the last branch names both
            // numbers.
            if (e.cp1251 == 0)
                s = !e.utf8Invalid ? "файл сохранён в UTF-8, а не в Windows-1251; прочитан как UTF-8"
                    : e.bom ? "файл помечен как UTF-8, но не весь в UTF-8; прочитан как UTF-8"
                            : "файл сохранён в UTF-8, но не весь в UTF-8; прочитан как UTF-8";
            else if (e.utf8 == 0)
                s = "файл начинается с метки UTF-8, а записи в нём в Windows-1251; прочитаны как Windows-1251";
            else
                s = "записей в UTF-8: " + std::to_string(e.utf8) + ", в Windows-1251: " + std::to_string(e.cp1251) +
                    " (файл пересохранили в UTF-8, а программа дописывает в Windows-1251); каждая прочитана в своей "
                    "кодировке";
            // Added to whichever wording was chosen; the escaped bytes are U+FFFD in UTF-8.
            if (e.utf8Invalid) s += ", неверные байты заменены знаком «\xEF\xBF\xBD»";
            return s;
        }
        case K::TornRecord: {
            std::string s = "запись не закончена: ";
            // brokenAt is the number of the line found where the label was due; 0 means that the
            // file ended first.
            if (p.brokenAt)
                s += "на месте строки " + labelName(p.missingLabel, utf8) + " строка " + std::to_string(p.brokenAt);
            else s += "файл кончается раньше строки " + labelName(p.missingLabel, utf8);
            return s + "; пропущены " + lines(p.line, p.lastLine);
        }
        case K::StrayLines:
            return p.line == p.lastLine ? "строка не входит ни в одну запись и пропущена"
                                        : lines(p.line, p.lastLine) + " не входят ни в одну запись и пропущены";
        case K::NoEmptyLine:
            return "после записи нет пустой строки; запись прочитана";
        case K::UnknownGrade: {
            // setSource changes a converter, so a copy takes the encoding of this problem and the
            // caller's keeps its own.
            ToUtf8 record = utf8;
            record.setSource(p.enc, p.valid);
            return "оценки \"" + record(p.grade) + "\" нет в школьной шкале; запись прочитана без отметки";
        }
    }
    // The switch has no default: a kind without a case ends here with an empty text.
    return {};
}

// Takes errno values and the log reader's own kNotRegularFile; a code without a text here falls
// back to strerror and the system's wording.
std::string FileErrorText(int err) {
    switch (err) {
        case ENOENT:
            return "нет такого файла";
        case ENOTDIR:
            return "путь идёт через файл, а не папку";
        case EISDIR:
            return "это папка, а не файл";
        case EACCES:
        case EPERM:
            return "нет прав на чтение";
        case tutor::LogFileError::kNotRegularFile:
            return "это не обычный файл, а канал, устройство или сокет; не читается";
        default:
            return std::string("не читается: ") + std::strerror(err);
    }
}

}  // namespace results
