/*
 * Connects each lane algorithm (MD5, SHA-1, SHA-256) to its one-message transform and initial
 * chaining words, and maps each TLanesTransform to that algorithm's lane function. The lane
 * machinery keeps each message's state as a plain word array, so Blocks copies it into the
 * algorithm's own state type, runs the transform and copies the result back. The word order set by
 * Initial (A to D for MD5, H order for the SHA algorithms) is the order Blocks reads, so the two
 * must stay matched.
 */
#include "hashes/lanes/lane_algorithms.h"

#include <algorithm>

#include "hashes/md5/md5_lanes.h"
#include "hashes/md5/md5_transform.h"
#include "hashes/sha1/sha1_lanes.h"
#include "hashes/sha1/sha1_transform.h"
#include "hashes/sha2/sha256_lanes.h"
#include "hashes/sha2/sha256_transform.h"

namespace {

// An algorithm's lane transform of that kind, of its AVX-512 and AVX2 ones and, for MD5, the ones
// of AVX-512 and the general registers and of SSE2 (nullptr for the others).
template <class Algorithm>
LanesFunction<Algorithm::kWords> LaneFunction(
    TLanesTransform transform, LanesFunction<Algorithm::kWords> avx512,
    LanesFunction<Algorithm::kWords> avx2,
    LanesFunction<Algorithm::kWords> avx512AndScalar = nullptr,
    LanesFunction<Algorithm::kWords> sse2 = nullptr) {
    switch (transform) {
        case TLanesTransform::Avx512:
            return avx512;
        case TLanesTransform::Avx2:
            return avx2;
        case TLanesTransform::Avx512AndScalar:
            return avx512AndScalar;
        case TLanesTransform::Sse2:
            return sse2;
        case TLanesTransform::OneByOne:
            break;
    }
    // OneByOne leaves the switch and gets LanesOneByOne, so Function never returns nullptr for it;
    // only a kind the algorithm lacks (MD5's extra kinds, for SHA) gives nullptr through the
    // defaulted arguments.
    return LanesOneByOne<Algorithm>;
}

// The SHA algorithms' own states hold the chaining words in H, in the same order.
template <std::size_t Words, typename TOwnState>
std::array<std::uint32_t, Words> WordsOf(const TOwnState& own) {
    // Left uninitialised because copy_n fills all Words entries.
    std::array<std::uint32_t, Words> words;
    std::copy_n(own.H, Words, words.begin());
    return words;
}

template <typename TOwnState, std::size_t Words, typename Blocks>
void BlocksOnOwnState(std::array<std::uint32_t, Words>& words, Blocks run,
                      const std::uint8_t* blocks, std::size_t count) {
    // Only H is filled from words; run reads and updates own, and WordsOf copies H back, so the
    // caller's array sees the chained result.
    TOwnState own;
    std::copy_n(words.begin(), Words, own.H);
    run(own, blocks, count);
    words = WordsOf<Words>(own);
}

}  // namespace

// The order A, B, C, D here is the order Blocks packs into and unpacks from TDigest; changing one
// without the other mixes up the words.
TMd5LaneAlgorithm::TState TMd5LaneAlgorithm::Initial() {
    return {kMd5InitialState.A, kMd5InitialState.B, kMd5InitialState.C, kMd5InitialState.D};
}

void TMd5LaneAlgorithm::Blocks(TState& state, const std::uint8_t* blocks, std::size_t count) {
    TDigest own{state[0], state[1], state[2], state[3]};
    Md5Blocks()(own, blocks, count);
    state = {own.A, own.B, own.C, own.D};
}

LanesFunction<4> TMd5LaneAlgorithm::Function(TLanesTransform transform) {
    return LaneFunction<TMd5LaneAlgorithm>(transform, Md5LanesAvx512, Md5LanesAvx2,
                                           Md5LanesAvx512AndScalar, Md5LanesSse2);
}

TSha1LaneAlgorithm::TState TSha1LaneAlgorithm::Initial() {
    // Taken from H through WordsOf, so SHA-1's word k is H[k], the same order BlocksOnOwnState
    // copies in.
    return WordsOf<kWords>(kSha1InitialState);
}

void TSha1LaneAlgorithm::Blocks(TState& state, const std::uint8_t* blocks, std::size_t count) {
    BlocksOnOwnState<TSha1State>(state, Sha1Blocks(), blocks, count);
}

LanesFunction<5> TSha1LaneAlgorithm::Function(TLanesTransform transform) {
    return LaneFunction<TSha1LaneAlgorithm>(transform, Sha1LanesAvx512, Sha1LanesAvx2);
}

TSha256LaneAlgorithm::TState TSha256LaneAlgorithm::Initial() {
    return WordsOf<kWords>(kSha256InitialState);
}

void TSha256LaneAlgorithm::Blocks(TState& state, const std::uint8_t* blocks, std::size_t count) {
    BlocksOnOwnState<TSha256State>(state, Sha256Blocks(), blocks, count);
}

LanesFunction<8> TSha256LaneAlgorithm::Function(TLanesTransform transform) {
    return LaneFunction<TSha256LaneAlgorithm>(transform, Sha256LanesAvx512, Sha256LanesAvx2);
}
