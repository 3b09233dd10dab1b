#include "core/resultslog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "core/logparse.h"
#include "core/texts.h"

namespace tutor {

namespace logparse {

namespace {

std::string toUtf8(const char* cp1251) {
    iconv_t cd = ::iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP1251 converter");
    std::string in = cp1251, out(in.size() * 3, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    std::size_t rc = ::iconv(cd, &ip, &il, &op, &ol);
    ::iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("CP1251 conversion failed");
    out.resize(out.size() - ol);
    return out;
}

}  // namespace

const Texts& logTexts() {
    static const Texts t = [] {
        Texts t;
        const char* labels[4] = {texts::kLogStudent, texts::kLogTestName, texts::kLogGrade, texts::kLogDate};
        const char* grades[4] = {texts::kGradeFail, texts::kGradeSatisfactory, texts::kGradeGood,
                                 texts::kGradeExcellent};
        for (int i = 0; i < 4; ++i) {
            t.labels[0][i] = labels[i];
            t.labels[1][i] = toUtf8(labels[i]);
            t.grades[0][i] = grades[i];
            t.grades[1][i] = toUtf8(grades[i]);
        }
        return t;
    }();
    return t;
}

}  // namespace logparse

using namespace logparse;

int MarkForGrade(std::string_view grade, LogEncoding enc) {
    const Texts& t = logTexts();
    for (int i = 0; i < 4; ++i)
        if (grade == t.grades[encIndex(enc)][i]) return i + 2;
    return 0;
}

std::string_view GradeForMark(int mark, LogEncoding enc) {
    if (mark < 2 || mark > 5) return {};
    return logTexts().grades[encIndex(enc)][mark - 2];
}

std::string_view LogLabel(int index, LogEncoding enc) { return logTexts().labels[encIndex(enc)][index]; }

void ParseResultsLog(std::string_view bytes, LogSink& sink) {
    Detected d;
    d.bom = bytes.substr(0, 3) == kBom;
    Utf8Scan scan;
    bool ok = scan.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) && scan.finish();
    d.valid = ok;
    if (d.bom || (ok && scan.sawHigh())) d.enc = LogEncoding::Utf8;
    announce(d, sink);
    if (d.bom) bytes.remove_prefix(3);
    Parser parser(sink, d.enc);
    LineSplitter lines(parser);
    lines.feed(bytes.data(), bytes.size());
    lines.finish();
}

void OpenLog::open(const std::string& path) {
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0) throw LogFileError(path, errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) throw LogFileError(path, errno);
    if (S_ISDIR(st.st_mode)) throw LogFileError(path, EISDIR);
    seekable = S_ISREG(st.st_mode);
    size = static_cast<std::uint64_t>(st.st_size);
    std::unique_ptr<char[]> buf(new char[kChunk]);

    // The encoding first. Windows-1251 text stops this at its first Cyrillic
    // letter, so only a log that is UTF-8 is read twice.
    Utf8Scan scan;
    bool first = true;
    for (;;) {
        std::size_t n = readSome(f.fd, buf.get(), kChunk, path);
        if (n == 0) {
            detected.valid = scan.finish();
            break;
        }
        if (first) detected.bom = n >= 3 && std::memcmp(buf.get(), kBom, 3) == 0;
        first = false;
        if (!seekable) whole.append(buf.get(), n);  // a pipe cannot be read twice
        if (!scan.feed(reinterpret_cast<const unsigned char*>(buf.get()), n)) {
            detected.valid = false;
            if (seekable) break;
        }
    }
    if (detected.bom || (detected.valid && scan.sawHigh())) detected.enc = LogEncoding::Utf8;
    if (seekable && ::lseek(f.fd, 0, SEEK_SET) != 0) throw LogFileError(path, errno);
}

void ReadResultsLog(const std::string& path, LogSink& sink) {
    OpenLog log;
    log.open(path);
    if (!log.seekable) {
        ParseResultsLog(log.whole, sink);
        return;
    }
    announce(log.detected, sink);
    std::unique_ptr<char[]> buf(new char[kChunk]);
    Parser parser(sink, log.detected.enc);
    LineSplitter lines(parser);
    std::size_t bomLeft = log.detected.bom ? 3 : 0;
    for (;;) {
        std::size_t n = readSome(log.f.fd, buf.get(), kChunk, path);
        if (n == 0) break;
        const char* p = buf.get();
        std::size_t skip = std::min(bomLeft, n);
        p += skip, n -= skip;
        bomLeft -= skip;
        lines.feed(p, n);
    }
    lines.finish();
}

}  // namespace tutor
