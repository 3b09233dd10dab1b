// The text-file reader driven by the input itself: its first byte chooses the
// order of line and integer reads over the rest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/textfile.h"
#include "fuzz/input_file.h"

namespace {

// The numbers may repeat, as one line can hold several lone CRs or Ctrl-Zs, but they must never go
// down.
struct Observer : tutor::ReadObserver {
    tutor::LineNo lastCR = 0, lastZ = 0;
    void loneCR(tutor::LineNo n) override {
        if (n < lastCR) __builtin_trap();
        lastCR = n;
    }
    void ctrlZInside(tutor::LineNo n) override {
        if (n < lastZ) __builtin_trap();
        lastZ = n;
    }
};

// The reading rules byte by byte, as plainly as they can be written: the
// reader must find the same lines.
struct Plain {
    std::string_view d;
    std::size_t pos = 0;

    // A Ctrl-Z reports the end even when more data follows it; readLine can still move past such a
    // one.
    bool eof() const { return pos >= d.size() || d[pos] == '\x1A'; }
    bool zRunToEnd(std::size_t from) const {
        while (from < d.size() && d[from] == '\x1A') ++from;
        return from >= d.size();
    }
    // Drops what follows a Ctrl-Z up to and including the next LF. A run of Ctrl-Z that reaches
    // the end of the data is left unread, so eof() stays true.
    void skipRest() {
        while (pos < d.size()) {
            if (d[pos] == '\x1A') {
                if (zRunToEnd(pos)) return;
                while (d[pos] == '\x1A') ++pos;
                continue;
            }
            if (d[pos++] == '\n') return;
        }
    }
    // For "ab\x1Acd\nef" the lines are "ab" and "ef"; for "a\rb\r\nc" they are "ab" and "c".
    std::string readLine() {
        std::string line;
        while (pos < d.size()) {
            const char c = d[pos];
            if (c == '\n') {
                ++pos;
                return line;
            }
            if (c == '\r') {
                ++pos;
                if (pos < d.size() && d[pos] == '\n') {
                    ++pos;
                    return line;
                }
                continue;  // a lone CR is dropped
            }
            if (c == '\x1A') {
                if (!zRunToEnd(pos)) skipRest();
                return line;
            }
            line += c;
            ++pos;
        }
        return line;
    }
};

void sameLinesAsPlain(const std::string& path, std::string_view bytes) {
    tutor::TestFile f;
    f.openRead(path);
    Plain plain{bytes};
    // The bound also ends the loop when the data closes with Ctrl-Z, where `pos` stops short of
    // the end and each read gives an empty line.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (f.eof() != plain.eof()) __builtin_trap();
        // eof() alone is not enough to stop, since lines after an inner Ctrl-Z still have to be
        // compared.
        if (plain.eof() && plain.pos >= bytes.size()) break;
        if (f.readLine() != plain.readLine()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned ops = data[0];
    const std::string& path = fuzz::inputFile(data + 1, size - 1);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    sameLinesAsPlain(path, bytes);
    tutor::TestFile f;
    Observer seen;
    if (ops & 1) f.setObserver(&seen);
    f.openRead(path);
    std::size_t taken = 0;
    for (unsigned i = 0; i < 4 * size + 8; ++i) {
        const tutor::LineNo before = f.lineNo();
        const bool atEnd = f.eof();
        try {
            // Bits 1 to 7 are used in turn: with ops = 5, bit 2 is set, so reads 1, 8, 15 and so
            // on take an integer and the others a line.
            if ((ops >> (1 + i % 7)) & 1) f.readIntLine();
            else taken += f.readLine().size();
        } catch (const tutor::IoError& e) {
            // Text that is no number is the one failure allowed here.
            if (e.code() != tutor::kInvalidNumeric) __builtin_trap();
        }
        if (f.lineNo() < before || f.lastLineNo() > f.lineNo()) __builtin_trap();
        // Being at the end before the read does not suffice, as a read at an inner Ctrl-Z may
        // still advance.
        if (atEnd && f.lineNo() == before && f.eof()) break;  // nothing more to take
    }
    if (taken > size) __builtin_trap();  // no byte is read twice
    f.close();
    return 0;
}
