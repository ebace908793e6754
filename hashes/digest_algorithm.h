#pragma once
// The digests the program offers, and how each is spelt where people meet it.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

enum class TDigestAlgorithm { Md5, Sha1, Sha256, Sha512, Crc32 };

// Every algorithm, in the order menus list them.
inline constexpr std::array<TDigestAlgorithm, 5> kDigestAlgorithms = {
    TDigestAlgorithm::Md5, TDigestAlgorithm::Sha1, TDigestAlgorithm::Sha256,
    TDigestAlgorithm::Sha512, TDigestAlgorithm::Crc32};

struct TDigestAlgorithmFacts {
    // Hex digits of a digest.
    std::size_t hexLength;
    // The tag of a tagged checksum line ("SHA256 (name) = hex"), also the stored setting.
    std::string_view tag;
    // The name on menus and headings.
    std::string_view displayName;
    // The extension, without its dot, of a checksum file that holds only this algorithm.
    std::string_view extension;
};

constexpr TDigestAlgorithmFacts Facts(TDigestAlgorithm algorithm) {
    switch (algorithm) {
        case TDigestAlgorithm::Md5:
            return {32, "MD5", "MD5", "md5"};
        case TDigestAlgorithm::Sha1:
            return {40, "SHA1", "SHA-1", "sha1"};
        case TDigestAlgorithm::Sha256:
            return {64, "SHA256", "SHA-256", "sha256"};
        case TDigestAlgorithm::Sha512:
            return {128, "SHA512", "SHA-512", "sha512"};
        case TDigestAlgorithm::Crc32:
            return {8, "CRC32", "CRC32", "sfv"};
    }
    return {32, "MD5", "MD5", "md5"};
}

constexpr std::size_t HexLength(TDigestAlgorithm algorithm) {
    return Facts(algorithm).hexLength;
}
constexpr std::string_view AlgorithmTag(TDigestAlgorithm algorithm) {
    return Facts(algorithm).tag;
}
constexpr std::string_view AlgorithmDisplayName(TDigestAlgorithm algorithm) {
    return Facts(algorithm).displayName;
}

// The algorithm whose digests have hexLength digits; each length belongs to one.
constexpr std::optional<TDigestAlgorithm> AlgorithmOfHexLength(std::size_t hexLength) {
    for (TDigestAlgorithm algorithm : kDigestAlgorithms)
        if (HexLength(algorithm) == hexLength)
            return algorithm;
    return std::nullopt;
}

// What a list computes for each file: one algorithm's digest, or every algorithm's from one read
// of the file (the menus' "すべて").
struct TDigestChoice {
    constexpr TDigestChoice(TDigestAlgorithm one) : algorithm(one) {}
    static constexpr TDigestChoice Every() {
        TDigestChoice every(TDigestAlgorithm::Md5);
        every.every = true;
        return every;
    }
    TDigestAlgorithm algorithm;  // when not every
    bool every = false;
    friend bool operator==(const TDigestChoice&, const TDigestChoice&) = default;
};
