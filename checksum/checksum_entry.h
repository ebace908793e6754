#pragma once
// One digest of one file, as a checksum file holds it.
#include <string>
#include <string_view>

#include "hashes/digest_algorithm.h"

struct TChecksumEntry {
    std::string name;  // the file's full name, WTF-8
    TDigestAlgorithm algorithm = TDigestAlgorithm::Md5;
    std::string hex;  // lower-case hex digits, HexLength(algorithm) of them
};

inline bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Hex digits as checksum files hold them: lower case, whatever case they came in.
inline std::string LowerHex(std::string_view hex) {
    std::string out(hex);
    for (char& c : out)
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}
