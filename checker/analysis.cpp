// Reading a file once, running the program's loader over it, and putting the
// findings together into its report.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "checker/analysis.h"
#include "core/platform_files.h"

namespace bankcheck {

namespace {

// std::count goes byte by byte here; memchr takes the long gaps between lines
// many bytes at a time.
int CountLF(const char* p, const char* end) {
    int n = 0;
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        ++n;
        p = static_cast<const char*>(lf) + 1;
    }
    return n;
}

}  // namespace

RawFile ReadRaw(const std::string& path) {
    RawFile raw;
    namespace platform = tutor::platform;
    platform::InputFile file;
    // Never blocks: a FIFO in place of the file is told, not waited on. The
    // bound is checked here, so that a file too large still tells its size.
    switch (const int err = file.open(path, UINT64_MAX)) {
    case 0: break;
    case platform::kNotRegularFile: raw.opened = raw.special = true; return raw;
    case EISDIR: raw.opened = true; raw.readErrno = EISDIR; return raw;
    default:
        raw.openErrno = err;
        // A socket cannot be opened at all; it is still no bank.
        raw.special = platform::pathKind(path) == platform::PathKind::Other;
        return raw;
    }
    raw.opened = true;
    if (file.sizeAtOpen() > kMaxFileBytes) {
        raw.size = file.sizeAtOpen();
        raw.tooLarge = true;
        return raw;
    }
    // One pass in pieces; the size may be wrong (a file still growing,
    // /proc), so the bound holds while reading too.
    std::string buf(64 * 1024, '\0');  // some files of /proc take no shorter reads
    Utf8Check utf8;
    std::uint64_t got = 0;
    int newlines = 0;
    int lastNotCtrlZ = -1;  // the last byte before a trailing run of Ctrl+Z
    bool high = false;
    for (;;) {
        std::size_t n = 0;
        if (const int err = file.read(buf.data(), buf.size(), &n)) {
            raw.readErrno = err;
            break;
        }
        if (n == 0) {
            raw.read = true;
            break;
        }
        const std::string_view piece(buf.data(), n);
        if (got == 0 && piece.size() >= 2)
            raw.utf16 = piece.substr(0, 2) == "\xFF\xFE" || piece.substr(0, 2) == "\xFE\xFF";
        if (got == 0) raw.utf8Bom = piece.substr(0, 3) == "\xEF\xBB\xBF";
        if (!high) {
            const auto at = std::find_if(piece.begin(), piece.end(),
                                         [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            if (at != piece.end()) {
                high = true;
                raw.firstHighLine = newlines + 1 + CountLF(piece.data(), &*at);
            }
        }
        newlines += CountLF(piece.data(), piece.data() + piece.size());
        const std::size_t last = piece.find_last_not_of('\x1A');
        if (last != std::string_view::npos) lastNotCtrlZ = static_cast<unsigned char>(piece[last]);
        if (high || raw.utf8Bom) utf8.feed(piece);
        got += n;
        if (got > kMaxFileBytes) {
            raw.tooLarge = true;
            raw.size = got;
            break;
        }
    }
    if (raw.read) {
        raw.size = got;
        raw.hasLF = newlines > 0;
        raw.lines = newlines + (lastNotCtrlZ >= 0 && lastNotCtrlZ != '\n' ? 1 : 0);
        raw.utf8 = high && utf8.valid();
    }
    return raw;
}

void Recorder::line(tutor::LineNo no, tutor::LineRole role, int block, int index, const std::string& bytes) {
    const int lineNo = static_cast<int>(no);
    lastLineNo = std::max(lastLineNo, lineNo);
    const std::string_view all(bytes);
    if (role == tutor::LineRole::QuestionText) {
        // A text comes in many lines of one block: look its scan up once.
        if (!currentText_ || currentTextBlock_ != block) {
            currentText_ = &questionTexts[block];
            currentTextBlock_ = block;
        }
        if (lineNo <= lastTextLine) currentText_->add(lineNo, all);
        return;
    }
    lines.push_back({lineNo, role, block, index, bytes});
    first_.try_emplace({role, block, index}, &lines.back());
}

const Recorder::Line* Recorder::find(tutor::LineRole role, int block, int index) const {
    const auto it = first_.find({role, block, index});
    return it == first_.end() ? nullptr : it->second;
}

void Recorder::finish() {
    for (auto& [block, text] : questionTexts) text.finish();
}

int Recorder::lineOf(tutor::LineRole role, int block, int index) const {
    if (role == tutor::LineRole::QuestionText) {
        const auto text = questionTexts.find(block);
        return text == questionTexts.end() ? 0 : text->second.firstLine();
    }
    const Line* l = find(role, block, index);
    return l ? l->no : 0;
}

Kind KindForPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return base == "Общий тест.txt" ? Kind::General : Kind::Topic;
}

namespace {

std::string Bytes(std::uint64_t n) {
    return std::to_string(n) + " байт";
}

// A file the loader must not be run on: told here, and the report is final.
bool Unloadable(FileReport& r, const RawFile& raw, std::vector<Problem>& out) {
    if (raw.special) {
        out.push_back({0, "на месте файла не обычный файл, а канал, устройство или сокет: банк из него не "
                          "прочесть, а программа может зависнуть на нём; положите на это место сам файл банка"});
        return true;
    }
    if (raw.tooLarge) {
        out.push_back({0, "файл больше предела в " + Bytes(kMaxFileBytes) + " (в нём не меньше " + Bytes(raw.size) +
                              "): это не банк вопросов, программа его не загрузит; проверьте, тот ли это файл"});
        return true;
    }
    if (raw.opened && raw.readErrno != 0 && raw.readErrno != EISDIR) {
        const tutor::IoError e = tutor::IoError::fromErrno(raw.readErrno);
        r.failed = true;
        r.errorCode = e.code();
        r.errorMessage = e.what();
        std::string message = "файл открывается, но чтение его обрывается ошибкой «" + SanitizeUtf8(e.what()) +
                              ".»: ";
        if (raw.readErrno == EIO)
            message += "диск или сетевая папка не отдают данные этого файла; скопируйте файл заново, а если не "
                       "выйдет, проверьте диск";
        else
            message += "программа прервёт загрузку с этой ошибкой; проверьте файл и диск, на котором он лежит";
        out.push_back({0, std::move(message)});
        return true;
    }
    return false;
}

void Analyse(FileReport& r, Screen* screen) {
    const RawFile raw = ReadRaw(r.file);
    r.unreadable = !raw.read;
    Recorder rec;
    if (raw.read) rec.lastTextLine = raw.lines;
    Analysis a(r, rec, raw);
    a.screen = screen;
    if (Unloadable(r, raw, a.out)) {
        r.problems = std::move(a.out);
        return;
    }
    try {
        if (r.kind == Kind::General) tutor::ReadGeneralBank(r.file, r.general, &rec);
        else tutor::ReadTopicBank(r.file, r.topic, &rec);
        r.loaded = true;
    } catch (const tutor::IoError& e) {
        r.failed = true;
        r.errorCode = e.code();
        r.errorMessage = e.what();
    } catch (const tutor::BankError& e) {
        r.failed = true;
        r.errorMessage = e.what();
        a.refusedBlock = e.block();
    }
    rec.finish();
    if (r.loaded && r.kind == Kind::Topic) {
        r.questionCount = r.topic.QuestionCount;
        r.presented = std::max(0, std::min<int>(r.topic.QuestionCount, r.topic.BlocksRead));
    }

    CheckFailure(a);
    if (raw.read) CheckEncoding(a);
    CheckStructure(a);
    CheckLines(a);
    if (r.loaded) {
        CheckAnswers(a);
        CheckKeys(a);
        if (screen) CheckFit(a);
    }
    std::stable_sort(a.out.begin(), a.out.end(), [](const Problem& x, const Problem& y) { return x.line < y.line; });
    r.problems = std::move(a.out);
}

}  // namespace

FileReport CheckFile(const std::string& path, Kind kind, Screen* screen) {
    FileReport r;
    r.file = path;
    r.kind = kind;
    try {
        Analyse(r, screen);
    } catch (const std::bad_alloc&) {
        r.unreadable = true;
        r.problems = {{0, "не хватило памяти, чтобы проверить этот файл; проверьте, тот ли это файл"}};
    } catch (const std::exception& e) {
        r.unreadable = true;
        r.problems = {{0, "проверка файла прервалась: " + SanitizeUtf8(e.what())}};
    }
    return r;
}

}  // namespace bankcheck
