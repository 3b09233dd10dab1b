/*
 * Finds the bytes that stop a line, either as a 64-bit mask for each block or as the index of the
 * first one. The portable loops define the result, and the SSE2 and AVX2 versions reach it 16 or
 * 32 bytes at a time. The vector searches leave a tail shorter than one vector to findPortable, so
 * they read nothing past the given length. Callers get the functions through markers(), or through
 * bestMarker(), which keeps the last entry of that list.
 */
#include "core/linescan.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TUTOR_LINESCAN_X86 1
#endif

namespace tutor::linescan {

namespace {

constexpr char kCtrlZ = 26;

#if TUTOR_LINESCAN_X86 && defined(__SSE2__)

// LF (0x0A) and Ctrl+Z (0x1A) differ only in bit 4: setting it turns both
// into 0x1A and nothing else into it, so two compares find the three bytes.
inline __m128i stops16(const char* p) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // CR needs its own compare: 0x0D with bit 4 set is 0x1D, not 0x1A.
    return _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(0x10)), _mm_set1_epi8(kCtrlZ)),
                        _mm_cmpeq_epi8(b, _mm_set1_epi8('\r')));
}

// Widened to 64 bits here because callers shift the result left by up to 48.
inline std::uint64_t bits16(__m128i hit) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit)));
}

void markSse2(const char* data, std::size_t blocks, std::uint64_t* masks) {
    for (std::size_t k = 0; k < blocks; ++k, data += kBlock) {
        // Each quarter's bits move to its offset in the block: a stop at byte 35 is bit 3 of the
        // third quarter, so bit 35 of the mask.
        masks[k] = bits16(stops16(data)) | bits16(stops16(data + 16)) << 16 | bits16(stops16(data + 32)) << 32 |
                   bits16(stops16(data + 48)) << 48;
    }
}

std::size_t findSse2(const char* data, std::size_t n) {
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        const __m128i a = stops16(data + i), b = stops16(data + i + 16), c = stops16(data + i + 32),
                      d = stops16(data + i + 48);
        // One branch per block; the mask is built only after a hit, so countr_zero has a set bit
        // to find.
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0)
            return i + static_cast<std::size_t>(
                           std::countr_zero(bits16(a) | bits16(b) << 16 | bits16(c) << 32 | bits16(d) << 48));
    }
    for (; i + 16 <= n; i += 16) {
        if (const std::uint64_t m = bits16(stops16(data + i))) return i + static_cast<std::size_t>(std::countr_zero(m));
    }
    // At most 15 bytes remain. With no stop among them findPortable returns n - i, which makes the
    // sum n.
    return i + findPortable(data + i, n - i);
}

__attribute__((target("avx2"), always_inline)) inline __m256i stops32(const char* p) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(b, _mm256_set1_epi8(0x10)), _mm256_set1_epi8(kCtrlZ)),
                           _mm256_cmpeq_epi8(b, _mm256_set1_epi8('\r')));
}

__attribute__((target("avx2"), always_inline)) inline std::uint64_t bits32(__m256i hit) {
    // The cast through unsigned matters: a hit in byte 31 makes the int negative, and sign
    // extension would set the upper 32 bits too.
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(hit)));
}

// The target attribute allows AVX2 code in a build for older processors, so this may run only
// where hasAvx2() is true.
__attribute__((target("avx2"))) void markAvx2(const char* data, std::size_t blocks, std::uint64_t* masks) {
    for (std::size_t k = 0; k < blocks; ++k, data += kBlock)
        masks[k] = bits32(stops32(data)) | bits32(stops32(data + 32)) << 32;
}

__attribute__((target("avx2"))) std::size_t findAvx2(const char* data, std::size_t n) {
    std::size_t i = 0;
    for (; i + 2 * kBlock <= n; i += 2 * kBlock) {
        const __m256i a = stops32(data + i), b = stops32(data + i + 32), c = stops32(data + i + 64),
                      d = stops32(data + i + 96);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
        if (!_mm256_testz_si256(any, any)) {
            const std::uint64_t lo = bits32(a) | bits32(b) << 32;
            // With lo zero the hit must be in c or d. A stop at byte 70 is bit 6 of c, giving 64 +
            // 6.
            return i + static_cast<std::size_t>(lo != 0 ? std::countr_zero(lo)
                                                         : 64 + std::countr_zero(bits32(c) | bits32(d) << 32));
        }
    }
    for (; i + 32 <= n; i += 32) {
        if (const std::uint64_t m = bits32(stops32(data + i))) return i + static_cast<std::size_t>(std::countr_zero(m));
    }
    return i + findPortable(data + i, n - i);
}

bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

}  // namespace

void markPortable(const char* data, std::size_t blocks, std::uint64_t* masks) {
    for (std::size_t k = 0; k < blocks; ++k, data += kBlock) {
        std::uint64_t m = 0;
        for (std::size_t i = 0; i < kBlock; ++i) {
            const char c = data[i];
            // The one shifted must be 64 bits wide, since i runs to 63.
            if (c == '\n' || c == '\r' || c == kCtrlZ) m |= std::uint64_t{1} << i;
        }
        masks[k] = m;
    }
}

std::size_t findPortable(const char* data, std::size_t n) {
    std::size_t i = 0;
    while (i < n && data[i] != '\n' && data[i] != '\r' && data[i] != kCtrlZ) ++i;
    return i;
}

// The C library's search, three passes over a long line but vectorised on
// every processor: what serves where none of the searches above is built.
std::size_t findLibc(const char* data, std::size_t n) {
    const char* end = data + n;
    // Each hit pulls end back, so the next pass looks only before it and the earliest stop wins:
    // in "ab\rcd\n" end goes from 5 to 2.
    if (const void* lf = std::memchr(data, '\n', n)) end = static_cast<const char*>(lf);
    if (const void* cr = std::memchr(data, '\r', static_cast<std::size_t>(end - data))) end = static_cast<const char*>(cr);
    if (const void* z = std::memchr(data, kCtrlZ, static_cast<std::size_t>(end - data))) end = static_cast<const char*>(z);
    return static_cast<std::size_t>(end - data);
}

std::vector<Marker> markers() {
    // Order matters: bestMarker() takes the last entry, so a faster one belongs further down.
    std::vector<Marker> all = {{"portable", markPortable, findPortable}, {"libc", markPortable, findLibc}};
#if TUTOR_LINESCAN_X86 && defined(__SSE2__)
    all.push_back({"sse2", markSse2, findSse2});
    if (hasAvx2()) all.push_back({"avx2", markAvx2, findAvx2});
#endif
    return all;
}

const Marker& bestMarker() {
    // A copy, since the vector is gone after this statement; the static is initialised once, even
    // with several threads calling.
    static const Marker best = markers().back();
    return best;
}

}  // namespace tutor::linescan
