#pragma once
// One digest of one file, as a checksum file holds it.
#include <string>

#include "digest/digest_algorithm.h"

struct TChecksumEntry {
    std::string name;  // the file's full name, WTF-8
    TDigestAlgorithm algorithm = TDigestAlgorithm::Md5;
    std::string hex;  // lower-case hex digits, HexLength(algorithm) of them
};
