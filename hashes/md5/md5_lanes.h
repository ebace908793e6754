#pragma once
// MD5 of several messages at once: one message per 32-bit lane of a vector register, so that one
// instruction takes a step of 16 messages (AVX-512), 8 (AVX2) or 4 (SSE2). word[0] to word[3] of
// the lanes are each message's chaining words A to D.
#include <cstddef>
#include <cstdint>

#include "hashes/lanes/lane_words.h"

// 16 lanes; only where Avx512Usable() holds.
void Md5LanesAvx512(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count);
// 8 lanes; only where Avx2Usable() holds.
void Md5LanesAvx2(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count);
// 4 lanes in a 128-bit register; wherever the program runs (it is built for SSE2 throughout).
void Md5LanesSse2(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count);
// 4 lanes, two in a vector register and two in the general registers, trading places as they
// go; only where Avx512Usable() holds.
void Md5LanesAvx512AndScalar(TLaneWords<4>& lanes, const std::uint8_t* const* blocks,
                             std::size_t count);
