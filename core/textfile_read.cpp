// The reading side of the text file: finding line ends in what is buffered,
// and taking lines and integers from it.
#include "core/textfile.h"

#include "core/linescan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace tutor {

namespace {

constexpr int kCtrlZ = 26;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number syntax of the runtime's integer read; false for anything else.
bool parseInt(std::string_view t, std::int32_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    bool hex = false;
    if (i < t.size() && (t[i] == '$' || t[i] == 'x' || t[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == t.size()) return false;
    std::uint64_t v = 0;
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : negative ? 2147483648ull : 2147483647ull;
    for (; i < t.size(); ++i) {
        int d = hex ? hexDigit(t[i]) : (t[i] >= '0' && t[i] <= '9' ? t[i] - '0' : -1);
        if (d < 0) return false;
        v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
        if (v > limit) return false;
    }
    // Hexadecimal takes all 32 bits and wraps to negative, as the runtime does.
    std::uint32_t u = static_cast<std::uint32_t>(v);
    if (negative) u = 0u - u;
    out = static_cast<std::int32_t>(u);
    return true;
}

}  // namespace

void TestFile::markBlocks(std::size_t from, std::size_t to) {
    scan_->mark(buf_.get() + from * linescan::kBlock, to - from, masks_.get() + from);
}

void TestFile::ensureMarked(std::size_t from, std::size_t to) {
    if (from >= markFrom_ && from <= markTo_) {
        if (to > markTo_) markBlocks(markTo_, to);
        markTo_ = std::max(markTo_, to);
        return;
    }
    markBlocks(from, to);
    markFrom_ = from;
    markTo_ = to;
}

std::size_t TestFile::findStop(std::size_t from) {
    using linescan::kBlock;
    if (from >= len_) return len_;
    const std::size_t at = from + scan_->find(buf_.get() + from, len_ - from);
    // The lines after it are likely short: the next few KB are marked.
    if (at < len_) {
        const std::size_t w = at / kBlock;
        ensureMarked(w, std::min((len_ + kBlock - 1) / kBlock, w + kMarkAhead));
    }
    return at;
}

inline std::size_t TestFile::runEnd(std::size_t from) {
    using linescan::kBlock;
    if (from >= len_) return len_;
    std::size_t w = from / kBlock;
    if (w < markFrom_ || w >= markTo_) return findStop(from);
    std::uint64_t m = masks_[w] & (~std::uint64_t{0} << (from % kBlock));
    while (m == 0) {
        if (++w == markTo_) return findStop(w * kBlock);
        m = masks_[w];
    }
    return w * kBlock + static_cast<std::size_t>(std::countr_zero(m));
}

std::size_t TestFile::bytesAhead() const {
    const std::uint64_t known = std::max<std::uint64_t>(openSize_, base_ + len_);
    return static_cast<std::size_t>(known - (base_ + pos_));
}

std::size_t TestFile::bytesBeforeLine(std::string_view text, bool* found) {
    if (found) *found = false;
    if (text.empty()) return 0;
    std::size_t at = 0;  // from pos_: a line start to try
    for (;;) {
        while (len_ - pos_ < at + text.size() + 2 && fill()) {
        }
        const char* data = buf_.get();
        const std::size_t have = len_ - pos_ - at;
        const char* p = data + pos_ + at;
        if (have >= text.size() && std::memcmp(p, text.data(), text.size()) == 0) {
            const char* e = p + text.size();
            const std::size_t rest = have - text.size();
            if (rest == 0 || e[0] == '\n' || (rest >= 2 && e[0] == '\r' && e[1] == '\n')) {
                if (found) *found = true;
                return at;
            }
        }
        // On to the next line that starts with the text's first byte, which
        // is rarer than a line end.
        std::size_t from = pos_ + at + 1;
        for (;;) {
            const void* hit = from < len_ ? std::memchr(buf_.get() + from, text[0], len_ - from) : nullptr;
            if (hit) {
                const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(hit) - buf_.get());
                if (buf_[q - 1] == '\n') {
                    at = q - pos_;
                    break;
                }
                from = q + 1;
                continue;
            }
            const std::size_t scanned = len_ - pos_;
            if (!fill()) return bytesAhead();
            from = pos_ + scanned;
        }
    }
}

LineNo TestFile::appendPlainLines(std::string& to, std::size_t bytes) {
    using linescan::kBlock;
    const std::size_t end = pos_ + std::min(bytes, len_ - pos_);
    if (end == pos_) return 0;
    ensureMarked(pos_ / kBlock, (end + kBlock - 1) / kBlock);
    const char* data = buf_.get();
    std::size_t start = pos_;  // of the line being taken
    LineNo lines = 0;
    for (std::size_t w = pos_ / kBlock; w * kBlock < end; ++w) {
        std::uint64_t m = masks_[w];
        if (w == pos_ / kBlock) m &= ~std::uint64_t{0} << (pos_ % kBlock);
        while (m != 0) {
            const std::size_t p = w * kBlock + static_cast<std::size_t>(std::countr_zero(m));
            m &= m - 1;
            if (p >= end) break;
            if (data[p] == '\r' && p + 1 < end && data[p + 1] == '\n') continue;  // its LF ends the line
            if (data[p] != '\n') goto done;  // a lone CR or a Ctrl+Z: left to readLine
            to.append(data + start, (p > start && data[p - 1] == '\r' ? p - 1 : p) - start);
            start = p + 1;
            ++lines;
        }
    }
done:
    if (lines > 0) {
        pos_ = start;
        lineNo_ += lines;
        lastLineNo_ = lineNo_ - 1;
    }
    return lines;
}

int TestFile::peekAt(std::size_t ahead) {
    while (len_ - pos_ <= ahead) {
        if (!fill()) return -1;
    }
    return static_cast<unsigned char>(buf_[pos_ + ahead]);
}

int TestFile::peek() { return peekAt(0); }

bool TestFile::ctrlZRunToEnd(std::size_t* run) {
    std::size_t k = 1;
    while (peekAt(k) == kCtrlZ) ++k;
    if (run) *run = k;
    return peekAt(k) < 0;
}

void TestFile::tellCtrlZ() {
    // eof() may be asked at the same Ctrl+Z before a read skips it.
    const std::uint64_t at = base_ + pos_;
    if (at == ctrlZTold_) return;
    ctrlZTold_ = at;
    if (observer_) observer_->ctrlZInside(lineNo_);
}

// Just past a CR: told when no LF follows, so it ends no line.
void TestFile::tellLoneCR() {
    if (observer_ && peek() != '\n') observer_->loneCR(lineNo_);
}

bool TestFile::eof() {
    int c = peek();
    if (c != kCtrlZ) return c < 0;
    if (observer_ && !ctrlZRunToEnd()) tellCtrlZ();  // the program itself need not look ahead
    return true;
}

// Up to and including the next line end; stops before a trailing Ctrl+Z run.
void TestFile::skipRestOfLine() {
    bool reported = false;
    for (;;) {
        int c = peek();
        if (c < 0) return;
        if (c == kCtrlZ) {
            std::size_t run = 0;
            if (ctrlZRunToEnd(&run)) return;
            if (!reported) tellCtrlZ();
            reported = true;
            pos_ += run;
            continue;
        }
        const std::size_t end = runEnd(pos_);
        if (end > pos_) {
            pos_ = end;
            continue;
        }
        ++pos_;
        if (c == '\n') {
            ++lineNo_;
            return;
        }
        if (c == '\r') tellLoneCR();
    }
}

std::string TestFile::readLine() {
    std::string line;
    readLineAppend(line);
    return line;
}

void TestFile::readLineAppend(std::string& line) {
    lastLineNo_ = lineNo_;
    for (;;) {
        if (pos_ == len_ && !fill()) return;
        const std::size_t end = runEnd(pos_);
        const char* data = buf_.get();
        if (end == len_) {
            // No stop buffered. A line that fits in half the buffer is read
            // on behind and taken in one piece, so its string is sized once.
            if (pos_ > 0 && len_ - pos_ <= cap_ / 2 && !physicalEnd_) {
                fill();
                continue;
            }
            line.append(data + pos_, len_ - pos_);
            pos_ = len_;
            continue;
        }
        line.append(data + pos_, end - pos_);
        pos_ = end + 1;
        const char c = data[end];
        if (c == '\n') {
            ++lineNo_;
            return;
        }
        if (c == '\r') {
            if (pos_ < len_ ? data[pos_] == '\n' : peek() == '\n') {
                ++pos_;
                ++lineNo_;
                return;
            }
            if (observer_) observer_->loneCR(lineNo_);
            continue;
        }
        // Ctrl+Z: a trailing run is the end and stays; one with text after it
        // ends the line and takes the rest of the line with it.
        --pos_;
        if (ctrlZRunToEnd()) return;
        skipRestOfLine();
        return;
    }
}

std::int32_t TestFile::readIntLine() {
    for (;;) {
        int c = peek();
        if (c < 0) {
            lastLineNo_ = lineNo_;
            return 0;
        }
        if (c == kCtrlZ) {
            lastLineNo_ = lineNo_;
            if (!ctrlZRunToEnd()) skipRestOfLine();
            return 0;
        }
        if (c > 32) break;
        ++pos_;
        if (c == '\n') ++lineNo_;
        else if (c == '\r') tellLoneCR();
    }
    lastLineNo_ = lineNo_;
    std::string token;
    for (int c = peek(); c > 32 && token.size() < 32; c = peek()) {
        token.push_back(static_cast<char>(c));
        ++pos_;
    }
    skipRestOfLine();
    std::int32_t value = 0;
    if (!parseInt(token, value)) throw IoError(kInvalidNumeric);
    return value;
}

}  // namespace tutor
