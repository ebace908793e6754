#pragma once
// SHA-1 of several messages at once: one message per 32-bit lane of a vector register, so that
// one instruction takes a round of 16 messages (AVX-512) or 8 (AVX2). lanes.word[j][i] is working
// word Hj of the message in lane i, in the order of TSha1State; the blocks are read as SHA-1 reads
// them, big-endian words. The rest as LanesFunction in lane_words.h says.
#include <cstddef>
#include <cstdint>

#include "hashes/lanes/lane_words.h"

// 16 lanes; only where Avx512Usable() holds.
void Sha1LanesAvx512(TLaneWords<5>& lanes, const std::uint8_t* const* blocks, std::size_t count);
// Lanes 0 to 7; only where Avx2Usable() holds.
void Sha1LanesAvx2(TLaneWords<5>& lanes, const std::uint8_t* const* blocks, std::size_t count);
