#pragma once
// CRC-32 as zip, zlib, PNG and .sfv files compute it (the IEEE 802.3 polynomial 0x04C11DB7,
// bits taken lowest first, the register starting and ending inverted), in the forms the processor
// can run.
#include <cstddef>
#include <cstdint>

#include "hashes/processor_features.h"

enum class TCrc32Transform { Portable, Clmul, Avx512Clmul };

// The CRC of the bytes before followed by count bytes at bytes, given crc, the CRC of the bytes
// before (0 for none), as zlib's crc32() takes and gives it. The bytes need no alignment.
using Crc32Function = std::uint32_t (*)(std::uint32_t crc, const std::uint8_t* bytes,
                                        std::size_t count);

// Slicing by eight: eight bytes per step through eight tables.
std::uint32_t Crc32Portable(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count);
// Folding with carry-less multiplication, 64 bytes per step in four 128-bit registers. Only on a
// processor for which ClmulUsable() holds.
std::uint32_t Crc32Clmul(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count);
// The same in four 512-bit registers, 256 bytes per step. Only where VpclmulUsable() holds.
std::uint32_t Crc32Avx512Clmul(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count);

// The transform in use: the one that ran fastest when first timed here, unless UseCrc32Transform
// chose another. Safe to call from any thread.
Crc32Function Crc32();
TCrc32Transform ActiveCrc32Transform();
// The transform that the timing chose, whatever UseCrc32Transform has forced since.
TCrc32Transform ChosenCrc32Transform();
// Makes transform the one in use, for tests and benchmarks; false (and no change) when the
// processor cannot run it.
bool UseCrc32Transform(TCrc32Transform transform);
const char* Crc32TransformName(TCrc32Transform transform);
