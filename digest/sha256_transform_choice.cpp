/*
 * Chooses between the portable SHA-256 transform and the SHA-NI one. Both are timed through
 * IndexOfFastest at first need when ShaNiUsable holds; otherwise the portable one is kept. A value
 * forced through UseSha256Transform overrides the timed choice until another is forced.
 */
#include <atomic>
#include <vector>

#include "digest/fastest_transform.h"
#include "digest/sha256_transform.h"

namespace {

// Where the timed runs leave their result, so that no compiler drops them as unused.
volatile std::uint32_t timingSink;

TSha256Transform Measured() {
    std::vector<TSha256Transform> transforms{TSha256Transform::Portable};
    std::vector<TTimedTransform> runs{[](const std::uint8_t* blocks, std::size_t count) {
        // Each timed run starts from the standard initial state and leaves one word of its result
        // in the sink.
        TSha256State state = kSha256InitialState;
        Sha256BlocksPortable(state, blocks, count);
        timingSink = state.H[0];
    }};
    if (ShaNiUsable()) {
        transforms.push_back(TSha256Transform::ShaNi);
        runs.push_back([](const std::uint8_t* blocks, std::size_t count) {
            TSha256State state = kSha256InitialState;
            Sha256BlocksShaNi(state, blocks, count);
            timingSink = state.H[0];
        });
    }
    return transforms[IndexOfFastest(runs)];
}

// The transform that UseSha256Transform forced, or -1 for the chosen one.
std::atomic<int> forced{-1};

}  // namespace

TSha256Transform ChosenSha256Transform() {
    // The timing runs once, at the first call. While a transform is forced, ActiveSha256Transform
    // does not call this, so the timing may never run.
    static const TSha256Transform chosen = Measured();
    return chosen;
}

Sha256BlocksFunction Sha256Blocks() {
    return ActiveSha256Transform() == TSha256Transform::ShaNi ? Sha256BlocksShaNi
                                                              : Sha256BlocksPortable;
}

TSha256Transform ActiveSha256Transform() {
    const int transform = forced.load(std::memory_order_relaxed);
    return transform < 0 ? ChosenSha256Transform() : static_cast<TSha256Transform>(transform);
}

bool UseSha256Transform(TSha256Transform transform) {
    if (transform == TSha256Transform::ShaNi && !ShaNiUsable())
        return false;
    forced.store(static_cast<int>(transform), std::memory_order_relaxed);
    return true;
}

// Any value other than ShaNi is named portable.
const char* Sha256TransformName(TSha256Transform transform) {
    return transform == TSha256Transform::ShaNi ? "shani" : "portable";
}
