// The transforms for processors with carry-less multiplication, by folding: the CRC of a message
// is the remainder of its bits as a polynomial over GF(2), so a 128-bit piece of the message can
// be carried forward D bits by multiplying its two halves by x^(D+32) and x^(D-32) (mod P,
// bit-reflected as the CRC takes its bits) and adding the products to the piece D bits further on.
// Several pieces in flight keep the multipliers busy; a Barrett reduction turns the last 128 bits
// into the 32-bit register. Only these functions are built for the extensions; the program runs
// on processors without them and chooses a transform at run time.
#include "hashes/crc32/crc32_tables.h"
#include "hashes/crc32/crc32_transform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#define VARROW_CLMUL __attribute__((target("pclmul,sse4.1")))
#define VARROW_VPCLMUL __attribute__((target("avx512f,avx512vl,vpclmulqdq,pclmul,sse4.1")))

namespace {

using u64 = std::uint64_t;

constexpr u64 kPolynomial = 0x104C11DB7;

// x^n mod P, bit-reflected in 32 bits and multiplied by x, as the folding multiplies.
constexpr u64 PowerOfX(int n) {
    u64 remainder = 1;
    for (int i = 0; i < n; ++i) {
        remainder <<= 1;
        if (remainder >> 32 & 1)
            remainder ^= kPolynomial;
    }
    u64 reflected = 0;
    for (int i = 0; i < 32; ++i) {
        if (remainder >> i & 1)
            reflected |= u64{1} << (31 - i);
    }
    return reflected << 1;
}

// The pair that carries a 128-bit piece forward by distance bits: the lower half's multiplier in
// the lower lane.
struct TFold {
    u64 low, high;
};
constexpr TFold FoldBy(int distance) {
    return {PowerOfX(distance + 32), PowerOfX(distance - 32)};
}
// The published constants of the 64-byte fold, as a check on the derivation.
static_assert(FoldBy(512).low == 0x154442BD4 && FoldBy(512).high == 0x1C6E41596);
static_assert(FoldBy(128).low == 0x1751997D0 && FoldBy(128).high == 0x0CCAA009E);

// The Barrett reduction's floor(x^64 / P) and P itself, both bit-reflected in 33 bits.
constexpr u64 kBarrettQuotient = 0x1F7011641;
constexpr u64 kReflectedPolynomial = 0x1DB710641;

VARROW_CLMUL inline __m128i Constants(TFold fold) {
    return _mm_set_epi64x(static_cast<long long>(fold.high), static_cast<long long>(fold.low));
}

VARROW_CLMUL inline __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// piece carried forward by the fold's distance.
VARROW_CLMUL inline __m128i Fold(__m128i piece, __m128i fold) {
    return _mm_xor_si128(_mm_clmulepi64_si128(piece, fold, 0x00),
                         _mm_clmulepi64_si128(piece, fold, 0x11));
}

// Folds the 16-byte steps that remain into piece, whose 128 bits end where bytes begins, and
// reduces it to the register; bytes and count are left at the last few bytes.
VARROW_CLMUL std::uint32_t FinishFolding(__m128i piece, const std::uint8_t*& bytes,
                                         std::size_t& count) {
    const __m128i by128 = Constants(FoldBy(128));
    for (; count >= 16; count -= 16, bytes += 16)
        piece = _mm_xor_si128(Fold(piece, by128), Load(bytes));

    // 128 bits to 96: the lower half times x^64 onto the upper, 32 zero bits appended.
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
    piece = _mm_xor_si128(_mm_srli_si128(piece, 8), _mm_clmulepi64_si128(by128, piece, 0x01));
    // 96 bits to 64.
    const __m128i by32 = _mm_set_epi64x(0, static_cast<long long>(PowerOfX(64)));
    piece = _mm_xor_si128(_mm_srli_si128(piece, 4),
                          _mm_clmulepi64_si128(_mm_and_si128(piece, low32), by32, 0x00));
    // 64 bits to the 32-bit remainder.
    const __m128i barrett = _mm_set_epi64x(static_cast<long long>(kBarrettQuotient),
                                           static_cast<long long>(kReflectedPolynomial));
    __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(piece, low32), barrett, 0x10);
    quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(piece, quotient), 1));
}

VARROW_VPCLMUL inline __m512i Load512(const std::uint8_t* p) {
    return _mm512_loadu_si512(p);
}

// Carries each 128-bit lane of z forward by the distance its lane of fold holds, and adds next.
VARROW_VPCLMUL inline __m512i FoldOnto(__m512i z, __m512i fold, __m512i next) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(z, fold, 0x00),
                                     _mm512_clmulepi64_epi128(z, fold, 0x11), next, 0x96);
}

// The fold's pair in every lane. Here and below, forms whose intrinsics start from a zeroed
// register rather than an undefined one, of which GCC 12 warns as "maybe uninitialized".
VARROW_VPCLMUL inline __m512i EveryLane(TFold fold) {
    const auto low = static_cast<long long>(fold.low), high = static_cast<long long>(fold.high);
    return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

template <int Lane>
VARROW_VPCLMUL inline __m128i LaneOf(__m512i z) {
    return _mm512_maskz_extracti32x4_epi32(0xF, z, Lane);
}

}  // namespace

VARROW_CLMUL std::uint32_t Crc32Clmul(std::uint32_t crc, const std::uint8_t* bytes,
                                      std::size_t count) {
    std::uint32_t reg = ~crc;
    if (count >= 64) {
        // Four pieces in flight, each carried 512 bits forward per step. The register enters as
        // the first 32 bits' sum.
        __m128i x0 = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(static_cast<int>(reg)));
        __m128i x1 = Load(bytes + 16), x2 = Load(bytes + 32), x3 = Load(bytes + 48);
        bytes += 64;
        count -= 64;
        const __m128i by512 = Constants(FoldBy(512));
        for (; count >= 64; count -= 64, bytes += 64) {
            x0 = _mm_xor_si128(Fold(x0, by512), Load(bytes));
            x1 = _mm_xor_si128(Fold(x1, by512), Load(bytes + 16));
            x2 = _mm_xor_si128(Fold(x2, by512), Load(bytes + 32));
            x3 = _mm_xor_si128(Fold(x3, by512), Load(bytes + 48));
        }
        const __m128i by128 = Constants(FoldBy(128));
        __m128i piece = _mm_xor_si128(Fold(x0, by128), x1);
        piece = _mm_xor_si128(Fold(piece, by128), x2);
        piece = _mm_xor_si128(Fold(piece, by128), x3);
        reg = FinishFolding(piece, bytes, count);
    }
    return ~Crc32Bytewise(reg, bytes, count);
}

VARROW_VPCLMUL std::uint32_t Crc32Avx512Clmul(std::uint32_t crc, const std::uint8_t* bytes,
                                              std::size_t count) {
    if (count < 256)
        return Crc32Clmul(crc, bytes, count);
    // Sixteen pieces in four registers, each carried 2048 bits forward per step.
    __m512i z0 = _mm512_xor_si512(
        Load512(bytes), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(~crc))));
    __m512i z1 = Load512(bytes + 64), z2 = Load512(bytes + 128), z3 = Load512(bytes + 192);
    bytes += 256;
    count -= 256;
    const __m512i by2048 = EveryLane(FoldBy(2048));
    for (; count >= 256; count -= 256, bytes += 256) {
        z0 = FoldOnto(z0, by2048, Load512(bytes));
        z1 = FoldOnto(z1, by2048, Load512(bytes + 64));
        z2 = FoldOnto(z2, by2048, Load512(bytes + 128));
        z3 = FoldOnto(z3, by2048, Load512(bytes + 192));
    }
    const __m512i by512 = EveryLane(FoldBy(512));
    __m512i z = FoldOnto(z0, by512, z1);
    z = FoldOnto(z, by512, z2);
    z = FoldOnto(z, by512, z3);
    for (; count >= 64; count -= 64, bytes += 64)
        z = FoldOnto(z, by512, Load512(bytes));

    // The four lanes onto the last, each from its own distance.
    __m128i piece = LaneOf<3>(z);
    piece = _mm_xor_si128(piece, Fold(LaneOf<0>(z), Constants(FoldBy(384))));
    piece = _mm_xor_si128(piece, Fold(LaneOf<1>(z), Constants(FoldBy(256))));
    piece = _mm_xor_si128(piece, Fold(LaneOf<2>(z), Constants(FoldBy(128))));
    const std::uint32_t reg = FinishFolding(piece, bytes, count);
    return ~Crc32Bytewise(reg, bytes, count);
}

#else

// Never chosen where the processor is not x86.
std::uint32_t Crc32Clmul(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
    return Crc32Portable(crc, bytes, count);
}
std::uint32_t Crc32Avx512Clmul(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
    return Crc32Portable(crc, bytes, count);
}

#endif
