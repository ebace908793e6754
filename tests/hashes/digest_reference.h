#pragma once
// Every algorithm's digest from code that is not the program's own: OpenSSL and zlib natively,
// the system's cryptographic provider and ntdll's CRC-32 in the Windows build.
#include <string>

#include "hashes/digest_algorithm.h"

// The lower-case hexadecimal digest of bytes, written as HexDigestOfStream writes it.
std::string ReferenceHex(TDigestAlgorithm algorithm, const std::string& bytes);
