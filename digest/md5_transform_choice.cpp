/*
 * Picks the MD5 block transform. The first call that needs it times the portable transform, and
 * also the AVX-512 one where Avx512Usable holds, then keeps the one IndexOfFastest names.
 * UseMd5Transform can override that choice for every later call of Md5Blocks and
 * ActiveMd5Transform.
 */
#include <atomic>
#include <vector>

#include "digest/fastest_transform.h"
#include "digest/md5_transform.h"

namespace {

// Where the timed runs leave their result, so that no compiler drops them as unused.
volatile std::uint32_t timingSink;

TMd5Transform Measured() {
    std::vector<TMd5Transform> transforms{TMd5Transform::Portable};
    std::vector<TTimedTransform> runs{[](const std::uint8_t* blocks, std::size_t count) {
        TDigest state;
        Md5BlocksPortable(state, blocks, count);
        timingSink = state.A;
    }};
    if (Avx512Usable()) {
        transforms.push_back(TMd5Transform::Avx512);
        runs.push_back([](const std::uint8_t* blocks, std::size_t count) {
            TDigest state;
            Md5BlocksAvx512(state, blocks, count);
            timingSink = state.A;
        });
    }
    // transforms and runs are filled in the same order, so the index into runs names the matching
    // transform.
    return transforms[IndexOfFastest(runs)];
}

// The transform that UseMd5Transform forced, or -1 for the chosen one.
std::atomic<int> forced{-1};

}  // namespace

TMd5Transform ChosenMd5Transform() {
    // As a function-local static, Measured runs only at the first call, and other threads calling
    // at the same time wait for it.
    static const TMd5Transform chosen = Measured();
    return chosen;
}

Md5BlocksFunction Md5Blocks() {
    return ActiveMd5Transform() == TMd5Transform::Avx512 ? Md5BlocksAvx512 : Md5BlocksPortable;
}

TMd5Transform ActiveMd5Transform() {
    const int transform = forced.load(std::memory_order_relaxed);
    return transform < 0 ? ChosenMd5Transform() : static_cast<TMd5Transform>(transform);
}

// Refuses AVX-512 where the processor cannot run it, and leaves any value forced earlier as it
// was.
bool UseMd5Transform(TMd5Transform transform) {
    if (transform == TMd5Transform::Avx512 && !Avx512Usable())
        return false;
    forced.store(static_cast<int>(transform), std::memory_order_relaxed);
    return true;
}

const char* Md5TransformName(TMd5Transform transform) {
    return transform == TMd5Transform::Avx512 ? "avx512" : "portable";
}
