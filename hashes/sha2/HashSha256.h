#pragma once
// SHA-256 (FIPS 180-4), over a stream or over bytes handed over in pieces. The transform is
// chosen at run time among the forms in digest/sha256_transform.h.
#include <array>
#include <cstddef>
#include <cstdint>

#include "hashes/Hash.h"
#include "hashes/block_feeder.h"
#include "hashes/sha2/sha256_transform.h"

// The 32 bytes of a SHA-256 digest, in the standard's order.
using TSha256Digest = std::array<std::uint8_t, 32>;

class THashSha256 final : public THash {
  public:
    // Adds count bytes to the message. Any thread may use its own object.
    void Update(const void* bytes, std::size_t count);
    // The digest of every byte added since construction or the last Final; the object then
    // starts a new message.
    TSha256Digest Final();
    // Drops the bytes added since construction or the last Final.
    void Reset();

    // Digests the stream from its position to its end and leaves it there, as a new message
    // (whatever Update added before is dropped). Raises EReadError where the stream ends before
    // its size said.
    TSha256Digest DigestOfStream(TStream& stream);

  private:
    void Compress(const std::uint8_t* blocks, std::size_t count);

    TSha256State state_ = kSha256InitialState;
    TBlockFeeder feeder_;
};
