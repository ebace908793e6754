/*
 * Computes MD5 over a message that arrives in pieces. Update digests whole 64-byte blocks straight
 * from the caller's bytes and holds back a tail shorter than a block. Finish pads that tail and
 * returns the state.
 */
#include "digest/md5_digester.h"

#include <algorithm>
#include <cstring>

#include "digest/md5_transform.h"

void TMd5Digester::Update(const std::uint8_t* bytes, std::size_t count) {
    length_ += count;
    const Md5BlocksFunction blocks = Md5Blocks();
    if (pendingCount_ > 0) {
        const std::size_t take = std::min(count, 64 - pendingCount_);
        std::memcpy(pending_ + pendingCount_, bytes, take);
        pendingCount_ += take;
        bytes += take;
        count -= take;
        // A piece too short to fill the held block just joins it, and nothing is digested yet.
        if (pendingCount_ < 64)
            return;
        blocks(state_, pending_, 1);
        pendingCount_ = 0;
    }
    // Whole blocks are digested where they lie.
    blocks(state_, bytes, count / 64);
    pendingCount_ = count % 64;
    std::memcpy(pending_, bytes + count - pendingCount_, pendingCount_);
}

TDigest TMd5Digester::Finish() {
    // RFC 1321 3.1 and 3.2: 0x80, zeros up to 56 modulo 64, the bit count lowest byte first.
    const std::uint64_t bits = length_ * 8;
    std::uint8_t padding[72] = {0x80};
    // zeros counts the 0x80 byte too: 10 bytes pending give 46, and 10 + 46 + 8 = 64; 60 pending
    // give 60, ending at 128.
    const std::size_t zeros = (pendingCount_ < 56 ? 56 : 120) - pendingCount_;
    for (int i = 0; i < 8; ++i)
        padding[zeros + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    Update(padding, zeros + 8);
    return state_;
}

std::string TMd5Digester::FinishHex() {
    std::string hex = THash128::DigestToHex(Finish());
    LowerHexDigits(hex);
    return hex;
}
