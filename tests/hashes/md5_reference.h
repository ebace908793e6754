#pragma once
// An MD5 that the tests can call and that is not the program's own: OpenSSL's natively, the
// system's cryptographic provider in the Windows build.
#include <string>

// The upper-case hexadecimal digest of bytes.
std::string ReferenceMd5Hex(const std::string& bytes);
