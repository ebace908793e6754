#pragma once
// Chooses among equivalent transforms by timing them here: a feature flag says what the processor
// can run, not what it runs fastest (one AVX-512 transform ran faster than the portable one on
// one processor and slower on another of the same family).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The 64-byte blocks that every candidate digests in each turn (2 KiB): enough for the clock to
// measure, few enough that all the timing stays well under a millisecond.
inline constexpr std::size_t kTimingBlocks = 32;

// Runs each candidate on the same kTimingBlocks blocks, in turns, round after round, and returns
// the index of the one whose best round was the quickest (the best round leaves out the turns in
// which the thread was interrupted). Each candidate runs once before the rounds so that caches and
// the processor's clock are warm for all. candidates must not be empty.
using TTimedTransform = void (*)(const std::uint8_t* blocks, std::size_t count);
std::size_t IndexOfFastest(std::span<const TTimedTransform> candidates);
// The best round's time of each candidate, timed as IndexOfFastest times them: for a caller that
// weighs the times against each other (a transform of several messages at once, say, whose turn
// does the same bytes as the others' in fewer calls).
std::vector<std::chrono::nanoseconds> BestTimes(std::span<const TTimedTransform> candidates);
