#pragma once
// A SHA-256 that the tests can call and that is not the program's own: OpenSSL's natively, the
// system's cryptographic provider in the Windows build.
#include <string>

// The lower-case hexadecimal digest of bytes.
std::string ReferenceSha256Hex(const std::string& bytes);
