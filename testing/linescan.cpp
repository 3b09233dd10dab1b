/*
 * Marks the bytes LF, CR and Ctrl+Z in 64-byte blocks, one mask word per block, by a portable loop
 * or by SSE2 or AVX2 code that gives the same bits. markers lists what this processor can run and
 * bestMarker takes the last entry, so a new variant must be added in order of speed.
 */
#include "linescan.h"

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
void markSse2(const char* data, std::size_t blocks, std::uint64_t* masks) {
    const __m128i bit4 = _mm_set1_epi8(0x10), lfOrZ = _mm_set1_epi8(kCtrlZ), cr = _mm_set1_epi8('\r');
    for (std::size_t k = 0; k < blocks; ++k, data += kBlock) {
        std::uint64_t m = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
            const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(b, bit4), lfOrZ), _mm_cmpeq_epi8(b, cr));
            // Each part gives 16 bits, first byte lowest: a hit at byte 5 of part 2 becomes bit
            // 37.
            m |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * part);
        }
        masks[k] = m;
    }
}

// Only this function is built for AVX2, so it may be called only after hasAvx2 has said yes;
// elsewhere it would stop on an illegal instruction.
__attribute__((target("avx2"))) void markAvx2(const char* data, std::size_t blocks, std::uint64_t* masks) {
    const __m256i bit4 = _mm256_set1_epi8(0x10), lfOrZ = _mm256_set1_epi8(kCtrlZ), cr = _mm256_set1_epi8('\r');
    for (std::size_t k = 0; k < blocks; ++k, data += kBlock) {
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
        const __m256i hitLo =
            _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(lo, bit4), lfOrZ), _mm256_cmpeq_epi8(lo, cr));
        const __m256i hitHi =
            _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(hi, bit4), lfOrZ), _mm256_cmpeq_epi8(hi, cr));
        // A hit in byte 31 makes the int from movemask negative; without the cast to unsigned,
        // sign extension would fill the upper half with false hits.
        masks[k] = static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(hitLo))) |
                   static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(hitHi))) << 32;
    }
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
            // LF at offset 3 sets 0x8. The one must be 64 bits wide, as i goes up to 63.
            if (c == '\n' || c == '\r' || c == kCtrlZ) m |= std::uint64_t{1} << i;
        }
        masks[k] = m;
    }
}

std::vector<Marker> markers() {
    std::vector<Marker> all = {{"portable", markPortable}};
#if TUTOR_LINESCAN_X86 && defined(__SSE2__)
    all.push_back({"sse2", markSse2});
    if (hasAvx2()) all.push_back({"avx2", markAvx2});
#endif
    return all;
}

MarkFn bestMarker() {
    static const MarkFn best = markers().back().mark;
    return best;
}

}  // namespace tutor::linescan
