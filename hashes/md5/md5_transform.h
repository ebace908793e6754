#pragma once
// MD5's block transform (RFC 1321 section 3.4) over runs of whole 64-byte blocks, in the forms
// the processor can run: portable C++, and one for processors with AVX-512.
#include <cstddef>
#include <cstdint>

#include "hashes/Hash.h"
#include "hashes/processor_features.h"

enum class TMd5Transform { Portable, Avx512 };

// The chaining words before the first block (RFC 1321 section 3.3; MD4's are the same).
inline constexpr TDigest kMd5InitialState{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

// Adds the transform of count blocks at blocks into state, one block after another. Message
// word j of a block is its bytes 4j to 4j+3, lowest first.
using Md5BlocksFunction = void (*)(TDigest& state, const std::uint8_t* blocks, std::size_t count);

void Md5BlocksPortable(TDigest& state, const std::uint8_t* blocks, std::size_t count);
// Only on a processor and system for which Avx512Usable() holds.
void Md5BlocksAvx512(TDigest& state, const std::uint8_t* blocks, std::size_t count);

// The transform in use: the one that ran fastest when first timed here, unless UseMd5Transform
// chose another. Safe to call from any thread.
Md5BlocksFunction Md5Blocks();
TMd5Transform ActiveMd5Transform();
// The transform that the timing chose, whatever UseMd5Transform has forced since.
TMd5Transform ChosenMd5Transform();
// Makes transform the one in use, for tests and benchmarks; false (and no change) when the
// processor cannot run it.
bool UseMd5Transform(TMd5Transform transform);
const char* Md5TransformName(TMd5Transform transform);
