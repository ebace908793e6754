// Which transform each algorithm uses: the fastest of those the processor runs, timed here at the
// first digest, unless a test or benchmark forced one.
#include <atomic>
#include <iterator>
#include <vector>

#include "hashes/crc32/crc32_transform.h"
#include "hashes/fastest_transform.h"
#include "hashes/md5/md5_transform.h"
#include "hashes/sha1/sha1_transform.h"
#include "hashes/sha2/sha256_transform.h"
#include "hashes/sha2/sha512_transform.h"

namespace {

// One timed run of a transform from a fresh state. The empty asm with the state as its input
// keeps the compiler from dropping the work as unused.
template <typename State, void (*Blocks)(State&, const std::uint8_t*, std::size_t)>
void TimedRun(const std::uint8_t* blocks, std::size_t count) {
    State state{};
    Blocks(state, blocks, count);
    __asm__ volatile("" : : "g"(&state) : "memory");
}

// One row of Fastest's list: the transform's value, whether this processor runs it, and the run to
// time. A row with usable false is dropped before timing, so its transform is never called.
template <typename Transform>
struct TCandidate {
    Transform transform;
    bool usable;
    TTimedTransform run;
};

// The usable candidates go into two vectors that are pushed together, so index i of runs and of
// transforms names the same candidate. Every caller lists Portable with usable true, so the
// vectors are never empty.
template <typename Transform>
Transform Fastest(std::initializer_list<TCandidate<Transform>> candidates) {
    std::vector<Transform> transforms;
    std::vector<TTimedTransform> runs;
    for (const TCandidate<Transform>& candidate : candidates) {
        if (candidate.usable) {
            transforms.push_back(candidate.transform);
            runs.push_back(candidate.run);
        }
    }
    return transforms[IndexOfFastest(runs)];
}

// The transform that a test or benchmark forced, or none. Read by any thread at every digest.
template <typename Transform>
class TForcedTransform {
  public:
    // forced_ holds the enum's value as an int, or -1 when nothing is forced. In that case chosen
    // is called, and for every caller here it times the candidates only on its first call.
    Transform Or(Transform (*chosen)()) const {
        const int transform = forced_.load(std::memory_order_relaxed);
        return transform < 0 ? chosen() : static_cast<Transform>(transform);
    }
    void Set(Transform transform) {
        // The int is the only thing passed between threads: a reader needs just this value and
        // nothing written before it, so relaxed order is enough.
        forced_.store(static_cast<int>(transform), std::memory_order_relaxed);
    }

  private:
    std::atomic<int> forced_{-1};
};

TForcedTransform<TMd5Transform> forcedMd5;
TForcedTransform<TSha256Transform> forcedSha256;

}  // namespace

// The function-local static runs Fastest on the first call only. The language makes concurrent
// first callers wait for that one initialization, so each algorithm is timed at most once per
// process.
TMd5Transform ChosenMd5Transform() {
    static const TMd5Transform chosen = Fastest<TMd5Transform>({
        {TMd5Transform::Portable, true, TimedRun<TDigest, Md5BlocksPortable>},
        {TMd5Transform::Avx512, Avx512Usable(), TimedRun<TDigest, Md5BlocksAvx512>},
    });
    return chosen;
}

TMd5Transform ActiveMd5Transform() {
    return forcedMd5.Or(ChosenMd5Transform);
}

Md5BlocksFunction Md5Blocks() {
    // Any value but Avx512 gets the portable transform.
    return ActiveMd5Transform() == TMd5Transform::Avx512 ? Md5BlocksAvx512 : Md5BlocksPortable;
}

// Refuses only a transform that the processor cannot run. Portable is always accepted, and a
// refused call leaves the earlier forced value in place.
bool UseMd5Transform(TMd5Transform transform) {
    if (transform == TMd5Transform::Avx512 && !Avx512Usable())
        return false;
    forcedMd5.Set(transform);
    return true;
}

const char* Md5TransformName(TMd5Transform transform) {
    return transform == TMd5Transform::Avx512 ? "avx512" : "portable";
}

TSha256Transform ChosenSha256Transform() {
    static const TSha256Transform chosen = Fastest<TSha256Transform>({
        {TSha256Transform::Portable, true, TimedRun<TSha256State, Sha256BlocksPortable>},
        {TSha256Transform::ShaNi, ShaNiUsable(), TimedRun<TSha256State, Sha256BlocksShaNi>},
    });
    return chosen;
}

TSha256Transform ActiveSha256Transform() {
    return forcedSha256.Or(ChosenSha256Transform);
}

Sha256BlocksFunction Sha256Blocks() {
    return ActiveSha256Transform() == TSha256Transform::ShaNi ? Sha256BlocksShaNi
                                                              : Sha256BlocksPortable;
}

// Same rule as UseMd5Transform: only ShaNi depends on the processor.
bool UseSha256Transform(TSha256Transform transform) {
    if (transform == TSha256Transform::ShaNi && !ShaNiUsable())
        return false;
    forcedSha256.Set(transform);
    return true;
}

const char* Sha256TransformName(TSha256Transform transform) {
    return transform == TSha256Transform::ShaNi ? "shani" : "portable";
}

namespace {

TForcedTransform<TSha1Transform> forcedSha1;
TForcedTransform<TSha512Transform> forcedSha512;
TForcedTransform<TCrc32Transform> forcedCrc32;

// SHA-512's blocks are twice as long: the same bytes as the others' timing.
template <void (*Blocks)(TSha512State&, const std::uint8_t*, std::size_t)>
void TimedSha512Run(const std::uint8_t* blocks, std::size_t count) {
    TSha512State state{};
    // The timing buffer is counted in 64-byte blocks, so half the count covers the same bytes: 64
    // blocks of 64 bytes are 4096 bytes, or 32 blocks of 128. With an odd count, the last 64 bytes
    // go untimed.
    Blocks(state, blocks, count / 2);
    __asm__ volatile("" : : "g"(&state) : "memory");
}

template <Crc32Function Crc>
void TimedCrc32Run(const std::uint8_t* blocks, std::size_t count) {
    // A CRC takes a byte count rather than blocks, so count 64-byte blocks become 64 * count
    // bytes, with the CRC starting from 0.
    std::uint32_t crc = Crc(0, blocks, 64 * count);
    __asm__ volatile("" : : "g"(&crc) : "memory");
}

}  // namespace

TSha1Transform ChosenSha1Transform() {
    static const TSha1Transform chosen = Fastest<TSha1Transform>({
        {TSha1Transform::Portable, true, TimedRun<TSha1State, Sha1BlocksPortable>},
        {TSha1Transform::ShaNi, ShaNiUsable(), TimedRun<TSha1State, Sha1BlocksShaNi>},
    });
    return chosen;
}

TSha1Transform ActiveSha1Transform() {
    return forcedSha1.Or(ChosenSha1Transform);
}

Sha1BlocksFunction Sha1Blocks() {
    return ActiveSha1Transform() == TSha1Transform::ShaNi ? Sha1BlocksShaNi : Sha1BlocksPortable;
}

bool UseSha1Transform(TSha1Transform transform) {
    if (transform == TSha1Transform::ShaNi && !ShaNiUsable())
        return false;
    forcedSha1.Set(transform);
    return true;
}

const char* Sha1TransformName(TSha1Transform transform) {
    return transform == TSha1Transform::ShaNi ? "shani" : "portable";
}

namespace {

struct TSha512Form {
    const char* name;
    bool (*usable)();
    Sha512BlocksFunction blocks;
    TTimedTransform timed;
};

// The usability check of the portable form, which needs no processor feature.
bool Always() {
    return true;
}

// Each form of TSha512Transform, in its order.
constexpr TSha512Form kSha512Forms[] = {
    {"portable", Always, Sha512BlocksPortable, TimedSha512Run<Sha512BlocksPortable>},
    {"avx2", Avx2Usable, Sha512BlocksAvx2, TimedSha512Run<Sha512BlocksAvx2>},
    {"sse2", Sse2Usable, Sha512BlocksSse2, TimedSha512Run<Sha512BlocksSse2>},
    {"avx", AvxUsable, Sha512BlocksAvx, TimedSha512Run<Sha512BlocksAvx>},
};
// FormOf indexes this table by the enum's value, so the rows must follow the enum's order. The
// assertion ties the number of rows to Avx, the last value, plus one.
static_assert(std::size(kSha512Forms) == static_cast<std::size_t>(TSha512Transform::Avx) + 1,
              "a row for every form, in the order of TSha512Transform");

const TSha512Form& FormOf(TSha512Transform transform) {
    return kSha512Forms[static_cast<std::size_t>(transform)];
}

// Calls the form's usability check right away, so the checks run while the first
// ChosenSha512Transform call builds its list.
TCandidate<TSha512Transform> Sha512Candidate(TSha512Transform transform) {
    return {transform, FormOf(transform).usable(), FormOf(transform).timed};
}

}  // namespace

TSha512Transform ChosenSha512Transform() {
    static const TSha512Transform chosen = Fastest<TSha512Transform>(
        {Sha512Candidate(TSha512Transform::Portable), Sha512Candidate(TSha512Transform::Avx2),
         Sha512Candidate(TSha512Transform::Sse2), Sha512Candidate(TSha512Transform::Avx)});
    return chosen;
}

TSha512Transform ActiveSha512Transform() {
    return forcedSha512.Or(ChosenSha512Transform);
}

Sha512BlocksFunction Sha512Blocks() {
    return FormOf(ActiveSha512Transform()).blocks;
}

// Unlike the other algorithms, each form's own check is asked, including Portable's, which always
// answers true.
bool UseSha512Transform(TSha512Transform transform) {
    if (!FormOf(transform).usable())
        return false;
    forcedSha512.Set(transform);
    return true;
}

const char* Sha512TransformName(TSha512Transform transform) {
    return FormOf(transform).name;
}

TCrc32Transform ChosenCrc32Transform() {
    static const TCrc32Transform chosen = Fastest<TCrc32Transform>({
        {TCrc32Transform::Portable, true, TimedCrc32Run<Crc32Portable>},
        {TCrc32Transform::Clmul, ClmulUsable(), TimedCrc32Run<Crc32Clmul>},
        {TCrc32Transform::Avx512Clmul, VpclmulUsable(), TimedCrc32Run<Crc32Avx512Clmul>},
    });
    return chosen;
}

TCrc32Transform ActiveCrc32Transform() {
    return forcedCrc32.Or(ChosenCrc32Transform);
}

// Portable only breaks out of the switch, so it and any value outside the enum reach the portable
// return below.
Crc32Function Crc32() {
    switch (ActiveCrc32Transform()) {
        case TCrc32Transform::Clmul:
            return Crc32Clmul;
        case TCrc32Transform::Avx512Clmul:
            return Crc32Avx512Clmul;
        case TCrc32Transform::Portable:
            break;
    }
    return Crc32Portable;
}

// Each accelerated form needs its own feature: Clmul needs ClmulUsable and Avx512Clmul needs
// VpclmulUsable. Portable passes both tests.
bool UseCrc32Transform(TCrc32Transform transform) {
    if ((transform == TCrc32Transform::Clmul && !ClmulUsable()) ||
        (transform == TCrc32Transform::Avx512Clmul && !VpclmulUsable()))
        return false;
    forcedCrc32.Set(transform);
    return true;
}

const char* Crc32TransformName(TCrc32Transform transform) {
    switch (transform) {
        case TCrc32Transform::Clmul:
            return "clmul";
        case TCrc32Transform::Avx512Clmul:
            return "avx512clmul";
        case TCrc32Transform::Portable:
            break;
    }
    return "portable";
}
