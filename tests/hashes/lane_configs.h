#pragma once
// The lane transforms a test runs under, forced in turn for every algorithm with lanes (each on
// the algorithms that have it): each the processor can run, alone and costed so that it is always
// used; none; and a mix costed so that steps switch between the kernels and the one-message
// transform as lanes fill and empty.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hashes/lanes/lane_kernels.h"

struct LaneConfig {
    std::string name;
    bool asTimed = false;  // the timing's own choice
    std::vector<TLaneKernel> kernels;
};

// For test names and messages.
inline void PrintTo(const LaneConfig& config, std::ostream* out) {
    *out << config.name;
}

inline TLaneKernel CostedKernel(TLanesTransform transform, double relativeCost) {
    return {transform, relativeCost};
}

inline std::vector<LaneConfig> LaneConfigs() {
    return {
        {"AsTimed", true, {}},
        {"NoLanes", false, {}},
        {"OneByOne", false, {CostedKernel(TLanesTransform::OneByOne, 0.5)}},
        {"Avx2", false, {CostedKernel(TLanesTransform::Avx2, 0.5)}},
        {"Avx512", false, {CostedKernel(TLanesTransform::Avx512, 0.5)}},
        {"Avx512AndScalar", false, {CostedKernel(TLanesTransform::Avx512AndScalar, 0.5)}},
        {"Sse2", false, {CostedKernel(TLanesTransform::Sse2, 0.5)}},
        // Up to 4 busy lanes AVX-512 and scalar where the algorithm has it, up to 8 AVX2, more
        // AVX-512; one alone the one-message transform.
        {"Mixed",
         false,
         {CostedKernel(TLanesTransform::Avx2, 1.5), CostedKernel(TLanesTransform::Avx512, 2.5),
          CostedKernel(TLanesTransform::Avx512AndScalar, 1)}},
        // The same switching where there is no AVX-512: up to 4 busy lanes SSE2, more AVX2.
        {"MixedWithoutAvx512",
         false,
         {CostedKernel(TLanesTransform::Avx2, 1.5), CostedKernel(TLanesTransform::Sse2, 1)}},
    };
}

// Forces the test's lane transforms on every algorithm for its duration; skips where the
// processor cannot run them.
class LaneConfigTest : public testing::TestWithParam<LaneConfig> {
  protected:
    void SetUp() override {
        if (GetParam().asTimed)
            return;
        for (const TDigestAlgorithm algorithm : kDigestAlgorithms) {
            if (!HasLanes(algorithm))
                continue;
            TLaneKernels kernels;
            for (const TLaneKernel& kernel : GetParam().kernels) {
                // Not a kind the algorithm lacks (AVX-512 and scalar is MD5's alone).
                if (HasLaneTransform(algorithm, kernel.transform))
                    kernels.kernel[kernels.count++] = kernel;
            }
            if (!UseLaneKernels(algorithm, &kernels))
                GTEST_SKIP() << "this processor or system cannot run the " << GetParam().name
                             << " lanes";
        }
    }
    void TearDown() override {
        for (const TDigestAlgorithm algorithm : kDigestAlgorithms)
            UseLaneKernels(algorithm, nullptr);
    }
};

#define VARROW_INSTANTIATE_LANE_CONFIGS(suite)     \
    INSTANTIATE_TEST_SUITE_P(                      \
        , suite, testing::ValuesIn(LaneConfigs()), \
        [](const testing::TestParamInfo<LaneConfig>& info) { return info.param.name; })
