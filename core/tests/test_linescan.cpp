// The line-stop marks: every way the processor can compute them agrees with
// the byte-by-byte rule, for every byte value at every place in a block.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/linescan.h"

using tutor::linescan::kBlock;
using tutor::linescan::Marker;

namespace {

std::vector<std::uint64_t> marks(const Marker& m, const std::string& bytes) {
    std::vector<std::uint64_t> out(bytes.size() / kBlock);
    m.mark(bytes.data(), out.size(), out.data());
    return out;
}

TEST(LineScan, PortableMarksExactlyLfCrAndCtrlZ) {
    for (int v = 0; v < 256; ++v) {
        const std::string block(kBlock, static_cast<char>(v));
        std::uint64_t m = 0;
        tutor::linescan::markPortable(block.data(), 1, &m);
        const bool stop = v == '\n' || v == '\r' || v == 0x1A;
        EXPECT_EQ(m, stop ? ~std::uint64_t{0} : 0) << "byte " << v;
    }
}

TEST(LineScan, EveryMarkerAgreesWithThePortableOne) {
    // Each byte value alone at each place, among bytes that differ from the
    // stops in one bit (0x1A vs 0x0A, 0x1D vs 0x0D, 0x8A, 0x9A ...).
    const char near[] = {0x0B, 0x1B, 0x1D, 0x0C, 0x08, static_cast<char>(0x8A), static_cast<char>(0x9A),
                         static_cast<char>(0x8D), 0x2A, 0x3A, 0x5A};
    std::vector<std::string> inputs;
    for (int v = 0; v < 256; ++v) {
        std::string s(4 * kBlock, near[v % sizeof near]);
        for (std::size_t at = 0; at < s.size(); at += 5) s[at] = static_cast<char>(v);
        inputs.push_back(s);
    }
    std::mt19937 rng(7);
    for (int n = 0; n < 50; ++n) {
        std::string s(8 * kBlock, '\0');
        for (char& c : s) c = static_cast<char>(rng() % 8 == 0 ? "\n\r\x1A"[rng() % 3] : rng() % 256);
        inputs.push_back(s);
    }
    const std::vector<Marker> all = tutor::linescan::markers();
    ASSERT_GE(all.size(), 1u);
    EXPECT_STREQ(all.front().name, "portable");
    for (const Marker& m : all) {
        for (const std::string& s : inputs) EXPECT_EQ(marks(m, s), marks(all.front(), s)) << m.name;
    }
    // The one the reader uses is among them.
    bool listed = false;
    for (const Marker& m : all) listed = listed || m.mark == tutor::linescan::bestMarker().mark;
    EXPECT_TRUE(listed);
}

TEST(LineScan, EverySearchFindsTheFirstStopAtEveryDistance) {
    // The first stop at each distance from the start, over the lengths that
    // end inside and past each block size the searches step by, with later
    // stops after it that must not be taken.
    const std::vector<Marker> all = tutor::linescan::markers();
    for (const char stop : {'\n', '\r', '\x1A'}) {
        for (std::size_t n = 0; n <= 300; ++n) {
            for (std::size_t at = 0; at <= n; at += (n < 140 ? 1 : 7)) {
                std::string s(n, '\x1B');  // a bit away from Ctrl+Z
                if (at < n) s[at] = stop;
                for (std::size_t k = at + 1; k < n; k += 3) s[k] = '\n';
                for (const Marker& m : all)
                    ASSERT_EQ(m.find(s.data(), n), at) << m.name << ": stop " << int(stop) << " at " << at << " of " << n;
            }
        }
    }
}

}  // namespace
