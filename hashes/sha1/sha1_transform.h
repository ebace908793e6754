#pragma once
// SHA-1's block transform (FIPS 180-4 section 6.1.2) over runs of whole 64-byte blocks, in the
// forms the processor can run.
#include <cstddef>
#include <cstdint>

#include "hashes/processor_features.h"

enum class TSha1Transform { Portable, ShaNi };

// The five working words H0 to H4.
struct TSha1State {
    std::uint32_t H[5];
};

// FIPS 180-4's initial hash value, section 5.3.1.
inline constexpr TSha1State kSha1InitialState{
    {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}};

// Adds the transform of count blocks at blocks into state, one block after another. The blocks
// need no alignment.
using Sha1BlocksFunction = void (*)(TSha1State& state, const std::uint8_t* blocks,
                                    std::size_t count);

void Sha1BlocksPortable(TSha1State& state, const std::uint8_t* blocks, std::size_t count);
// Only on a processor for which ShaNiUsable() holds.
void Sha1BlocksShaNi(TSha1State& state, const std::uint8_t* blocks, std::size_t count);

// The transform in use: the one that ran fastest when first timed here, unless UseSha1Transform
// chose another. Safe to call from any thread.
Sha1BlocksFunction Sha1Blocks();
TSha1Transform ActiveSha1Transform();
// The transform that the timing chose, whatever UseSha1Transform has forced since.
TSha1Transform ChosenSha1Transform();
// Makes transform the one in use, for tests and benchmarks; false (and no change) when the
// processor cannot run it.
bool UseSha1Transform(TSha1Transform transform);
const char* Sha1TransformName(TSha1Transform transform);
