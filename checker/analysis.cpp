// Reading a file once, running the program's loader over it, and putting the
// findings together into its report.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>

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
        case 0:
            break;
        case platform::kNotRegularFile:
            raw.opened = raw.special = true;
            return raw;
        case EISDIR:
            raw.opened = true;
            raw.readErrno = EISDIR;
            return raw;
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
            const auto at =
                std::find_if(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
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
    if (const auto nul = all.find('\0'); nul != std::string_view::npos)
        nuls.try_emplace(lineNo, Nul{role, static_cast<int>(nul) + 1});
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
        out.push_back({0,
                       "на месте файла не обычный файл, а канал, устройство или сокет: банк из него не "
                       "прочесть, а программа может зависнуть на нём; положите на это место сам файл банка",
                       "not-a-regular-file"});
        return true;
    }
    if (raw.tooLarge) {
        out.push_back({0,
                       "файл больше предела в " + Bytes(kMaxFileBytes) + " (в нём не меньше " + Bytes(raw.size) +
                           "): это не банк вопросов, программа его не загрузит; проверьте, тот ли это файл",
                       "too-large"});
        return true;
    }
    if (raw.opened && raw.readErrno != 0 && raw.readErrno != EISDIR) {
        const tutor::IoError e = tutor::IoError::fromErrno(raw.readErrno);
        r.failed = true;
        r.errorCode = e.code();
        r.errorMessage = e.what();
        std::string message = "файл открывается, но чтение его обрывается ошибкой «" + SanitizeUtf8(e.what()) + ".»: ";
        if (raw.readErrno == EIO)
            message +=
                "диск или сетевая папка не отдают данные этого файла; скопируйте файл заново, а если не "
                "выйдет, проверьте диск";
        else message += "программа прервёт загрузку с этой ошибкой; проверьте файл и диск, на котором он лежит";
        out.push_back({0, std::move(message), "read-error"});
        return true;
    }
    return false;
}

// Bytes the loader reads from a path: the standard input, or a bank in
// another encoding turned into Windows-1251. Created only by this process,
// removed when done.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        std::random_device random;
        for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
            path_ = (std::filesystem::temp_directory_path() /
                     ("logic-bank-check-" + std::to_string(random()) + std::to_string(random()) + ".txt"))
                        .string();
            // "x" creates it or fails; a C library without it (older Windows
            // runtimes) still gets a name no one can guess.
            file_ = std::fopen(path_.c_str(), "wbx");
            if (!file_ && errno == EINVAL) file_ = std::fopen(path_.c_str(), "wb");
        }
        if (!file_) throw std::runtime_error("не удалось создать временный файл: " + std::string(std::strerror(errno)));
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
        const bool closed = std::fclose(file_) == 0;
        if (!written || !closed) {
            std::remove(path_.c_str());
            throw std::runtime_error("не удалось записать временный файл");
        }
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("файл не открылся второй раз");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("файл не прочитан второй раз");
    return bytes;
}

// r.file names the bank in the report; path is where its bytes are.
void Analyse(FileReport& r, const std::string& path, Screen* screen) {
    RawFile raw = ReadRaw(path);
    r.unreadable = !raw.read;
    // The encoding is decided first: a bank in UTF-8 or UTF-16 is told once,
    // and the rest is checked on its text as Windows-1251 would hold it.
    std::optional<Recoded> recoded;
    std::optional<TempFile> converted;
    if (raw.read && (raw.utf16 || raw.utf8Bom || raw.utf8)) {
        recoded = RecodeTo1251(Slurp(path), raw.utf16);
        converted.emplace(recoded->bytes);
        RawFile again = ReadRaw(converted->path());
        again.utf16 = raw.utf16;
        again.utf8Bom = raw.utf8Bom;
        again.utf8 = raw.utf8;
        again.firstHighLine = raw.firstHighLine;
        raw = again;
    }
    const std::string& loaded = converted ? converted->path() : path;
    Recorder rec;
    if (raw.read) rec.lastTextLine = raw.lines;
    Analysis a(r, rec, raw);
    a.screen = screen;
    if (recoded) a.recoded = &*recoded;
    if (Unloadable(r, raw, a.out)) {
        r.problems = std::move(a.out);
        return;
    }
    try {
        if (r.kind == Kind::General) tutor::ReadGeneralBank(loaded, r.general, &rec);
        else tutor::ReadTopicBank(loaded, r.topic, &rec);
        r.loaded = true;
    } catch (const tutor::IoError& e) {
        r.failed = true;
        r.errorCode = e.code();
        r.errorMessage = e.what();
    } catch (const tutor::BankError& e) {
        r.failed = true;
        // The program names the file as the user did, not the copy read here.
        r.errorMessage = tutor::BankError(r.file, e.block(), e.reason()).what();
        a.refusedBlock = e.block();
    }
    rec.finish();
    if (r.loaded && r.kind == Kind::Topic) {
        r.questionCount = r.topic.QuestionCount;
        r.presented = std::max(0, std::min<int>(r.topic.QuestionCount, r.topic.BlocksRead));
    }

    if (raw.read) CheckEncoding(a);  // first: it may be the cause of all the rest
    CheckFailure(a);
    CheckStructure(a);
    CheckLines(a);
    CheckEmpty(a);
    if (r.loaded) {
        CheckAnswers(a);
        CheckKeys(a);
        if (screen) CheckFit(a);
    }
    std::stable_sort(a.out.begin(), a.out.end(), [](const Problem& x, const Problem& y) { return x.line < y.line; });
    r.problems = std::move(a.out);
}

}  // namespace

namespace {

FileReport Check(const std::string& name, Kind kind, Screen* screen, const std::string* bytes) {
    FileReport r;
    r.file = name;
    r.kind = kind;
    try {
        if (bytes) {
            const TempFile copy(*bytes);
            Analyse(r, copy.path(), screen);
        } else {
            Analyse(r, name, screen);
        }
    } catch (const std::bad_alloc&) {
        r.unreadable = true;
        r.problems = {{0, "не хватило памяти, чтобы проверить этот файл; проверьте, тот ли это файл", "out-of-memory"}};
    } catch (const std::exception& e) {
        r.unreadable = true;
        r.problems = {{0, "проверка файла прервалась: " + SanitizeUtf8(e.what()), "check-failed"}};
    }
    return r;
}

}  // namespace

FileReport CheckFile(const std::string& path, Kind kind, Screen* screen) {
    return Check(path, kind, screen, nullptr);
}

FileReport CheckBytes(const std::string& name, const std::string& bytes, Kind kind, Screen* screen) {
    return Check(name, kind, screen, &bytes);
}

}  // namespace bankcheck
