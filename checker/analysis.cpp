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
    lines.push_back({lineNo, role, block, index, bytes});
    lastLineNo = std::max(lastLineNo, lineNo);
}

const Recorder::Line* Recorder::find(tutor::LineRole role, int block, int index) const {
    for (const Line& l : lines)
        if (l.role == role && l.block == block && l.index == index) return &l;
    return nullptr;
}

int Recorder::lineOf(tutor::LineRole role, int block, int index) const {
    const Line* l = find(role, block, index);
    return l ? l->no : 0;
}

std::vector<const Recorder::Line*> Recorder::all(tutor::LineRole role, int block) const {
    std::vector<const Line*> found;
    for (const Line& l : lines)
        if (l.role == role && l.block == block) found.push_back(&l);
    return found;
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
