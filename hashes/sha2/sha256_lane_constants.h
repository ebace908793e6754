#pragma once
// SHA-256's round constants for the lane transforms: each constant repeated in all 16 lanes, so
// that a round adds its constant straight from memory (a register of 8 lanes takes the first
// half of the row).
#include <cstdint>

#include "hashes/lanes/lane_words.h"
#include "hashes/sha2/sha256_constants.h"

struct alignas(64) TSha256LaneConstants {
    std::uint32_t word[64][kMostLanes];
};

inline constexpr TSha256LaneConstants kSha256LaneConstants = [] {
    TSha256LaneConstants constants{};
    for (int t = 0; t < 64; ++t) {
        for (int i = 0; i < kMostLanes; ++i)
            constants.word[t][i] = kSha256RoundConstants[t];
    }
    return constants;
}();
