/*
 * Gives incremental and one-shot lower-case hex digests for MD5 and SHA-256 behind
 * TIncrementalDigest. The MD5 digest sends its input through a block feeder, which hands only
 * whole blocks to the MD5 transform and keeps the remainder; the SHA-256 digest passes its work to
 * THashSha256. NewIncrementalDigest and HexDigestOfStream pick MD5 only for Md5 and SHA-256 for
 * every other algorithm.
 */
#include "digest/digests.h"

#include "digest/HashSha256.h"
#include "digest/block_feeder.h"
#include "digest/digest_listing.h"
#include "digest/md5_transform.h"

namespace {

class TIncrementalMd5 final : public TIncrementalDigest {
  public:
    TDigestAlgorithm Algorithm() const override { return TDigestAlgorithm::Md5; }
    // The feeder keeps a partial block until later input completes it, so Update accepts pieces of
    // any size.
    void Update(const void* bytes, std::size_t count) override {
        feeder_.Feed(static_cast<const std::uint8_t*>(bytes), count,
                     [this](const std::uint8_t* blocks, std::size_t n) { Compress(blocks, n); });
    }
    std::string FinalHex() override {
        // Padding that carries the message length in little-endian order, as MD5 requires, passes
        // the last block or blocks to Compress before the state is read.
        feeder_.Finish(TLengthOrder::LittleEndian,
                       [this](const std::uint8_t* blocks, std::size_t n) { Compress(blocks, n); });
        const std::string hex = THash128::DigestToLowerHex(state_);
        // Reset after the hex is taken, so the same object can digest the next message straight
        // away.
        Reset();
        return hex;
    }
    void Reset() override {
        feeder_.Reset();
        state_ = kMd5InitialState;
    }

  private:
    void Compress(const std::uint8_t* blocks, std::size_t count) {
        Md5Blocks()(state_, blocks, count);
    }
    TDigest state_ = kMd5InitialState;
    TBlockFeeder feeder_;
};

class TIncrementalSha256 final : public TIncrementalDigest {
  public:
    TDigestAlgorithm Algorithm() const override { return TDigestAlgorithm::Sha256; }
    void Update(const void* bytes, std::size_t count) override { sha256_.Update(bytes, count); }
    std::string FinalHex() override { return THash::BytesToLowerHex(sha256_.Final()); }
    void Reset() override { sha256_.Reset(); }

  private:
    THashSha256 sha256_;
};

}  // namespace

std::string HexDigestOfStream(TStream& stream, TDigestAlgorithm algorithm) {
    if (algorithm == TDigestAlgorithm::Md5)
        return Md5HexOfStream(stream);
    THashSha256 sha256;
    // Rewound so that the digest covers the whole stream, whatever position the caller left it at.
    stream.SetPosition(0);
    return THash::BytesToLowerHex(sha256.DigestOfStream(stream));
}

// Every algorithm other than Md5 gets the SHA-256 digest.
std::unique_ptr<TIncrementalDigest> NewIncrementalDigest(TDigestAlgorithm algorithm) {
    if (algorithm == TDigestAlgorithm::Md5)
        return std::make_unique<TIncrementalMd5>();
    return std::make_unique<TIncrementalSha256>();
}
