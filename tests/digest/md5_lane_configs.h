#pragma once
// The lane transforms a test runs under, forced in turn: each the processor can run, alone and
// costed so that it is always used; none; and a mix costed so that steps switch between the
// narrow kernel, the wide one and the one-message transform as lanes fill and empty.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "digest/md5_lanes.h"

struct Md5LaneConfig {
    std::string name;
    bool asTimed = false;  // the timing's own choice
    std::vector<TMd5LaneKernel> kernels;
};

// For test names and messages.
inline void PrintTo(const Md5LaneConfig& config, std::ostream* out) {
    *out << config.name;
}

inline TMd5LaneKernel CostedKernel(TMd5LanesTransform transform, double relativeCost) {
    return {transform, Md5LanesFunctionOf(transform), Md5LanesOf(transform), relativeCost};
}

inline std::vector<Md5LaneConfig> Md5LaneConfigs() {
    return {
        {"AsTimed", true, {}},
        {"NoLanes", false, {}},
        {"OneByOne", false, {CostedKernel(TMd5LanesTransform::OneByOne, 0.5)}},
        {"Avx2", false, {CostedKernel(TMd5LanesTransform::Avx2, 0.5)}},
        {"Avx512", false, {CostedKernel(TMd5LanesTransform::Avx512, 0.5)}},
        {"Mixed",
         false,
         {CostedKernel(TMd5LanesTransform::Avx2, 1.5),
          CostedKernel(TMd5LanesTransform::Avx512, 2.5)}},
    };
}

// Forces the test's lane transforms for its duration; skips where the processor cannot run them.
class Md5LaneConfigTest : public testing::TestWithParam<Md5LaneConfig> {
  protected:
    void SetUp() override {
        if (GetParam().asTimed)
            return;
        TMd5LaneKernels kernels;
        for (const TMd5LaneKernel& kernel : GetParam().kernels)
            kernels.kernel[kernels.count++] = kernel;
        if (!UseMd5LaneKernels(&kernels))
            GTEST_SKIP() << "this processor or system cannot run the " << GetParam().name
                         << " lanes";
    }
    void TearDown() override { UseMd5LaneKernels(nullptr); }
};

#define VARROW_INSTANTIATE_LANE_CONFIGS(suite)        \
    INSTANTIATE_TEST_SUITE_P(                         \
        , suite, testing::ValuesIn(Md5LaneConfigs()), \
        [](const testing::TestParamInfo<Md5LaneConfig>& info) { return info.param.name; })
