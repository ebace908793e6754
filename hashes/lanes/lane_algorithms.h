#pragma once
// What the lane machinery needs to know of each algorithm it digests in lanes: its chaining
// words, its one-message transform, how it pads and spells its digest, and its lane transforms.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "hashes/Hash.h"
#include "hashes/block_feeder.h"
#include "hashes/digest_algorithm.h"
#include "hashes/lanes/lane_kernels.h"
#include "hashes/lanes/lane_words.h"

template <int Words, TLengthOrder Order>
struct TLaneAlgorithmOf {
    static constexpr int kWords = Words;
    // The order of the message length in the padding, and of each word's bytes in the digest.
    static constexpr TLengthOrder kOrder = Order;
    using TState = std::array<std::uint32_t, Words>;

    static std::string LowerHex(const TState& state) {
        std::uint8_t bytes[4 * Words];
        for (std::size_t i = 0; i < sizeof bytes; ++i) {
            const std::size_t shift =
                Order == TLengthOrder::LittleEndian ? 8 * (i % 4) : 24 - 8 * (i % 4);
            bytes[i] = static_cast<std::uint8_t>(state[i / 4] >> shift);
        }
        return THash::BytesToLowerHex(bytes);
    }
};

struct TMd5LaneAlgorithm : TLaneAlgorithmOf<4, TLengthOrder::LittleEndian> {
    static constexpr TDigestAlgorithm kAlgorithm = TDigestAlgorithm::Md5;
    static TState Initial();
    // The one-message transform in use.
    static void Blocks(TState& state, const std::uint8_t* blocks, std::size_t count);
    // The lane transform of that kind, or nullptr where MD5 has none of that kind.
    static LanesFunction<kWords> Function(TLanesTransform transform);
};

struct TSha1LaneAlgorithm : TLaneAlgorithmOf<5, TLengthOrder::BigEndian> {
    static constexpr TDigestAlgorithm kAlgorithm = TDigestAlgorithm::Sha1;
    static TState Initial();
    static void Blocks(TState& state, const std::uint8_t* blocks, std::size_t count);
    static LanesFunction<kWords> Function(TLanesTransform transform);
};

struct TSha256LaneAlgorithm : TLaneAlgorithmOf<8, TLengthOrder::BigEndian> {
    static constexpr TDigestAlgorithm kAlgorithm = TDigestAlgorithm::Sha256;
    static TState Initial();
    static void Blocks(TState& state, const std::uint8_t* blocks, std::size_t count);
    static LanesFunction<kWords> Function(TLanesTransform transform);
};

// Every lane of count blocks, one after another with the algorithm's one-message transform: for
// tests, and for driving the lane machinery where the processor has no lane transform.
template <class Algorithm>
void LanesOneByOne(TLaneWords<Algorithm::kWords>& lanes, const std::uint8_t* const* blocks,
                   std::size_t count) {
    for (int lane = 0; lane < kMostLanes; ++lane) {
        typename Algorithm::TState state;
        for (int j = 0; j < Algorithm::kWords; ++j)
            state[static_cast<std::size_t>(j)] = lanes.word[j][lane];
        Algorithm::Blocks(state, blocks[lane], count);
        for (int j = 0; j < Algorithm::kWords; ++j)
            lanes.word[j][lane] = state[static_cast<std::size_t>(j)];
    }
}

// Calls visit(Algorithm{}) with the lane algorithm of algorithm; false when it has no lanes.
template <typename Visit>
bool VisitLaneAlgorithm(TDigestAlgorithm algorithm, Visit&& visit) {
    switch (algorithm) {
        case TDigestAlgorithm::Md5:
            visit(TMd5LaneAlgorithm{});
            return true;
        case TDigestAlgorithm::Sha1:
            visit(TSha1LaneAlgorithm{});
            return true;
        case TDigestAlgorithm::Sha256:
            visit(TSha256LaneAlgorithm{});
            return true;
        case TDigestAlgorithm::Sha512:
        case TDigestAlgorithm::Crc32:
            break;
    }
    return false;
}
