/*
 * Hashes bytes with SHA-256. Update hands bytes to the block feeder, which passes whole 64-byte
 * blocks to Compress and so to the transform that Sha256Blocks picks. Final has the feeder pad the
 * message with a big-endian length, writes out the state words and resets for the next message.
 */
#include "hashes/sha2/HashSha256.h"

#include "hashes/stream_pieces.h"

void THashSha256::Update(const void* bytes, std::size_t count) {
    feeder_.Feed(static_cast<const std::uint8_t*>(bytes), count,
                 [this](const std::uint8_t* blocks, std::size_t n) { Compress(blocks, n); });
}

TSha256Digest THashSha256::Final() {
    feeder_.Finish(TLengthOrder::BigEndian,
                   [this](const std::uint8_t* blocks, std::size_t n) { Compress(blocks, n); });
    TSha256Digest digest;
    for (int i = 0; i < 8; ++i) {
        // Each word goes out most significant byte first: for i = 0, j = 0 takes bits 24 to 31 of
        // H0.
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<std::uint8_t>(state_.H[i] >> (24 - 8 * j));
    }
    Reset();
    return digest;
}

void THashSha256::Reset() {
    feeder_.Reset();
    state_ = kSha256InitialState;
}

TSha256Digest THashSha256::DigestOfStream(TStream& stream) {
    Reset();
    ForEachPieceOfStream(
        stream, [this](const std::uint8_t* bytes, std::size_t count) { Update(bytes, count); });
    return Final();
}

void THashSha256::Compress(const std::uint8_t* blocks, std::size_t count) {
    Sha256Blocks()(state_, blocks, count);
}
