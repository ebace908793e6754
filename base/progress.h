#pragma once
// How a long task tells whoever watches it how far it has come. The watcher may end the task
// by raising EAbort from either call, when the user has asked to stop.
#include <cstdint>

class TProgress {
  public:
    virtual ~TProgress() = default;
    // The whole of the work, in the unit Advance counts.
    virtual void SetTotal(std::int64_t) {}
    // amount more of the work is done; 0 only gives the watcher its turn.
    virtual void Advance(std::int64_t) {}
};

// A task nobody watches.
inline TProgress& NoProgress() {
    static TProgress none;
    return none;
}
