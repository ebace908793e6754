/*
 * Adapts the one-message MD5, SHA-1 and SHA-256 transforms to the lane interface. Each algorithm's
 * state is a plain array of words, and Initial fills it with the standard's starting values.
 * Blocks runs the transform in use over a count of blocks of one message, copying the array into
 * the transform's own state type and back. Function chooses the many-lane function for a vector
 * extension.
 */
#include "digest/lane_algorithms.h"

#include <algorithm>

#include "digest/md5_lanes.h"
#include "digest/md5_transform.h"
#include "digest/sha1_lanes.h"
#include "digest/sha1_transform.h"
#include "digest/sha256_lanes.h"
#include "digest/sha256_transform.h"

TMd5LaneAlgorithm::TState TMd5LaneAlgorithm::Initial() {
    return {kMd5InitialState.A, kMd5InitialState.B, kMd5InitialState.C, kMd5InitialState.D};
}

void TMd5LaneAlgorithm::Blocks(TState& state, const std::uint8_t* blocks, std::size_t count) {
    // The copy in and out lets the lane's word array and the transform's own state type differ,
    // while the caller's array keeps the result.
    TDigest own{state[0], state[1], state[2], state[3]};
    Md5Blocks()(own, blocks, count);
    state = {own.A, own.B, own.C, own.D};
}

LanesFunction<4> TMd5LaneAlgorithm::Function(TLanesTransform transform) {
    switch (transform) {
        case TLanesTransform::Avx512:
            return Md5LanesAvx512;
        case TLanesTransform::Avx2:
            return Md5LanesAvx2;
        case TLanesTransform::OneByOne:
            break;
    }
    return LanesOneByOne<TMd5LaneAlgorithm>;
}

TSha1LaneAlgorithm::TState TSha1LaneAlgorithm::Initial() {
    TState state;
    // kWords words are copied in order from the standard's starting values.
    std::copy_n(kSha1InitialState.H, kWords, state.begin());
    return state;
}

void TSha1LaneAlgorithm::Blocks(TState& state, const std::uint8_t* blocks, std::size_t count) {
    TSha1State own;
    std::copy_n(state.begin(), kWords, own.H);
    // Sha1Blocks() is asked at each call, so the transform in use does the work.
    Sha1Blocks()(own, blocks, count);
    std::copy_n(own.H, kWords, state.begin());
}

LanesFunction<5> TSha1LaneAlgorithm::Function(TLanesTransform transform) {
    switch (transform) {
        case TLanesTransform::Avx512:
            return Sha1LanesAvx512;
        case TLanesTransform::Avx2:
            return Sha1LanesAvx2;
        case TLanesTransform::OneByOne:
            break;
    }
    return LanesOneByOne<TSha1LaneAlgorithm>;
}

TSha256LaneAlgorithm::TState TSha256LaneAlgorithm::Initial() {
    TState state;
    std::copy_n(kSha256InitialState.H, kWords, state.begin());
    return state;
}

void TSha256LaneAlgorithm::Blocks(TState& state, const std::uint8_t* blocks, std::size_t count) {
    TSha256State own;
    std::copy_n(state.begin(), kWords, own.H);
    Sha256Blocks()(own, blocks, count);
    std::copy_n(own.H, kWords, state.begin());
}

LanesFunction<8> TSha256LaneAlgorithm::Function(TLanesTransform transform) {
    switch (transform) {
        case TLanesTransform::Avx512:
            return Sha256LanesAvx512;
        case TLanesTransform::Avx2:
            return Sha256LanesAvx2;
        case TLanesTransform::OneByOne:
            break;
    }
    return LanesOneByOne<TSha256LaneAlgorithm>;
}
