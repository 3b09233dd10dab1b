/*
 * Checks question bank files by running the program's own loader on them and turns what goes
 * wrong, or would go wrong later, into Russian messages with line numbers. CheckFile attaches a
 * Recorder to the loader, so the lines reported before an exception are still there afterwards; it
 * then reads the raw bytes separately and lets the Check functions append to one list of Problems.
 * Bank data is compared as Windows-1251 bytes and becomes UTF-8 only for output. RunCli turns
 * arguments into jobs, prints each report as text or as one JSON line, and derives the exit code
 * from the findings.
 */
#include "bankcheck.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>

namespace bankcheck {

namespace {

// Spelled as UTF-8 bytes, so convert() gives sound output only when the target encoding is UTF-8,
// as it is for both converters below.
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Owns one iconv descriptor for its whole life. The descriptor carries conversion state between
// calls, which is why convert() resets it before it starts.
class Converter {
public:
    // iconv_open signals failure with (iconv_t)-1, not null. Throwing from the constructor means
    // the destructor never runs, so the invalid descriptor is not passed to iconv_close.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    // A copy would hold the same descriptor and close it a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // A byte that has no character becomes U+FFFD; returns whether none did.
    bool convert(std::string_view in, std::string& out) {
        // Back to the initial state: the converters are reused, and an earlier call may have ended
        // in the middle of a character.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        bool clean = true;
        // iconv takes a non-const source pointer but does not write through it. It advances src
        // and lowers left itself, so the loop needs no index of its own.
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        char buf[4096];
        while (left > 0) {
            char* dst = buf;
            std::size_t room = sizeof buf;
            const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            // Runs before the error test because iconv may have converted many characters before
            // it stopped, and those are kept in either case.
            out.append(buf, static_cast<std::size_t>(dst - buf));
            // E2BIG only means that buf is full: the loop goes round again with an empty buffer.
            // The other errors are an illegal sequence or one cut off by the end of the input.
            // Exactly one byte is then skipped, which also guarantees progress. For "a", 0xFF, "b"
            // read as UTF-8 the output is "a", U+FFFD, "b", and the result is false.
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                out += kReplacement;
                ++src;
                --left;
                clean = false;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return clean;
    }

private:
    iconv_t cd_;
};

// Everything the loader told while reading one file.
class Recorder : public tutor::BankTrace {
public:
    // One line as the loader reported it. Block and index number questions and their parts from 1;
    // the head line of a topic bank is looked up with 0 for both. The bytes stay in Windows-1251.
    struct Line {
        int no;
        tutor::LineRole role;
        int block;
        int index;
        std::string bytes;
    };

    void line(tutor::LineNo lineNo, tutor::LineRole role, int block, int index, const std::string& bytes) override {
        lines.push_back({static_cast<int>(lineNo), role, block, index, bytes});
    }
    void unfinishedBlock(tutor::LineNo lineNo, int block) override { unfinished.emplace_back(lineNo, block); }
    void loneCR(tutor::LineNo lineNo) override { loneCRs.insert(lineNo); }
    void ctrlZInside(tutor::LineNo lineNo) override { ctrlZs.insert(lineNo); }

    // A linear search that returns the first match in file order, or null. The pointer goes into
    // the vector, so it holds only until the next line is recorded; the checks call this after the
    // loader has finished.
    const Line* find(tutor::LineRole role, int block, int index) const {
        for (const Line& l : lines)
            if (l.role == role && l.block == block && l.index == index) return &l;
        return nullptr;
    }
    int lineOf(tutor::LineRole role, int block, int index) const {
        const Line* l = find(role, block, index);
        return l ? l->no : 0;
    }

    std::vector<Line> lines;
    std::vector<std::pair<int, int>> unfinished;  // line, block
    std::set<int> loneCRs;
    std::set<int> ctrlZs;
};

std::string Quote(std::string_view cp1251) { return "«" + Utf8From1251(cp1251) + "»"; }

// Space, tab and the Windows-1251 no-break space 0xA0. The parameter is unsigned because a plain
// char may be negative and would then never equal 0xA0; callers cast first.
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0; }

// Latin letters that look like Cyrillic ones, mapped to those (Windows-1251).
unsigned char FoldLookAlike(unsigned char c) {
    // Only the Latin side is moved, and Cyrillic codes come back unchanged, so folding both
    // characters and comparing works whichever side holds the Latin one. Case is kept: "B" has a
    // twin, while "b" stays as it is.
    switch (c) {
    case 'a': return 0xE0;  // а
    case 'c': return 0xF1;  // с
    case 'e': return 0xE5;  // е
    case 'o': return 0xEE;  // о
    case 'p': return 0xF0;  // р
    case 'x': return 0xF5;  // х
    case 'y': return 0xF3;  // у
    case 'A': return 0xC0;  // А
    case 'B': return 0xC2;  // В
    case 'C': return 0xD1;  // С
    case 'E': return 0xC5;  // Е
    case 'H': return 0xCD;  // Н
    case 'K': return 0xCA;  // К
    case 'M': return 0xCC;  // М
    case 'O': return 0xCE;  // О
    case 'P': return 0xD0;  // Р
    case 'T': return 0xD2;  // Т
    case 'X': return 0xD5;  // Х
    default: return c;
    }
}

// InvisibleDifference calls this only for two different codes that fold to the same letter, so one
// is Latin, below 0x80, and the other Cyrillic. The test on 0x80 tells them apart.
std::string LetterName(unsigned char c) {
    const std::string ch = Quote(std::string(1, static_cast<char>(c)));
    if (c < 0x80) return "латинская " + ch;
    return "русская " + ch;
}

// Picks the Russian plural form from the last two digits: 1 and 21 take one, 3 and 24 take few, 5
// and 20 take many. The numbers 11 to 14 take many in spite of their last digit, so 112 does too.
std::string CountWord(std::size_t n, const char* one, const char* few, const char* many) {
    const std::size_t tens = n % 100, units = n % 10;
    const char* word = many;
    if (tens < 11 || tens > 14) {
        if (units == 1) word = one;
        else if (units >= 2 && units <= 4) word = few;
    }
    return std::to_string(n) + " " + word;
}

std::string BlankName(unsigned char c) {
    if (c == ' ') return "пробел";
    if (c == '\t') return "табуляция";
    return "неразрывный пробел";
}

// Names a run of blanks for a message. An empty run has a word of its own, because one side of a
// comparison may have no blank where the other has some. Three spaces become a count, "3 пробела";
// a mixed run is spelled out in order, such as "пробел + табуляция".
std::string DescribeBlanks(std::string_view run) {
    if (run.empty()) return "ничего";
    if (std::all_of(run.begin(), run.end(), [](char c) { return c == ' '; }))
        return run.size() == 1 ? "пробел" : CountWord(run.size(), "пробел", "пробела", "пробелов");
    std::string out;
    for (char c : run) {
        if (!out.empty()) out += " + ";
        out += BlankName(static_cast<unsigned char>(c));
    }
    return out;
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += sep;
        out += p;
    }
    return out;
}

// Offsets of "&" that underline the next letter instead of showing ("&&" shows one).
std::vector<std::size_t> LoneAmpersands(std::string_view s) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') continue;
        // Skips the second half of a pair, so pairs are taken from the left: in "&&&" the first
        // two make one shown sign and only offset 2 is reported.
        if (i + 1 < s.size() && s[i + 1] == '&') ++i;
        else at.push_back(i);
    }
    return at;
}

// The column is counted from 1, while LoneAmpersands returns offsets from 0, so callers add one.
std::string AmpersandMessage(const char* where, std::size_t column) {
    return std::string("одиночный «&» ") + where + " (знак " + std::to_string(column) +
           "): на экране его не будет, а следующая буква окажется подчёркнутой; чтобы показать «&», "
           "напишите «&&»";
}

// While read is false, the line count and the bytes say nothing about the file, so the checks test
// that flag before relying on either.
struct RawFile {
    bool read = false;
    std::string bytes;
    int lines = 0;  // lines the reader can take from it
};

RawFile ReadRaw(const std::string& path) {
    RawFile raw;
    // Binary mode keeps CR, LF and Ctrl+Z as they are in the file; the line count and the encoding
    // check depend on the exact bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) return raw;
    raw.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    raw.read = !in.bad();
    // Ctrl+Z bytes at the very end are an end mark, not text, so they must not count as a last
    // line. A file of "a", LF, Ctrl+Z has one line.
    std::string_view body(raw.bytes);
    while (!body.empty() && body.back() == '\x1A') body.remove_suffix(1);
    raw.lines = static_cast<int>(std::count(body.begin(), body.end(), '\n'));
    // A last line without LF still counts: "a\nb" has one LF and two lines, "a\nb\n" has two LFs
    // and also two lines.
    if (!body.empty() && body.back() != '\n') ++raw.lines;
    return raw;
}

int LineAtOffset(const std::string& bytes, std::size_t offset) {
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(offset), '\n'));
}

// Goes by the byte order mark alone, in either byte order; UTF-16 text without a mark is not
// recognised.
bool LooksUtf16(const RawFile& raw) {
    const std::string& b = raw.bytes;
    return b.size() >= 2 && ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF'));
}

void CheckEncoding(const RawFile& raw, std::vector<Problem>& out) {
    const std::string& b = raw.bytes;
    if (LooksUtf16(raw)) {
        out.push_back({1, "файл сохранён в кодировке UTF-16 («Юникод»), а программа читает Windows-1251: "
                          "она увидит в нём мусор; сохраните файл в кодировке Windows-1251 (cp1251)"});
        // One cause, one message: the UTF-8 test below would add nothing for a UTF-16 file.
        return;
    }
    const bool bom = b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0;
    // The first byte outside ASCII gives the line to report. A file of pure ASCII reads the same
    // in UTF-8 and in Windows-1251, so it passes without a finding.
    const auto high = std::find_if(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (high == b.end()) return;
    bool valid = false;
    SanitizeUtf8(b, &valid);
    if (!valid && !bom) return;
    out.push_back({bom ? 1 : LineAtOffset(b, static_cast<std::size_t>(high - b.begin())),
                   "файл, похоже, сохранён в кодировке UTF-8, а программа читает Windows-1251: русские буквы "
                   "будут показаны искажёнными; сохраните файл в кодировке Windows-1251 (cp1251)"});
}

const char* OpenHint(int code) {
    switch (code) {
    case tutor::kFileNotFound: return "проверьте, что файл есть и называется именно так";
    case tutor::kInvalidFilename: return "нет папки, в которой должен лежать файл";
    case tutor::kAccessDenied: return "файл недоступен для чтения, или на его месте папка";
    case tutor::kTooManyOpenFiles: return "в системе не осталось свободных дескрипторов файлов";
    default: return "проверьте файл и права на него";
    }
}

// The program's error box appends a full stop to the message.
std::string AsShown(const std::string& message) {
    // Bytes up to "." in the code table, which include the space, "!" and ",", suppress the added
    // stop, while "?" lies above and gets one. The unsigned cast matters: as negative chars,
    // non-ASCII letters would compare below "." and lose their stop. An empty message becomes ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) <= '.') return message;
    return message + ".";
}

// refusedBlock: the question a refusal names, 0 for the file as a whole.
void CheckFailure(const FileReport& r, int refusedBlock, const Recorder& rec, const RawFile& raw,
                  std::vector<Problem>& out) {
    if (!r.failed) return;
    int last = rec.lines.empty() ? 0 : rec.lines.back().no;
    if (raw.read) last = std::min(last, raw.lines);  // lines read past the end are not in the file
    // Tests whether a code is present, not whether it is zero. CheckFile sets one for an IoError
    // and leaves it unset for a BankError.
    if (!r.errorCode) {
        // Only a refused question is at the line last read; a file-wide fault is not.
        out.push_back({last, "программа откажется загружать файл и покажет: «" + SanitizeUtf8(r.errorMessage) + "»" +
                                 (last > 0 && refusedBlock > 0 ? " — исправьте это место" : "")});
        return;
    }
    const std::string shown = "«" + AsShown(r.errorMessage) + "»";
    // The check for recorded lines also protects back(), which must not be called on an empty
    // vector.
    if (*r.errorCode == tutor::kInvalidNumeric && !rec.lines.empty()) {
        // The loader tells the integer line before its error goes on.
        const Recorder::Line& l = rec.lines.back();
        // The wording for the head line, used unless the role of the last line shows that a
        // statement or option count was being read.
        std::string what = "числа вопросов";
        if (l.role == tutor::LineRole::StatementCount)
            what = "числа утверждений вопроса " + std::to_string(l.block);
        else if (l.role == tutor::LineRole::OptionCount)
            what = "числа вариантов вопроса " + std::to_string(l.block);
        out.push_back({l.no, "на месте " + what + " стоит не число: программа прервёт загрузку с ошибкой " + shown +
                                 "; проверьте, что число на своём месте и выше не потеряна и не добавлена строка"});
        return;
    }
    if (rec.lines.empty()) {
        out.push_back({0, "программа не сможет открыть файл: " + shown + " — " + OpenHint(*r.errorCode)});
        return;
    }
    out.push_back({last + 1, "чтение файла прервётся ошибкой " + shown});
}

// Findings that need only the recorded lines, so it also runs after a failed load. Most roles are
// judged line by line in the first loop; question text is collected there and judged later, once
// the unfinished blocks are known.
void CheckLines(Kind kind, const Recorder& rec, const RawFile& raw, std::vector<Problem>& out) {
    using tutor::LineRole;
    std::map<int, std::vector<const Recorder::Line*>> questionLines;  // topic: text lines per block
    for (const Recorder::Line& l : rec.lines) {
        if (raw.read && l.no > raw.lines) continue;  // read past the end: empty, nothing to say
        switch (l.role) {
        case LineRole::Separator:
        case LineRole::GeneralSeparator:
            // An empty separator is what is wanted. Blanks alone are a matter of tidiness, but
            // visible text here usually means the lines above are out of step, so the advice
            // differs by bank kind.
            if (!l.bytes.empty()) {
                const bool blanks = std::all_of(l.bytes.begin(), l.bytes.end(),
                                                [](char c) { return IsBlank(static_cast<unsigned char>(c)); });
                const std::string after = "строка-разделитель после вопроса " + std::to_string(l.block);
                if (blanks)
                    out.push_back({l.no, after + " не пуста, в ней только пробелы; программа её пропустит, "
                                                 "но оставьте её пустой"});
                else if (kind == Kind::General)
                    out.push_back({l.no, after + " не пуста: " + Quote(l.bytes) +
                                             "; программа её пропустит, но обычно это значит, что выше потеряна "
                                             "или добавлена строка — в каждом вопросе ровно шесть строк"});
                else
                    out.push_back({l.no, after + " не пуста: " + Quote(l.bytes) +
                                             "; программа её пропустит, но обычно это значит, что выше потеряна "
                                             "или добавлена строка — сверьте числа утверждений и вариантов"});
            }
            break;
        case LineRole::Statement: {
            // The last full stop divides a statement from its answer, so stops inside the
            // statement do no harm. Ampersands are checked only before it, because the rest is the
            // answer and not text for the screen.
            const std::size_t stop = l.bytes.rfind('.');
            if (stop == std::string::npos) {
                out.push_back({l.no, "в строке утверждения нет точки: программа возьмёт всю строку как "
                                     "утверждение с пустым ответом; поставьте точку перед ответом"});
            } else {
                const auto amps = LoneAmpersands(std::string_view(l.bytes).substr(0, stop));
                if (!amps.empty()) out.push_back({l.no, AmpersandMessage("в утверждении", amps.front() + 1)});
            }
            break;
        }
        case LineRole::Option:
        case LineRole::GeneralOption:
        case LineRole::GeneralQuestion: {
            const auto amps = LoneAmpersands(l.bytes);
            if (!amps.empty())
                out.push_back({l.no, AmpersandMessage(l.role == LineRole::GeneralQuestion ? "в тексте вопроса"
                                                                                          : "в варианте",
                                                      amps.front() + 1)});
            break;
        }
        case LineRole::QuestionText:
            questionLines[l.block].push_back(&l);
            break;
        default:
            break;
        }
    }

    // Blocks the loader drops. They get their own message here and are left out of the ampersand
    // check further down.
    std::set<int> unfinished;
    for (const auto& [lineNo, block] : rec.unfinished) {
        unfinished.insert(block);
        bool empty = true;
        // Indexing adds an empty entry for a block without text lines. The block then counts as
        // empty, and the loop below skips the entry because the block is in the unfinished set.
        for (const Recorder::Line* l : questionLines[block]) empty = empty && l->bytes.empty();
        if (empty)
            out.push_back({lineNo, "лишние пустые строки в конце файла: программа примет их за начало ещё "
                                   "одного вопроса и отбросит его; удалите их"});
        else
            out.push_back({lineNo, "вопрос " + std::to_string(block) +
                                       " не закончен: файл кончился раньше строки «-»; программа отбросит "
                                       "этот вопрос"});
    }

    // Lines of a question text are joined, so an "&" may pair across them.
    for (const auto& [block, lines] : questionLines) {
        if (unfinished.count(block)) continue;
        std::string joined;
        for (const Recorder::Line* l : lines) joined += l->bytes;
        // Joining first keeps a pair split over two lines, "a&" and "&b", from being reported as
        // two lone signs.
        const auto amps = LoneAmpersands(joined);
        if (amps.empty()) continue;
        std::size_t start = 0;
        for (const Recorder::Line* l : lines) {
            // Finds the line that holds the joined offset; start is the total length of the lines
            // before it. With "abc" and "d&e" the offset is 4: it is not below 3, so start becomes
            // 3, and the sign is in column 4 - 3 + 1 = 2 of the second line.
            if (amps.front() < start + l->bytes.size()) {
                out.push_back({l->no, AmpersandMessage("в тексте вопроса", amps.front() - start + 1)});
                break;
            }
            start += l->bytes.size();
        }
    }

    // In UTF-16 a NUL follows every CR: the encoding is the one thing to mend.
    const bool utf16 = raw.read && LooksUtf16(raw);
    // Needs the raw bytes, since the recorder alone cannot tell that the file has no LF at all. If
    // they were not read, each lone CR is reported by itself below.
    if (!utf16 && !rec.loneCRs.empty() && raw.read && raw.bytes.find('\n') == std::string::npos) {
        // Without a single LF every CR is lone, and all of them are on line 1.
        out.push_back({1, "концы строк в файле — одиночные символы возврата каретки (CR) без LF: программа не "
                          "увидит в нём ни одного конца строки и прочтёт весь файл как одну строку; сохраните "
                          "файл с концами строк CR LF"});
    } else if (!utf16) {
        for (int no : rec.loneCRs)
            out.push_back({no, "одиночный символ возврата каретки (CR) внутри строки: программа выбросит его и не "
                               "начнёт новую строку; концы строк должны быть CR LF"});
    }
    // A recorded line with this number or a later one shows that the loader went on past the mark;
    // if there is none, it stopped here. The two cases lose different amounts of text, hence two
    // messages.
    for (int no : rec.ctrlZs) {
        // Where a block or a question starts, the program takes it for the end
        // and reads no further; inside a line it drops the rest of the line.
        const bool readOn = std::any_of(rec.lines.begin(), rec.lines.end(),
                                        [no](const Recorder::Line& l) { return l.no >= no; });
        if (readOn)
            out.push_back({no, "символ Ctrl+Z (код 26) внутри текста: программа перестанет читать строку на нём, "
                               "остаток строки пропадёт, и всё после него может сдвинуться; удалите этот символ"});
        else
            out.push_back({no, "символ Ctrl+Z (код 26), а после него в файле ещё текст: программа примет его за "
                               "конец файла и дальше читать не станет, всё после него пропадёт; удалите этот "
                               "символ"});
    }
}

// Explains why an answer matches nothing. An option that only looks the same is the likeliest
// intent, so the first such option is named with the exact difference; otherwise the options are
// listed. The array is counted from 1, so element 0 is never read.
std::string MismatchTail(const std::string& answer, const std::string* options, int count) {
    for (int j = 1; j <= count; ++j) {
        if (const auto diff = InvisibleDifference(answer, options[j]))
            return "; от варианта " + std::to_string(j) + " " + Quote(options[j]) +
                   " он отличается незаметно (" + *diff + "); ответ должен повторять вариант знак в знак";
    }
    std::vector<std::string> quoted;
    for (int j = 1; j <= count; ++j) quoted.push_back(Quote(options[j]));
    return "; варианты: " + Join(quoted, ", ") + "; ответ должен повторять один из них знак в знак";
}

// Byte for byte, with no trimming or folding: a trailing space or a Latin look-alike letter makes
// the answer wrong.
bool Matches(const std::string& answer, const std::string* options, int count) {
    for (int j = 1; j <= count; ++j)
        if (options[j] == answer) return true;
    return false;
}

// Needs a loaded bank, which CheckFile makes sure of. Each question has three options, and an
// answer equal to none of them can never be marked right.
void CheckGeneral(const FileReport& r, const Recorder& rec, std::vector<Problem>& out) {
    using tutor::LineRole;
    for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
        const tutor::ObT& o = r.general[q];
        if (Matches(o.Answer, o.Options, 3)) continue;
        out.push_back({rec.lineOf(LineRole::GeneralAnswer, q, 0),
                       "ответ на вопрос " + std::to_string(q) + " " + Quote(o.Answer) +
                           " не совпадает ни с одним вариантом, и этот вопрос никогда не будет засчитан" +
                           MismatchTail(o.Answer, o.Options, 3)});
    }
}

void CheckTopic(const FileReport& r, const Recorder& rec, std::vector<Problem>& out) {
    using tutor::LineRole;
    const tutor::TopicBank& bank = r.topic;
    for (int b = 1; b <= bank.BlocksRead; ++b) {
        const tutor::TTest& t = bank.Tests[b];
        for (int k = 1; k <= t.StatementCount; ++k) {
            const Recorder::Line* traced = rec.find(LineRole::Statement, b, k);
            // Without a full stop the answer is empty, and CheckLines has already named that
            // cause; a mismatch message would only repeat its consequence.
            if (traced && traced->bytes.find('.') == std::string::npos) continue;  // told already
            const int line = traced ? traced->no : 0;
            const std::string& answer = t.Statements[k].Answer;
            if (Matches(answer, t.Options, t.OptionCount)) continue;
            out.push_back({line, "ответ утверждения " + std::to_string(k) + " вопроса " + std::to_string(b) + " " +
                                     Quote(answer) +
                                     " не совпадает ни с одним вариантом вопроса, и это утверждение никогда не "
                                     "будет засчитано" +
                                     MismatchTail(answer, t.Options, t.OptionCount)});
        }
    }
    // The count in the head line and the number of complete blocks should agree. The smaller one
    // limits what is shown: with 5 announced and 3 read only 3 appear, with 3 announced and 5 read
    // the last two stay hidden.
    if (bank.QuestionCount != bank.BlocksRead) {
        const int line = rec.lineOf(LineRole::Head, 0, 0);
        const std::string head = "в начале файла указано вопросов: " + std::to_string(bank.QuestionCount) +
                                 ", а полных вопросов в файле: " + std::to_string(bank.BlocksRead);
        if (bank.QuestionCount < bank.BlocksRead)
            out.push_back({line, head + "; программа покажет только первые " + std::to_string(bank.QuestionCount) +
                                     " — исправьте число в первой строке"});
        else
            out.push_back({line, head + "; программа покажет только " + std::to_string(bank.BlocksRead) +
                                     " — исправьте число в первой строке или допишите вопросы"});
    }
}

}  // namespace

std::string Utf8From1251(std::string_view bytes) {
    // Built on the first call and kept, so iconv_open runs once; if it throws, the next call tries
    // again. A byte without a character in Windows-1251, such as 0x98, comes out as U+FFFD.
    static Converter converter("UTF-8", "WINDOWS-1251");
    std::string out;
    converter.convert(bytes, out);
    return out;
}

// Converting UTF-8 to itself makes iconv check every sequence, so the result can go into messages
// and JSON. The wasValid pointer may be null; when given, it tells whether nothing had to be
// replaced, which is how CheckEncoding recognises UTF-8.
std::string SanitizeUtf8(std::string_view bytes, bool* wasValid) {
    static Converter converter("UTF-8", "UTF-8");
    std::string out;
    const bool valid = converter.convert(bytes, out);
    if (wasValid) *wasValid = valid;
    return out;
}

// Returns the text with its quotes. The input should already be valid UTF-8, because bytes from
// 0x80 up are copied unchanged; callers pass file names and loader messages through SanitizeUtf8
// first.
std::string JsonString(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : utf8) {
        // With a signed char, bytes from 0x80 up would be negative, pass the test below 0x20 and
        // index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

// Describes how two texts differ if a reader could not see it: in blanks or in look-alike letters.
// Both are walked together, a run of blanks and then one other character per round. Null means
// that they are equal or differ visibly; a result always holds at least one note.
std::optional<std::string> InvisibleDifference(const std::string& answer, const std::string& option) {
    if (answer == option) return std::nullopt;
    std::vector<std::string> notes;
    std::size_t i = 0, j = 0;
    for (;;) {
        std::size_t ie = i, je = j;
        while (ie < answer.size() && IsBlank(static_cast<unsigned char>(answer[ie]))) ++ie;
        while (je < option.size() && IsBlank(static_cast<unsigned char>(option[je]))) ++je;
        const std::string_view ra(answer.data() + i, ie - i), ro(option.data() + j, je - j);
        // Either run may be empty, so a missing, extra or different blank is noted alike. For an
        // answer "да " and the option "да", both letters match, then the runs are " " and "", both
        // texts end there, and the note says "в конце".
        if (ra != ro) {
            std::string where;
            if (i == 0 && j == 0) where = "в начале";
            else if (ie == answer.size() && je == option.size()) where = "в конце";
            else where = "после знака " + std::to_string(i) + " ответа";
            notes.push_back(where + ": в ответе " + DescribeBlanks(ra) + ", а в варианте " + DescribeBlanks(ro));
        }
        i = ie;
        j = je;
        // Neither side is on a blank now. If only one text has ended, the other still has a
        // visible character, and the difference is not an invisible one.
        if (i == answer.size() || j == option.size()) {
            if (i == answer.size() && j == option.size()) break;
            return std::nullopt;
        }
        const auto ca = static_cast<unsigned char>(answer[i]), co = static_cast<unsigned char>(option[j]);
        if (ca != co) {
            // Any visible mismatch drops the notes gathered so far, because the texts are then
            // simply different.
            if (FoldLookAlike(ca) != FoldLookAlike(co)) return std::nullopt;
            notes.push_back("знак " + std::to_string(i + 1) + " ответа: в ответе " + LetterName(ca) +
                            ", а в варианте " + LetterName(co));
        }
        ++i;
        ++j;
    }
    return Join(notes, "; ");
}

// Only the part after the last slash counts, and it must match to the byte, including case. Any
// other name, even an empty one after a trailing slash, is taken for a topic bank.
Kind KindForPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return base == "Общий тест.txt" ? Kind::General : Kind::Topic;
}

// Loads, gathers and sorts the findings for one file. Loader errors of the two caught types end up
// in the report; other exceptions pass through to the caller.
FileReport CheckFile(const std::string& path, Kind kind) {
    FileReport r;
    r.file = path;
    r.kind = kind;
    Recorder rec;
    int refusedBlock = 0;
    try {
        // The recorder is filled during the call, so after an exception it still holds the lines
        // read up to that point, and CheckFailure uses them to place the fault.
        if (kind == Kind::General) tutor::ReadGeneralBank(path, r.general, &rec);
        else tutor::ReadTopicBank(path, r.topic, &rec);
        r.loaded = true;
    } catch (const tutor::IoError& e) {
        r.failed = true;
        r.errorCode = e.code();
        r.errorMessage = e.what();
    } catch (const tutor::BankError& e) {
        r.failed = true;
        r.errorMessage = e.what();
        refusedBlock = e.block();
    }

    // An error code with no recorded line is treated as a failed open, so the file is not tried
    // again. A refused bank did open, and its bytes are still worth an encoding check.
    const bool opened = !(r.failed && r.errorCode && rec.lines.empty());
    RawFile raw;
    if (opened) raw = ReadRaw(path);
    std::vector<Problem> problems;
    CheckFailure(r, refusedBlock, rec, raw, problems);
    if (raw.read) CheckEncoding(raw, problems);
    CheckLines(kind, rec, raw, problems);
    if (r.loaded) {
        if (kind == Kind::General) {
            CheckGeneral(r, rec, problems);
        } else {
            r.questionCount = r.topic.QuestionCount;
            // The smaller of the announced and complete questions, and never negative: 5 announced
            // and 3 read give 3, while -2 announced gives 0.
            r.presented = std::max(0, std::min<int>(r.topic.QuestionCount, r.topic.BlocksRead));
            CheckTopic(r, rec, problems);
        }
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    r.problems = std::move(problems);
    return r;
}

std::string TextLines(const FileReport& r) {
    const std::string file = SanitizeUtf8(r.file);
    std::string out;
    for (const Problem& p : r.problems) {
        out += file;
        if (p.line > 0) out += ":" + std::to_string(p.line);
        out += ": " + p.message + "\n";
    }
    return out;
}

namespace {

std::string JsonCp1251(const std::string& bytes) { return JsonString(Utf8From1251(bytes)); }

// Options are counted from 1, so the comma goes before each one from the second on; a count of 0
// gives "[]".
std::string JsonOptions(const std::string* options, int count) {
    std::string out = "[";
    for (int j = 1; j <= count; ++j) {
        if (j > 1) out += ", ";
        out += JsonCp1251(options[j]);
    }
    return out + "]";
}

// Lists what the loader took in, up to BlocksRead, so it can hold more questions than the head
// line lets the program show. A failed load gives an empty array, not a partial one.
std::string JsonQuestions(const FileReport& r) {
    std::string out = "[";
    if (r.loaded && r.kind == Kind::General) {
        for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
            const tutor::ObT& o = r.general[q];
            if (q > 1) out += ", ";
            out += "{\"question\": " + JsonCp1251(o.Question) + ", \"answer\": " + JsonCp1251(o.Answer) +
                   ", \"options\": " + JsonOptions(o.Options, 3) + "}";
        }
    } else if (r.loaded) {
        for (int b = 1; b <= r.topic.BlocksRead; ++b) {
            const tutor::TTest& t = r.topic.Tests[b];
            if (b > 1) out += ", ";
            out += "{\"question\": " + JsonCp1251(t.Question) + ", \"statements\": [";
            for (int k = 1; k <= t.StatementCount; ++k) {
                if (k > 1) out += ", ";
                out += "{\"text\": " + JsonCp1251(t.Statements[k].Text) +
                       ", \"answer\": " + JsonCp1251(t.Statements[k].Answer) + "}";
            }
            out += "], \"options\": " + JsonOptions(t.Options, t.OptionCount) + "}";
        }
    }
    return out + "]";
}

}  // namespace

// One object on one line, ended by a newline, so several files give a stream that can be read line
// by line. Line breaks within texts are escaped by JsonString and cannot split it.
std::string JsonLine(const FileReport& r) {
    std::string out = "{\"file\": " + JsonString(SanitizeUtf8(r.file));
    out += std::string(", \"kind\": ") + (r.kind == Kind::General ? "\"general\"" : "\"topic\"");
    out += std::string(", \"loaded\": ") + (r.loaded ? "true" : "false");
    out += ", \"error\": ";
    // The code is null when the loader refused the content, and a number for an input error; the
    // whole error is null if loading did not fail.
    if (r.failed)
        out += "{\"code\": " + (r.errorCode ? std::to_string(*r.errorCode) : std::string("null")) +
               ", \"message\": " + JsonString(SanitizeUtf8(r.errorMessage)) + "}";
    else
        out += "null";
    if (r.kind == Kind::Topic)
        out += ", \"questionCount\": " + std::to_string(r.questionCount) +
               ", \"presented\": " + std::to_string(r.presented);
    out += ", \"questions\": " + JsonQuestions(r);
    out += ", \"problems\": [";
    for (std::size_t i = 0; i < r.problems.size(); ++i) {
        if (i > 0) out += ", ";
        out += "{\"line\": " + std::to_string(r.problems[i].line) +
               ", \"message\": " + JsonString(r.problems[i].message) + "}";
    }
    return out + "]}\n";
}

namespace {

constexpr char kUsage[] =
    "Использование: logic-bank-check [--kind general|topic] [--json] [ФАЙЛ...]\n"
    "Проверяет банки вопросов тем же загрузчиком, что и сама программа, и говорит, что в них исправить.\n"
    "Без файлов проверяет пять банков в папке «Тесты» текущей папки. Файл «Общий тест.txt»\n"
    "проверяется как общий тест, остальные — как задачи по теме.\n"
    "  --kind general|topic  проверять все файлы как общий тест (general) или как задачи по теме (topic)\n"
    "  --json                вывести для каждого файла строку JSON с тем, что загрузит программа\n"
    "  --help                показать эту справку\n"
    "Код выхода: 0 — замечаний нет, 1 — есть замечания, 2 — неверный вызов.\n";

// Sends the message and the usage text to the error stream and returns the exit code for a wrong
// call, so callers can return its result directly.
int UsageError(std::ostream& err, const std::string& what) {
    err << "logic-bank-check: " << what << "\n" << kUsage;
    return 2;
}

}  // namespace

// Parses all arguments before any file is checked, so a wrong option gives no partial output.
// Returns 0 without findings, 1 with some and 2 for a wrong call.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::optional<Kind> kind;
    std::vector<std::string> files;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-", an empty argument and whatever follows "--" count as file names, so a file
        // whose name begins with a dash can be given after "--".
        if (!options || a == "-" || a.empty() || a[0] != '-') {
            files.push_back(a);
        } else if (a == "--") {
            options = false;
        } else if (a == "--help" || a == "-h") {
            out << kUsage;
            // Help ends the run at once; arguments after it are not looked at.
            return 0;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--kind" || a.rfind("--kind=", 0) == 0) {
            std::string value;
            if (a == "--kind") {
                if (i + 1 == args.size()) return UsageError(err, "после --kind нужно general или topic");
                // Takes the next argument as the value and moves past it, so it is not read again
                // as a file name. The test above keeps the index in range.
                value = args[++i];
            } else {
                // Seven is the length of "--kind=". Nothing after the sign gives an empty value,
                // which is refused below.
                value = a.substr(7);
            }
            // Given more than once, the last value wins.
            if (value == "general") kind = Kind::General;
            else if (value == "topic") kind = Kind::Topic;
            else return UsageError(err, "после --kind нужно general или topic, а не «" + SanitizeUtf8(value) + "»");
        } else {
            return UsageError(err, "неизвестный параметр «" + SanitizeUtf8(a) + "»");
        }
    }

    std::vector<std::pair<std::string, Kind>> jobs;
    if (files.empty()) {
        jobs.emplace_back(tutor::kGeneralTestPath, Kind::General);
        for (const tutor::TopicVariant& v : tutor::kTopicVariants) jobs.emplace_back(v.path, Kind::Topic);
    } else {
        for (const std::string& f : files) jobs.emplace_back(f, KindForPath(f));
    }

    int withProblems = 0;
    std::size_t problems = 0;
    for (const auto& [path, defaultKind] : jobs) {
        // An explicit --kind overrides the kind chosen for each job, including the default banks.
        const FileReport r = CheckFile(path, kind.value_or(defaultKind));
        if (!r.problems.empty()) ++withProblems;
        problems += r.problems.size();
        out << (json ? JsonLine(r) : TextLines(r));
    }
    // The summary is for text output only; in JSON mode it would break the rule of one object per
    // line.
    if (!json) {
        out << "Проверено файлов: " << jobs.size();
        if (problems == 0) out << "; замечаний нет.\n";
        else out << "; с замечаниями: " << withProblems << "; замечаний всего: " << problems << ".\n";
    }
    out.flush();
    return withProblems > 0 ? 1 : 0;
}

}  // namespace bankcheck
