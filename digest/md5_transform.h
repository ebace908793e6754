#pragma once
// MD5's block transform (RFC 1321 section 3.4) over runs of whole 64-byte blocks, in the forms
// the processor can run: portable C++, and one for processors with AVX-512.
#include <cstddef>
#include <cstdint>

#include "digest/Hash.h"

enum class TMd5Transform { Portable, Avx512 };

// Adds the transform of count blocks at blocks into state, one block after another. Message
// word j of a block is its bytes 4j to 4j+3, lowest first.
using Md5BlocksFunction = void (*)(TDigest& state, const std::uint8_t* blocks, std::size_t count);

void Md5BlocksPortable(TDigest& state, const std::uint8_t* blocks, std::size_t count);
// Only on a processor and system for which Avx512Usable() holds.
void Md5BlocksAvx512(TDigest& state, const std::uint8_t* blocks, std::size_t count);

// The processor has AVX-512F and AVX-512VL and the system saves their registers.
bool Avx512Usable();

// The transform in use: the fastest this processor runs, unless UseMd5Transform chose another.
Md5BlocksFunction Md5Blocks();
TMd5Transform ActiveMd5Transform();
// Makes transform the one in use, for tests and benchmarks; false (and no change) when the
// processor cannot run it.
bool UseMd5Transform(TMd5Transform transform);
const char* Md5TransformName(TMd5Transform transform);
