#pragma once
// Digests every checksum tool agrees on, for tests that need one of each length: those of the
// empty message, and the CRC32 check value (of "123456789").
#include <string>

inline const std::string kMd5 = "d41d8cd98f00b204e9800998ecf8427e";
inline const std::string kSha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
inline const std::string kSha256 =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
inline const std::string kSha512 =
    "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
    "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e";
inline const std::string kCrc32 = "cbf43926";
