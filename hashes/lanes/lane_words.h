#pragma once
// The chaining words of several messages digested at once, one message per 32-bit lane of a
// vector register: word[j][i] is chaining word j of the message in lane i, so that each row loads
// straight into a register of 16 lanes (AVX-512) or, its first half, of 8 (AVX2). Each lane is a
// separate message with its own chaining words and its own blocks; only the steps are shared.
#include <cstddef>
#include <cstdint>

inline constexpr int kMostLanes = 16;

template <int Words>
struct TLaneWords {
    std::uint32_t word[Words][kMostLanes];
};

// Adds the transform of count 64-byte blocks of each of a lane transform's lanes into lanes: lane
// i's blocks lie one after another from blocks[i] (no alignment needed). Every lane takes count
// blocks, so a lane with nothing to do is given some other lane's blocks and its result ignored.
template <int Words>
using LanesFunction = void (*)(TLaneWords<Words>& lanes, const std::uint8_t* const* blocks,
                               std::size_t count);
