// Where the bytes that stop a line (LF, CR, Ctrl+Z) are in a block of text,
// as one bit per byte. The reader marks a few KB at a time and finds the
// line ends there by the bits: the search for one line end never waits on
// the one before it, which is what a per-line search costs on short lines.
// Across a long line it searches without marking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tutor::linescan {

inline constexpr std::size_t kBlock = 64;  // bytes per mask word

// Bit i of masks[k] is set where data[64 k + i] stops a line, for `blocks`
// whole blocks of 64 bytes.
using MarkFn = void (*)(const char* data, std::size_t blocks, std::uint64_t* masks);
// The index of the first stop in data[0, n), or n.
using FindFn = std::size_t (*)(const char* data, std::size_t n);

struct Marker {
    const char* name;
    MarkFn mark;
    FindFn find;
};

// Byte by byte: the rule the others must match.
void markPortable(const char* data, std::size_t blocks, std::uint64_t* masks);
std::size_t findPortable(const char* data, std::size_t n);
// memchr, for processors without a search of their own here.
std::size_t findLibc(const char* data, std::size_t n);
// Every way this processor can run, the portable one first.
std::vector<Marker> markers();
// The fastest of them, chosen once.
const Marker& bestMarker();

}  // namespace tutor::linescan
