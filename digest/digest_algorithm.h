#pragma once
// The digests the program offers, and how each is spelt where people meet it.
#include <cstddef>
#include <string_view>

enum class TDigestAlgorithm { Md5, Sha256 };

// Hex digits of a digest: 32 for MD5, 64 for SHA-256.
constexpr std::size_t HexLength(TDigestAlgorithm algorithm) {
    return algorithm == TDigestAlgorithm::Md5 ? 32 : 64;
}

// The tag of a tagged checksum line ("SHA256 (name) = hex"), also the stored setting.
constexpr std::string_view AlgorithmTag(TDigestAlgorithm algorithm) {
    return algorithm == TDigestAlgorithm::Md5 ? "MD5" : "SHA256";
}

// The name on menus and headings.
constexpr std::string_view AlgorithmDisplayName(TDigestAlgorithm algorithm) {
    return algorithm == TDigestAlgorithm::Md5 ? "MD5" : "SHA-256";
}
