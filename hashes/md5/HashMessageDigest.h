#pragma once
// The message-digest algorithms: MD4 (RFC 1320) and MD5 (RFC 1321). They share the stream
// routine with its padding; MD5 replaces the block transform and the second round's function.
#include <cstddef>
#include <cstdint>
#include <span>

#include "hashes/Hash.h"

class THashMessageDigest : public THash128 {};

class THashMessageDigest4 : public THashMessageDigest {
  public:
    TDigest DigestOfStream(TStream& stream) override;

  protected:
    // Runs the transform over the blocks of Blocks(), one after another, and adds the result
    // into ChainState.
    virtual void CompressBlock();

    // What CompressBlock consumes: BlockBuffer, or the run of whole blocks that DigestOfStream
    // found in the stream's own buffer and lends for one call, so that they are not copied.
    std::span<const std::uint8_t> Blocks() const {
        return lentBlocks_.empty() ? std::span<const std::uint8_t>(BlockBuffer) : lentBlocks_;
    }

    // Equivalent forms of the RFCs' functions, chosen for a shorter dependency chain.
    // F: (X and Y) or (not X and Z)
    virtual std::uint32_t AuxF(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        return z ^ (x & (y ^ z));
    }
    // G of MD4: the majority of X, Y and Z.
    virtual std::uint32_t AuxG(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        return (x & y) | (z & (x | y));
    }
    // H: X xor Y xor Z; Y xor Z does not wait for X, the word just computed.
    virtual std::uint32_t AuxH(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        return x ^ (y ^ z);
    }

    TDigest ChainState;
    std::uint8_t BlockBuffer[64] = {};

  private:
    // The MD4 transform of one block.
    void CompressOneBlock(const std::uint8_t* block);
    // Runs CompressBlock over count whole blocks at bytes.
    void CompressLentBlocks(const std::uint8_t* bytes, std::size_t count);

    std::span<const std::uint8_t> lentBlocks_;
};

// The transform is chosen at run time among the forms in digest/md5_transform.h.
class THashMessageDigest5 final : public THashMessageDigest4 {
  protected:
    void CompressBlock() override;

    // G of MD5: (X and Z) or (Y and not Z); the two terms never share a bit, so + is or.
    std::uint32_t AuxG(std::uint32_t x, std::uint32_t y, std::uint32_t z) override {
        return (x & z) + (y & ~z);
    }
    virtual std::uint32_t AuxI(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        return y ^ (x | ~z);
    }
};
