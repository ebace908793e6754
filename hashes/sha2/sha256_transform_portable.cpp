// The portable transform, the shape that SHA-512's shares, with SHA-256's functions (FIPS 180-4
// section 4.1.2).
#include "hashes/sha2/sha256_constants.h"
#include "hashes/sha2/sha256_transform.h"
#include "hashes/sha2/sha2_portable.h"

namespace {

// Gives sha2::Blocks SHA-256's 32-bit word, 64 rounds, round constants and the four sigma
// functions.
struct TSha256Functions {
    using Word = std::uint32_t;
    static constexpr int kRounds = 64;
    static constexpr const Word* kRoundConstants = kSha256RoundConstants;

    static Word BigSigma0(Word x) {
        return sha2::Rotr(x, 2) ^ sha2::Rotr(x, 13) ^ sha2::Rotr(x, 22);
    }
    static Word BigSigma1(Word x) {
        return sha2::Rotr(x, 6) ^ sha2::Rotr(x, 11) ^ sha2::Rotr(x, 25);
    }
    // The small sigmas end with a plain shift rather than a rotation, so the low bits of x are
    // dropped from that term.
    static Word SmallSigma0(Word x) { return sha2::Rotr(x, 7) ^ sha2::Rotr(x, 18) ^ x >> 3; }
    static Word SmallSigma1(Word x) { return sha2::Rotr(x, 17) ^ sha2::Rotr(x, 19) ^ x >> 10; }
};

}  // namespace

// Updates state.H in place, one block after another; a count of 0 leaves state unchanged.
void Sha256BlocksPortable(TSha256State& state, const std::uint8_t* blocks, std::size_t count) {
    sha2::Blocks<TSha256Functions>(state.H, blocks, count);
}
