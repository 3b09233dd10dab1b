// Where the bytes that stop a line (LF, CR, Ctrl+Z) are in a block of text,
// as one bit per byte. The reader marks each chunk it reads in one pass,
// then finds line ends by the bits: the search for one line end never waits
// on the one before it, which is what a per-line search costs on short lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tutor::linescan {

inline constexpr std::size_t kBlock = 64;  // bytes per mask word

// Bit i of masks[k] is set where data[64 k + i] stops a line, for `blocks`
// whole blocks of 64 bytes.
using MarkFn = void (*)(const char* data, std::size_t blocks, std::uint64_t* masks);

struct Marker {
    const char* name;
    MarkFn mark;
};

// Byte by byte: the rule the others must match.
void markPortable(const char* data, std::size_t blocks, std::uint64_t* masks);
// Every way this processor can run, the portable one first.
std::vector<Marker> markers();
// The fastest of them, chosen once.
MarkFn bestMarker();

}  // namespace tutor::linescan
