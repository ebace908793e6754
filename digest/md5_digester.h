#pragma once
// MD5 (RFC 1321) over a message that arrives in pieces, with the transform in use (Md5Blocks()).
#include "digest/Hash.h"
#include "digest/digester.h"

class TMd5Digester final : public TDigester {
  public:
    void Update(const std::uint8_t* bytes, std::size_t count) override;
    std::string FinishHex() override;
    TDigest Finish();

  private:
    TDigest state_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    std::uint8_t pending_[64] = {};  // the start of a block not yet whole
    std::size_t pendingCount_ = 0;
    std::uint64_t length_ = 0;  // bytes so far; the bit count is kept to its low 64 bits
};
