#pragma once
// SHA-512's functions (FIPS 180-4 section 4.1.3), for every form of the transform: each compiles
// them for its own target, so that a processor with BMI2 rotates with rorx.
#include <cstdint>

#include "hashes/sha2/sha2_portable.h"
#include "hashes/sha2/sha512_constants.h"

struct TSha512Functions {
    using Word = std::uint64_t;
    static constexpr int kRounds = 80;
    static constexpr const Word* kRoundConstants = kSha512RoundConstants;

    static Word BigSigma0(Word x) {
        return sha2::Rotr(x, 28) ^ sha2::Rotr(x, 34) ^ sha2::Rotr(x, 39);
    }
    static Word BigSigma1(Word x) {
        return sha2::Rotr(x, 14) ^ sha2::Rotr(x, 18) ^ sha2::Rotr(x, 41);
    }
    static Word SmallSigma0(Word x) { return sha2::Rotr(x, 1) ^ sha2::Rotr(x, 8) ^ x >> 7; }
    static Word SmallSigma1(Word x) { return sha2::Rotr(x, 19) ^ sha2::Rotr(x, 61) ^ x >> 6; }
};
