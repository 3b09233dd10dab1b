// Reading a file once, running the program's loader over it, and putting the
// findings together into its report.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "analysis.h"

namespace bankcheck {

RawFile ReadRaw(const std::string& path) {
    RawFile raw;
    int fd;
    // Never blocks: a FIFO in place of the file is told, not waited on.
    do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        raw.openErrno = errno;
        // A socket cannot be opened at all; it is still no bank.
        struct stat st {};
        raw.special = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
        return raw;
    }
    raw.opened = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        raw.readErrno = errno;
    } else if (S_ISDIR(st.st_mode)) {
        raw.readErrno = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        raw.special = true;
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
        raw.size = static_cast<std::uint64_t>(st.st_size);
        raw.tooLarge = true;
    } else {
        raw.size = static_cast<std::uint64_t>(st.st_size);
        // The size may be wrong (a file still growing, /proc), so the bound
        // holds while reading too.
        std::string& b = raw.bytes;
        constexpr std::size_t kChunk = 64 * 1024;  // some files of /proc take no shorter reads
        b.resize(std::max<std::size_t>(std::min<std::uint64_t>(raw.size, kMaxFileBytes) + 1, kChunk));
        std::size_t got = 0;
        for (;;) {
            if (got == b.size()) {
                if (b.size() > kMaxFileBytes) break;
                b.resize(std::min<std::size_t>(b.size() * 2, kMaxFileBytes + kChunk));
            }
            const ssize_t n = ::read(fd, b.data() + got, b.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                raw.readErrno = errno;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        b.resize(got);
        if (got > kMaxFileBytes) {
            raw.tooLarge = true;
            raw.size = std::max<std::uint64_t>(raw.size, got);
        }
        if (raw.readErrno != 0 || raw.tooLarge) {
            std::string().swap(b);
        } else {
            raw.read = true;
        }
    }
    ::close(fd);
    if (raw.read) {
        std::string_view body(raw.bytes);
        while (!body.empty() && body.back() == '\x1A') body.remove_suffix(1);
        raw.lines = static_cast<int>(std::count(body.begin(), body.end(), '\n'));
        if (!body.empty() && body.back() != '\n') ++raw.lines;
    }
    return raw;
}

bool LooksUtf16(const RawFile& raw) {
    const std::string& b = raw.bytes;
    return b.size() >= 2 && ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF'));
}

void Recorder::line(int lineNo, tutor::LineRole role, int block, int index, const std::string& bytes) {
    const std::string_view all(bytes);
    if (role == tutor::LineRole::QuestionText && bytes.size() > 2 * kKeptEnd)
        lines.push_back({lineNo, role, block, index,
                         keep(all.substr(0, kKeptEnd), all.substr(bytes.size() - kKeptEnd)), bytes.size()});
    else
        lines.push_back({lineNo, role, block, index, keep(all), bytes.size()});
    lastLineNo = std::max(lastLineNo, lineNo);
    const Line* l = &lines.back();
    if (role == tutor::LineRole::QuestionText) {
        std::vector<const Line*>& text = questionTexts[block];
        if (text.empty()) first_.try_emplace({role, block, index}, l);
        text.push_back(l);
    } else {
        first_.try_emplace({role, block, index}, l);
    }
}

std::string_view Recorder::keep(std::string_view bytes, std::string_view more) {
    constexpr std::size_t kBlock = 1 << 20;
    const std::size_t size = bytes.size() + more.size();
    if (size > room_) {
        room_ = std::max(kBlock, size);
        blocks_.push_back(std::make_unique<char[]>(room_));
        free_ = blocks_.back().get();
    }
    char* at = free_;
    std::copy(bytes.begin(), bytes.end(), at);
    std::copy(more.begin(), more.end(), at + bytes.size());
    free_ += size;
    room_ -= size;
    return {at, size};
}

const Recorder::Line* Recorder::find(tutor::LineRole role, int block, int index) const {
    const auto it = first_.find({role, block, index});
    return it == first_.end() ? nullptr : it->second;
}

int Recorder::lineOf(tutor::LineRole role, int block, int index) const {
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
