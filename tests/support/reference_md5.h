#pragma once
// MD5 digests from the system's own cryptographic provider, to check the program's against.
#include <string>

// The lower-case hex digest of bytes.
std::string ReferenceMd5Hex(const std::string& bytes);
