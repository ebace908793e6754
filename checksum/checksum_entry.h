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

// Hex digits as checksum files hold them: lower case, whatever case they came in.
inline std::string LowerHex(std::string_view hex) {
    std::string out(hex);
    for (char& c : out)
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}
