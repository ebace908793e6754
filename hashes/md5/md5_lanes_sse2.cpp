// MD5 of 4 messages at once, one per 32-bit lane of a 128-bit register, in SSE2 alone. Every MD5
// step waits on the one before, so a vector of lanes goes no faster than one step's chain of
// latencies, however wide it is; and where a 256-bit instruction is split into two 128-bit
// halves (Zen 1), a step of 8 lanes in AVX2 takes about 1.4 times as long as a step of 4 lanes
// here. A core that holds 4 files or fewer then does better with these. The program runs SSE2
// everywhere; timing still decides.
#include "hashes/md5/md5_lanes.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hashes/lanes/lane_words.h"
#include "hashes/md5/md5_steps.h"

#pragma GCC push_options
#pragma GCC target("sse2")
#include "hashes/lanes/lane_block_words.h"
#include "hashes/md5/md5_lanes_plain.h"

void Md5LanesSse2(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    using V = std::uint32_t __attribute__((vector_size(16)));
    Md5PlainLanes<V>(lanes, blocks, count,
                     [](V* w, const std::uint8_t* const* p, std::size_t offset) {
                         LaneBlockWords4(reinterpret_cast<__m128i*>(w), p, offset);
                     });
}
#pragma GCC pop_options

#else

#include "hashes/lanes/lane_algorithms.h"

// Never chosen where the processor is not x86.
void Md5LanesSse2(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    LanesOneByOne<TMd5LaneAlgorithm>(lanes, blocks, count);
}

#endif
