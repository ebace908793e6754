#pragma once
// Every digest the program offers, for the rest of the program: the digest of a whole stream,
// and one fed in pieces (for an engine that reads ahead into buffers of its own).
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "hashes/digest_algorithm.h"
#include "files/stream.h"

// The lower-case hex digest (HexLength(algorithm) digits) of a whole stream, from position 0;
// the stream then stands at its end. Raises EReadError where the stream ends before its size
// said, and whatever its reads raise (EAbort from a stopped progress among them).
std::string HexDigestOfStream(TStream& stream, TDigestAlgorithm algorithm);

// The same for MD5, through the one-message transform that lends a buffered stream's blocks.
std::string Md5HexOfStream(TStream& stream);

// A digest fed in pieces of any size. One object per message in work at a time; separate objects
// may be used on separate threads at once.
class TIncrementalDigest {
  public:
    virtual ~TIncrementalDigest() = default;
    TIncrementalDigest(const TIncrementalDigest&) = delete;
    TIncrementalDigest& operator=(const TIncrementalDigest&) = delete;

    virtual TDigestAlgorithm Algorithm() const = 0;
    // Adds count bytes to the message.
    virtual void Update(const void* bytes, std::size_t count) = 0;
    // The lower-case hex digest of every byte added since construction or the last FinalHex, as
    // HexDigestOfStream gives it; the object then starts a new message.
    virtual std::string FinalHex() = 0;
    // Drops the message in work (one whose reading failed or was stopped) and starts a new one.
    virtual void Reset() = 0;

  protected:
    TIncrementalDigest() = default;
};

std::unique_ptr<TIncrementalDigest> NewIncrementalDigest(TDigestAlgorithm algorithm);

// One hex digest per algorithm, in kDigestAlgorithms' order.
using TEveryHexDigest = std::array<std::string, kDigestAlgorithms.size()>;

// Every algorithm's digest of one message fed in pieces once, for a file listed with all of them:
// each piece goes to every algorithm while it is still in the cache, so the file is read once.
class TEveryIncrementalDigest {
  public:
    TEveryIncrementalDigest();
    void Update(const void* bytes, std::size_t count);
    // Every digest of the message, as TIncrementalDigest::FinalHex gives each; the object then
    // starts a new message.
    TEveryHexDigest FinalHex();

  private:
    std::array<std::unique_ptr<TIncrementalDigest>, kDigestAlgorithms.size()> digests_;
};

// Every algorithm's digest of a whole stream from position 0, read once; raises as
// HexDigestOfStream does.
TEveryHexDigest EveryHexDigestOfStream(TStream& stream);
