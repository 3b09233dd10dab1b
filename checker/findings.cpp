// Findings on what the loader read line by line: failures, encoding, stray
// bytes, separators, "&" and answers that match no option.
#include <algorithm>
#include <map>

#include "checker/analysis.h"

namespace bankcheck {

namespace {

using tutor::LineRole;

// Offsets of "&" that underline the next letter instead of showing ("&&" shows one).
std::vector<std::size_t> LoneAmpersands(std::string_view s) {
    // Returns byte offsets from 0. A pair is skipped whole by the extra ++i, so its second half
    // can't start a new pair: "a&&b&c" gives {4}, and "&&&" gives {2}. An "&" at the very end has
    // no partner and counts as lone.
    std::vector<std::size_t> at;
    for (std::size_t i = s.find('&'); i != std::string_view::npos; i = s.find('&', i + 1)) {
        if (i + 1 < s.size() && s[i + 1] == '&') ++i;
        else at.push_back(i);
    }
    return at;
}

// The column is counted from 1, so a caller that holds an offset must add 1 first. Callers hand
// the same number to a.add, and the two must agree.
std::string AmpersandMessage(const char* where, std::size_t column) {
    return std::string("одиночный «&» ") + where + " (знак " + std::to_string(column) +
           "): на экране его не будет, а следующая буква окажется подчёркнутой; чтобы показать «&», "
           "напишите «&&»";
}

// Used only when not one line was read; any code without its own case falls to the general advice.
const char* OpenHint(int code) {
    switch (code) {
        case tutor::kFileNotFound:
            return "проверьте, что файл есть и называется именно так";
        case tutor::kInvalidFilename:
            return "нет папки, в которой должен лежать файл";
        case tutor::kAccessDenied:
            return "файл недоступен для чтения, или на его месте папка";
        case tutor::kTooManyOpenFiles:
            return "в системе не осталось свободных дескрипторов файлов";
        default:
            return "проверьте файл и права на него";
    }
}

// The program's error box appends a full stop to the message.
std::string AsShown(const std::string& message) {
    // The test takes in every byte up to the code of ".", so a message ending in "!", ")" or a
    // space gets no stop either, while one ending in "?" does. The cast matters: where char is
    // signed, a byte of a Russian letter is negative and would pass as punctuation. An empty
    // message becomes a single ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) <= '.') return message;
    return message + ".";
}

// Options are numbered from 1, so element 0 of the array is never looked at. The first option that
// differs from the answer only invisibly ends the search, since naming that difference helps more
// than a list; the full list is given when there is no such option.
std::string MismatchTail(const std::string& answer, const std::string* options, int count) {
    for (int j = 1; j <= count; ++j) {
        if (const auto diff = InvisibleDifference(answer, options[j]))
            return "; от варианта " + std::to_string(j) + " " + Quote(options[j]) + " он отличается незаметно (" +
                   *diff + "); ответ должен повторять вариант знак в знак";
    }
    std::vector<std::string> quoted;
    for (int j = 1; j <= count; ++j) quoted.push_back(Quote(options[j]));
    return "; варианты: " + Join(quoted, ", ") + "; ответ должен повторять один из них знак в знак";
}

// Added to the encoding findings only, so that the reader knows which text the other findings
// quote.
std::string RecodedTail(const Analysis& a) {
    return a.recoded ? "; остальные замечания — о тексте файла, каким он станет в Windows-1251" : "";
}

// Exact comparison with no trimming or change of case, so a stray space makes a mismatch. With a
// count of 0 nothing matches.
bool Matches(const std::string& answer, const std::string* options, int count) {
    for (int j = 1; j <= count; ++j)
        if (options[j] == answer) return true;
    return false;
}

}  // namespace

// Adds one finding at most; the order of the cases matters. A refusal without an error code comes
// first, because everything below it dereferences errorCode. Then come a bad number, a file from
// which no line was read, and last a read that broke off midway.
void CheckFailure(Analysis& a) {
    const FileReport& r = a.report;
    if (!r.failed) return;
    const Recorder& rec = a.rec;
    int last = rec.lastLineNo;
    if (a.raw.read) last = std::min(last, a.raw.lines);  // lines read past the end are not in the file
    if (!r.errorCode) {
        // Only a refused question is at the line last read; a file-wide fault is not.
        a.add(last, "load-refused",
              "программа откажется загружать файл и покажет: «" + SanitizeUtf8(r.errorMessage) + "»" +
                  (last > 0 && a.refusedBlock > 0 ? " — исправьте это место" : ""));
        return;
    }
    const std::string shown = "«" + AsShown(r.errorMessage) + "»";
    // The check for an empty trace guards the back() below it. An invalid number with no line
    // traced falls through to the case of a file that could not be opened.
    if (*r.errorCode == tutor::kInvalidNumeric && !rec.lines.empty()) {
        // The loader tells the integer line before its error goes on.
        const Recorder::Line& l = rec.lines.back();
        // The wording starts as the count of questions, and the role of the last traced line
        // changes it to the count of statements or options of its block.
        std::string what = "числа вопросов";
        if (l.role == LineRole::StatementCount) what = "числа утверждений вопроса " + std::to_string(l.block);
        else if (l.role == LineRole::OptionCount) what = "числа вариантов вопроса " + std::to_string(l.block);
        a.add(l.no, "not-a-number",
              "на месте " + what + " стоит не число: программа прервёт загрузку с ошибкой " + shown +
                  "; проверьте, что число на своём месте и выше не потеряна и не добавлена строка");
        return;
    }
    if (rec.lines.empty()) {
        a.add(0, "cannot-open", "программа не сможет открыть файл: " + shown + " — " + OpenHint(*r.errorCode));
        return;
    }
    a.add(last + 1, "read-error", "чтение файла прервётся ошибкой " + shown);
}

// Gives one encoding finding at most. UTF-16 is tested first and returns, so such a file is not
// also judged as UTF-8.
void CheckEncoding(Analysis& a) {
    const RawFile& raw = a.raw;
    if (raw.utf16) {
        a.add(1, "encoding-utf16",
              "файл сохранён в кодировке UTF-16 («Юникод»), а программа читает Windows-1251: "
              "она увидит в нём мусор; сохраните файл в кодировке Windows-1251 (cp1251)" +
                  RecodedTail(a));
        return;
    }
    // A text of plain ASCII has the same bytes in UTF-8 and Windows-1251, so without a line of
    // high bytes there is nothing to tell.
    if (raw.firstHighLine == 0 || (!raw.utf8Bom && !raw.utf8)) return;
    a.add(raw.utf8Bom ? 1 : raw.firstHighLine, "encoding-utf8",
          "файл, похоже, сохранён в кодировке UTF-8, а программа читает Windows-1251: русские буквы "
          "будут показаны искажёнными; сохраните файл в кодировке Windows-1251 (cp1251)" +
              RecodedTail(a));
}

// Works in passes: first each traced line by its role, then unfinished questions, then the joined
// question texts, and last the stray control characters. The pass over question texts needs the
// set of unfinished blocks filled before it.
void CheckLines(Analysis& a) {
    const Kind kind = a.report.kind;
    const Recorder& rec = a.rec;
    for (const Recorder::Line& l : rec.lines) {
        if (!a.traced(l.no)) continue;  // read past the end: empty, nothing to say
        switch (l.role) {
            case LineRole::Separator:
            case LineRole::GeneralSeparator:
                if (a.shiftedFrom > 0 && l.block >= a.shiftedFrom) break;  // told as the shift
                if (!l.bytes.empty()) {
                    // Blanks alone are a slip of typing and get a mild message. Anything else is
                    // likely a line of a question out of its place, so the message quotes it and
                    // sends the teacher to look above.
                    const bool blanks = std::all_of(l.bytes.begin(), l.bytes.end(),
                                                    [](char c) { return IsBlank(static_cast<unsigned char>(c)); });
                    const std::string after = "строка-разделитель после вопроса " + std::to_string(l.block);
                    if (blanks)
                        a.add(l.no, "separator-not-empty",
                              after +
                                  " не пуста, в ней только пробелы; программа её пропустит, "
                                  "но оставьте её пустой");
                    else if (kind == Kind::General)
                        a.add(l.no, "separator-not-empty",
                              after + " не пуста: " + Quote(l.bytes) +
                                  "; программа её пропустит, но обычно это значит, что выше потеряна "
                                  "или добавлена строка — в каждом вопросе ровно шесть строк");
                    else
                        a.add(l.no, "separator-not-empty",
                              after + " не пуста: " + Quote(l.bytes) +
                                  "; программа её пропустит, но обычно это значит, что выше потеряна "
                                  "или добавлена строка — сверьте числа утверждений и вариантов");
                }
                break;
            case LineRole::Statement: {
                // The last full stop divides the statement from its answer, so earlier ones stay
                // in the text: "A is 1.5.True" splits at offset 8 into "A is 1.5" and "True".
                const std::size_t stop = l.bytes.rfind('.');
                if (stop == std::string::npos) {
                    a.add(l.no, "statement-without-full-stop",
                          "в строке утверждения нет точки: программа возьмёт всю строку как "
                          "утверждение с пустым ответом; поставьте точку перед ответом");
                } else {
                    // Only the part before the dividing stop is searched; an "&" in the answer is
                    // not reported here. However many lone ones there are, one finding names the
                    // first.
                    const auto amps = LoneAmpersands(std::string_view(l.bytes).substr(0, stop));
                    if (!amps.empty())
                        a.add(l.no, "lone-ampersand", AmpersandMessage("в утверждении", amps.front() + 1),
                              static_cast<int>(amps.front() + 1));
                }
                break;
            }
            case LineRole::Option:
            case LineRole::GeneralOption:
            case LineRole::GeneralQuestion: {
                // Here the whole line is searched, as there is no answer to cut off. The role only
                // changes the words of the message.
                const auto amps = LoneAmpersands(l.bytes);
                if (!amps.empty())
                    a.add(l.no, "lone-ampersand",
                          AmpersandMessage(l.role == LineRole::GeneralQuestion ? "в тексте вопроса" : "в варианте",
                                           amps.front() + 1),
                          static_cast<int>(amps.front() + 1));
                break;
            }
            default:
                break;
        }
    }

    // Blocks the program will discard. The loop over question texts below skips them, since a text
    // that is never shown needs no advice on its "&".
    std::set<int> unfinished;
    for (const auto& [lineNo, block] : rec.unfinished) {
        // Entered before the test for merged blocks, so that a merged block is also left out of
        // the "&" findings below.
        unfinished.insert(block);
        if (a.mergedBlocks.count(block)) continue;  // told where its "-" went missing
        // A block with no text at all is taken for blank lines at the end of the file; one with
        // some text is a real question cut short, and its number is named.
        const auto text = rec.questionTexts.find(block);
        if (text == rec.questionTexts.end() || text->second.empty())
            a.add(lineNo, "trailing-empty-lines",
                  "лишние пустые строки в конце файла: программа примет их за начало ещё "
                  "одного вопроса и отбросит его; удалите их");
        else
            a.add(lineNo, "unfinished-question",
                  "вопрос " + std::to_string(block) +
                      " не закончен: файл кончился раньше строки «-»; программа отбросит "
                      "этот вопрос");
    }

    // Lines of a question text are joined, so an "&" may pair across them.
    for (const auto& [block, text] : rec.questionTexts) {
        // A line of 0 means the text has no lone "&". Questions past the program's limit are
        // skipped too. The column is passed on as it is, without the 1 that the offsets above
        // need.
        if (unfinished.count(block) || block > tutor::kMaxTopicQuestions || text.ampersandLine() == 0) continue;
        a.add(text.ampersandLine(), "lone-ampersand", AmpersandMessage("в тексте вопроса", text.ampersandColumn()),
              static_cast<int>(text.ampersandColumn()));
    }

    // In UTF-16 a NUL follows every CR: unless the text was recoded, the
    // encoding is the one thing to mend.
    const bool utf16 = a.raw.read && a.raw.utf16 && !a.recoded;
    if (!utf16 && !rec.loneCRs.empty() && a.raw.read && !a.raw.hasLF) {
        // Without a single LF every CR is lone, and all of them are on line 1.
        a.add(1, "cr-line-ends",
              "концы строк в файле — одиночные символы возврата каретки (CR) без LF: программа не "
              "увидит в нём ни одного конца строки и прочтёт весь файл как одну строку; сохраните "
              "файл с концами строк CR LF");
    } else if (!utf16) {
        for (int no : rec.loneCRs)
            a.add(no, "lone-cr",
                  "одиночный символ возврата каретки (CR) внутри строки: программа выбросит его и не "
                  "начнёт новую строку; концы строк должны быть CR LF");
    }
    for (int no : rec.ctrlZs) {
        // Where a block or a question starts, the program takes it for the end
        // and reads no further; inside a line it drops the rest of the line.
        if (rec.lastLineNo >= no)
            a.add(no, "ctrl-z",
                  "символ Ctrl+Z (код 26) внутри текста: программа перестанет читать строку на нём, "
                  "остаток строки пропадёт, и всё после него может сдвинуться; удалите этот символ");
        else
            a.add(no, "ctrl-z",
                  "символ Ctrl+Z (код 26), а после него в файле ещё текст: программа примет его за "
                  "конец файла и дальше читать не станет, всё после него пропадёт; удалите этот "
                  "символ");
    }
}

// A general bank has a fixed number of questions with three options each; a topic bank brings its
// own counts. The first branch returns, so the topic data is read only for the other kinds.
void CheckAnswers(Analysis& a) {
    const FileReport& r = a.report;
    if (r.kind == Kind::General) {
        for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
            // From the shifted question on, the lines are out of place, so each answer would seem
            // wrong for the same single cause.
            if (a.shiftedFrom > 0 && q >= a.shiftedFrom) break;  // follows from the shift
            const tutor::ObT& o = r.general[q];
            if (Matches(o.Answer, o.Options, 3)) continue;
            a.add(a.rec.lineOf(LineRole::GeneralAnswer, q, 0), "answer-mismatch",
                  "ответ на вопрос " + std::to_string(q) + " " + Quote(o.Answer) +
                      " не совпадает ни с одним вариантом, и этот вопрос никогда не будет засчитан" +
                      MismatchTail(o.Answer, o.Options, 3));
        }
        return;
    }
    const tutor::TopicBank& bank = r.topic;
    // Goes by the blocks actually read, not by the number in the head, which may be larger than
    // what the file holds.
    for (int b = 1; b <= bank.BlocksRead; ++b) {
        const tutor::TTest& t = bank.Tests[b];
        for (int k = 1; k <= t.StatementCount; ++k) {
            const Recorder::Line* traced = a.rec.find(LineRole::Statement, b, k);
            if (traced && traced->bytes.find('.') == std::string::npos) continue;  // told already
            const int line = traced ? traced->no : 0;
            const std::string& answer = t.Statements[k].Answer;
            if (Matches(answer, t.Options, t.OptionCount)) continue;
            a.add(line, "answer-mismatch",
                  "ответ утверждения " + std::to_string(k) + " вопроса " + std::to_string(b) + " " + Quote(answer) +
                      " не совпадает ни с одним вариантом вопроса, и это утверждение никогда не "
                      "будет засчитано" +
                      MismatchTail(answer, t.Options, t.OptionCount));
        }
    }
    // A lost "-" takes a question away, and the head was right before it.
    if (bank.QuestionCount != bank.BlocksRead && a.mergedBlocks.empty()) {
        // The finding is put on the head line, where the number stands. With 5 in the head and 7
        // questions read, the program shows the first 5; with 7 in the head and 5 read, it shows 5
        // as well, but the advice also offers to add the missing questions.
        const int line = a.rec.lineOf(LineRole::Head, 0, 0);
        const std::string head = "в начале файла указано вопросов: " + std::to_string(bank.QuestionCount) +
                                 ", а полных вопросов в файле: " + std::to_string(bank.BlocksRead);
        if (bank.QuestionCount < bank.BlocksRead)
            a.add(line, "question-count",
                  head + "; программа покажет только первые " + std::to_string(bank.QuestionCount) +
                      " — исправьте число в первой строке");
        else
            a.add(line, "question-count",
                  head + "; программа покажет только " + std::to_string(bank.BlocksRead) +
                      " — исправьте число в первой строке или допишите вопросы");
    }
}

}  // namespace bankcheck
