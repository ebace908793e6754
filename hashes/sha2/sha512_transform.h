#pragma once
// SHA-512's block transform (FIPS 180-4 section 6.4.2) over runs of whole 128-byte blocks, in the
// forms the processor can run.
#include <cstddef>
#include <cstdint>

#include "hashes/processor_features.h"

// Sse2 and Avx keep each word in a vector register, for 32-bit programs.
enum class TSha512Transform { Portable, Avx2, Sse2, Avx };

// The eight working words H0 to H7.
struct TSha512State {
    std::uint64_t H[8];
};

// FIPS 180-4's initial hash value, section 5.3.5.
inline constexpr TSha512State kSha512InitialState{
    {0x6A09E667F3BCC908, 0xBB67AE8584CAA73B, 0x3C6EF372FE94F82B, 0xA54FF53A5F1D36F1,
     0x510E527FADE682D1, 0x9B05688C2B3E6C1F, 0x1F83D9ABFB41BD6B, 0x5BE0CD19137E2179}};

// Adds the transform of count blocks at blocks into state, one block after another. The blocks
// need no alignment.
using Sha512BlocksFunction = void (*)(TSha512State& state, const std::uint8_t* blocks,
                                      std::size_t count);

void Sha512BlocksPortable(TSha512State& state, const std::uint8_t* blocks, std::size_t count);
// Only on a processor and system for which Avx2Usable() holds.
void Sha512BlocksAvx2(TSha512State& state, const std::uint8_t* blocks, std::size_t count);
// Wherever the program runs (it is built for SSE2 throughout).
void Sha512BlocksSse2(TSha512State& state, const std::uint8_t* blocks, std::size_t count);
// Only on a processor and system for which AvxUsable() holds.
void Sha512BlocksAvx(TSha512State& state, const std::uint8_t* blocks, std::size_t count);

// The transform in use: the one that ran fastest when first timed here, unless
// UseSha512Transform chose another. Safe to call from any thread.
Sha512BlocksFunction Sha512Blocks();
TSha512Transform ActiveSha512Transform();
// The transform that the timing chose, whatever UseSha512Transform has forced since.
TSha512Transform ChosenSha512Transform();
// Makes transform the one in use, for tests and benchmarks; false (and no change) when the
// processor cannot run it.
bool UseSha512Transform(TSha512Transform transform);
const char* Sha512TransformName(TSha512Transform transform);
