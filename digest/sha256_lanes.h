#pragma once
// SHA-256 of several messages at once: one message per 32-bit lane of a vector register, so that
// one instruction takes a step of 16 messages (AVX-512) or 8 (AVX2). lanes.word[j][i] is working
// word Hj of the message in lane i; each lane's blocks are 64-byte blocks as the one-message
// transform reads them (big-endian message words).
#include <cstddef>
#include <cstdint>

#include "digest/lane_words.h"
#include "digest/sha256_transform.h"

// 16 lanes; only where Avx512Usable() holds.
void Sha256LanesAvx512(TLaneWords<8>& lanes, const std::uint8_t* const* blocks, std::size_t count);
// Lanes 0 to 7 (the others are neither read nor written); only where Avx2Usable() holds.
void Sha256LanesAvx2(TLaneWords<8>& lanes, const std::uint8_t* const* blocks, std::size_t count);
// All 16 lanes, one after another with the portable one-message transform: for tests, and for
// driving the lane machinery where the processor has no lane transform.
void Sha256LanesOneByOne(TLaneWords<8>& lanes, const std::uint8_t* const* blocks,
                         std::size_t count);

// Lane i's working words as the one-message transform holds them, and back.
inline TSha256State Sha256LaneState(const TLaneWords<8>& lanes, int lane) {
    TSha256State state;
    for (int j = 0; j < 8; ++j)
        state.H[j] = lanes.word[j][lane];
    return state;
}
inline void SetSha256LaneState(TLaneWords<8>& lanes, int lane, const TSha256State& state) {
    for (int j = 0; j < 8; ++j)
        lanes.word[j][lane] = state.H[j];
}
