#pragma once
// SHA-256's block transform (FIPS 180-4 section 6.2.2) over runs of whole 64-byte blocks, in the
// forms the processor can run: portable C++, and one for processors with the SHA extensions.
#include <cstddef>
#include <cstdint>

#include "hashes/processor_features.h"

enum class TSha256Transform { Portable, ShaNi };

// The eight working words H0 to H7.
struct TSha256State {
    std::uint32_t H[8];
};

// FIPS 180-4's initial hash value, section 5.3.3.
inline constexpr TSha256State kSha256InitialState{{0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                                   0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19}};

// Adds the transform of count blocks at blocks into state, one block after another. The blocks
// need no alignment.
using Sha256BlocksFunction = void (*)(TSha256State& state, const std::uint8_t* blocks,
                                      std::size_t count);

void Sha256BlocksPortable(TSha256State& state, const std::uint8_t* blocks, std::size_t count);
// Only on a processor for which ShaNiUsable() holds.
void Sha256BlocksShaNi(TSha256State& state, const std::uint8_t* blocks, std::size_t count);

// The transform in use: the one that ran fastest when first timed here, unless
// UseSha256Transform chose another. Safe to call from any thread.
Sha256BlocksFunction Sha256Blocks();
TSha256Transform ActiveSha256Transform();
// The transform that the timing chose, whatever UseSha256Transform has forced since.
TSha256Transform ChosenSha256Transform();
// Makes transform the one in use, for tests and benchmarks; false (and no change) when the
// processor cannot run it.
bool UseSha256Transform(TSha256Transform transform);
const char* Sha256TransformName(TSha256Transform transform);
