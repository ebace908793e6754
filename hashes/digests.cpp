/*
 * Computes each offered digest behind one interface for input fed in pieces. MD5 and the SHA
 * family pass pieces through a block feeder into their block transform, and read the hex from the
 * state once padding has run. CRC-32 runs the chosen transform on each piece directly. The
 * whole-stream functions rewind to position 0 and feed the stream piece by piece.
 * TEveryIncrementalDigest passes each piece to one digest per algorithm.
 */
#include "hashes/digests.h"

#include "hashes/Hash.h"
#include "hashes/block_feeder.h"
#include "hashes/crc32/crc32_transform.h"
#include "hashes/md5/HashMessageDigest.h"
#include "hashes/md5/md5_transform.h"
#include "hashes/sha1/sha1_transform.h"
#include "hashes/sha2/sha256_transform.h"
#include "hashes/sha2/sha512_transform.h"
#include "hashes/stream_pieces.h"

namespace {

// The state is a TDigest, so its hex is DigestToLowerHex's byte form: A's bytes lowest first, then
// B, C and D.
class TIncrementalMd5 final : public TIncrementalDigest {
  public:
    TDigestAlgorithm Algorithm() const override { return TDigestAlgorithm::Md5; }
    void Update(const void* bytes, std::size_t count) override {
        feeder_.Feed(static_cast<const std::uint8_t*>(bytes), count,
                     [this](const std::uint8_t* blocks, std::size_t n) { Compress(blocks, n); });
    }
    // Padding must reach Compress before the state is read. The hex is copied out before Reset,
    // which returns the state to the MD5 start values.
    std::string FinalHex() override {
        feeder_.Finish(TLengthOrder::LittleEndian,
                       [this](const std::uint8_t* blocks, std::size_t n) { Compress(blocks, n); });
        const std::string hex = THash128::DigestToLowerHex(state_);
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

// The SHA family: big-endian words and lengths, the digest being the working
// words in order, highest byte first.
template <typename State, std::size_t BlockSize, auto Blocks, TDigestAlgorithm Kind>
class TIncrementalSha final : public TIncrementalDigest {
  public:
    // initial_ is kept so that Reset can restore the start state for whichever SHA variant this
    // is.
    explicit TIncrementalSha(const State& initial) : initial_(initial), state_(initial) {}
    TDigestAlgorithm Algorithm() const override { return Kind; }
    void Update(const void* bytes, std::size_t count) override {
        feeder_.Feed(static_cast<const std::uint8_t*>(bytes), count,
                     [this](const std::uint8_t* blocks, std::size_t n) { Compress(blocks, n); });
    }
    std::string FinalHex() override {
        feeder_.Finish(TLengthOrder::BigEndian,
                       [this](const std::uint8_t* blocks, std::size_t n) { Compress(blocks, n); });
        // This is the width of one state word (4 bytes for SHA-1 and SHA-256, 8 for SHA-512), used
        // to write each word highest byte first.
        constexpr std::size_t kWordBytes = sizeof state_.H[0];
        std::uint8_t bytes[sizeof state_.H];
        for (std::size_t i = 0; i < sizeof bytes; ++i) {
            // With 4-byte words, i = 5 falls in word 1 with shift 8*(3-1) = 16, the word's
            // second-highest byte.
            const std::size_t shift = 8 * (kWordBytes - 1 - i % kWordBytes);
            bytes[i] = static_cast<std::uint8_t>(state_.H[i / kWordBytes] >> shift);
        }
        Reset();
        return THash::BytesToLowerHex(bytes);
    }
    void Reset() override {
        feeder_.Reset();
        state_ = initial_;
    }

  private:
    void Compress(const std::uint8_t* blocks, std::size_t count) {
        Blocks()(state_, blocks, count);
    }
    const State initial_;
    State state_;
    TBlockFeederOf<BlockSize> feeder_;
};

using TIncrementalSha256 =
    TIncrementalSha<TSha256State, 64, Sha256Blocks, TDigestAlgorithm::Sha256>;
using TIncrementalSha1 = TIncrementalSha<TSha1State, 64, Sha1Blocks, TDigestAlgorithm::Sha1>;
using TIncrementalSha512 =
    TIncrementalSha<TSha512State, 128, Sha512Blocks, TDigestAlgorithm::Sha512>;

// The CRC's value written out as a number, highest digit first, as .sfv files and zip tools show
// it.
class TIncrementalCrc32 final : public TIncrementalDigest {
  public:
    TDigestAlgorithm Algorithm() const override { return TDigestAlgorithm::Crc32; }
    void Update(const void* bytes, std::size_t count) override {
        // crc_ holds the uninverted value that Crc32Function takes and gives, so pieces chain with
        // no further step. The transform is looked up on every call.
        crc_ = Crc32()(crc_, static_cast<const std::uint8_t*>(bytes), count);
    }
    std::string FinalHex() override {
        // The bytes are written highest first: crc_ 0x1234ABCD gives "1234abcd". A message with no
        // bytes gives "00000000".
        const std::uint8_t bytes[] = {
            static_cast<std::uint8_t>(crc_ >> 24), static_cast<std::uint8_t>(crc_ >> 16),
            static_cast<std::uint8_t>(crc_ >> 8), static_cast<std::uint8_t>(crc_)};
        Reset();
        return THash::BytesToLowerHex(bytes);
    }
    void Reset() override { crc_ = 0; }

  private:
    std::uint32_t crc_ = 0;
};

}  // namespace

// DigestOfStream reads from the current position, so the stream is rewound to give the whole
// stream's digest.
std::string Md5HexOfStream(TStream& stream) {
    THashMessageDigest5 md5;
    stream.SetPosition(0);
    return THash128::DigestToLowerHex(md5.DigestOfStream(stream));
}

std::string HexDigestOfStream(TStream& stream, TDigestAlgorithm algorithm) {
    // MD5 takes the whole-stream transform rather than the incremental one.
    if (algorithm == TDigestAlgorithm::Md5)
        return Md5HexOfStream(stream);
    const std::unique_ptr<TIncrementalDigest> digest = NewIncrementalDigest(algorithm);
    stream.SetPosition(0);
    ForEachPieceOfStream(stream, [&](const std::uint8_t* bytes, std::size_t count) {
        digest->Update(bytes, count);
    });
    return digest->FinalHex();
}

std::unique_ptr<TIncrementalDigest> NewIncrementalDigest(TDigestAlgorithm algorithm) {
    switch (algorithm) {
        case TDigestAlgorithm::Md5:
            return std::make_unique<TIncrementalMd5>();
        case TDigestAlgorithm::Sha1:
            return std::make_unique<TIncrementalSha1>(kSha1InitialState);
        case TDigestAlgorithm::Sha256:
            return std::make_unique<TIncrementalSha256>(kSha256InitialState);
        case TDigestAlgorithm::Sha512:
            return std::make_unique<TIncrementalSha512>(kSha512InitialState);
        case TDigestAlgorithm::Crc32:
            return std::make_unique<TIncrementalCrc32>();
    }
    // This is reached only for a value outside the enum, which then gets MD5.
    return std::make_unique<TIncrementalMd5>();
}

TEveryIncrementalDigest::TEveryIncrementalDigest() {
    // The entries follow kDigestAlgorithms' order, so index i of FinalHex's array is the algorithm
    // at index i.
    for (std::size_t i = 0; i < kDigestAlgorithms.size(); ++i)
        digests_[i] = NewIncrementalDigest(kDigestAlgorithms[i]);
}

void TEveryIncrementalDigest::Update(const void* bytes, std::size_t count) {
    for (const std::unique_ptr<TIncrementalDigest>& digest : digests_)
        digest->Update(bytes, count);
}

TEveryHexDigest TEveryIncrementalDigest::FinalHex() {
    TEveryHexDigest hexes;
    for (std::size_t i = 0; i < digests_.size(); ++i)
        hexes[i] = digests_[i]->FinalHex();
    return hexes;
}

TEveryHexDigest EveryHexDigestOfStream(TStream& stream) {
    TEveryIncrementalDigest digests;
    stream.SetPosition(0);
    // Each piece is passed to every algorithm before the next is read, so the stream is read only
    // once.
    ForEachPieceOfStream(stream, [&](const std::uint8_t* bytes, std::size_t count) {
        digests.Update(bytes, count);
    });
    return digests.FinalHex();
}
