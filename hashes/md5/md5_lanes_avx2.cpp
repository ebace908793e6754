// MD5 of 8 messages at once, one per 32-bit lane of a 256-bit register, for processors with AVX2
// but without AVX-512: the round functions take two or three instructions and a rotate three.
// Each block's message words are turned from lane order into word order with 48 shuffles. Only
// these functions are built for AVX2; the program chooses this at run time.
#include "hashes/md5/md5_lanes.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hashes/lanes/lane_words.h"
#include "hashes/md5/md5_steps.h"

#pragma GCC push_options
#pragma GCC target("avx2")
#include "hashes/lanes/lane_block_words.h"
#include "hashes/md5/md5_lanes_plain.h"

void Md5LanesAvx2(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    using V = std::uint32_t __attribute__((vector_size(32)));
    Md5PlainLanes<V>(lanes, blocks, count,
                     [](V* w, const std::uint8_t* const* p, std::size_t offset) {
                         LaneBlockWords8(reinterpret_cast<__m256i*>(w), p, offset, 0);
                         LaneBlockWords8(reinterpret_cast<__m256i*>(w), p, offset, 8);
                     });
}
#pragma GCC pop_options

#else

#include "hashes/lanes/lane_algorithms.h"

void Md5LanesAvx2(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    LanesOneByOne<TMd5LaneAlgorithm>(lanes, blocks, count);
}

#endif
