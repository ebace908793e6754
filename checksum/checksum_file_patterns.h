#pragma once
// The names checksum files go by, for file dialogs to show them among other files.
#include <string>

// "*.md5;*.md5sum;*.sha1;...;*.sfv;*SUMS;*SUMS.txt": for every digest, the extension of a file
// of that digest alone and, where GNU has a tool of that name (md5sum, sha1sum, sha256sum,
// sha512sum), the same with "sum" after it; then the names most projects publish their
// checksums under (MD5SUMS, SHA256SUMS.txt; the dialog's matching ignores case).
std::string ChecksumFilePatterns();
