#pragma once
// A message handed to the incremental digest in pieces of random sizes, as the digest engine
// hands over what its buffers hold.
#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "hashes/digests.h"

// The digest of bytes handed over in pieces of random sizes up to maxPiece.
inline std::string IncrementalHex(TDigestAlgorithm algorithm, const std::string& bytes,
                                  std::size_t maxPiece, std::mt19937& random) {
    const std::unique_ptr<TIncrementalDigest> digest = NewIncrementalDigest(algorithm);
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t piece =
            std::min<std::size_t>(random() % (maxPiece + 1), bytes.size() - at);
        digest->Update(bytes.data() + at, piece);
        at += piece;
    }
    return digest->FinalHex();
}
