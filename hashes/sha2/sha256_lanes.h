#pragma once
// SHA-256 of several messages at once: one message per 32-bit lane of a vector register, so that
// one instruction takes a step of 16 messages (AVX-512) or 8 (AVX2). lanes.word[j][i] is working
// word Hj of the message in lane i; each lane's blocks are 64-byte blocks as the one-message
// transform reads them (big-endian message words).
#include <cstddef>
#include <cstdint>

#include "hashes/lanes/lane_words.h"

// 16 lanes; only where Avx512Usable() holds.
void Sha256LanesAvx512(TLaneWords<8>& lanes, const std::uint8_t* const* blocks, std::size_t count);
// Lanes 0 to 7 (the others are neither read nor written); only where Avx2Usable() holds.
void Sha256LanesAvx2(TLaneWords<8>& lanes, const std::uint8_t* const* blocks, std::size_t count);
