#pragma once
// The written form of checksum files: UTF-8 without a byte-order mark, CRLF line ends, one line
// per entry. A list of one algorithm is written as "hex *name", the binary-mode line that
// md5sum, sha256sum, HashCheck, RapidCRC and 7-Zip read; a list that mixes algorithms as
// "MD5 (name) = hex" / "SHA256 (name) = hex" on every line, since an untagged line says its
// algorithm only through its length.
#include <string>
#include <string_view>
#include <vector>

#include "checksum/checksum_entry.h"
#include "checksum/checksum_names.h"

enum class TChecksumLineForm { Binary, Tagged };

// Tagged when entries hold more than one algorithm, binary otherwise.
TChecksumLineForm LineFormFor(const std::vector<TChecksumEntry>& entries);

// One line without its line end, with name as given. A name holding a line break is written
// as GNU's tools write it: the line starts with a backslash, and "\\", "\n" and "\r" stand for
// a backslash, LF and CR in the name.
std::string ChecksumLine(const TChecksumEntry& entry, std::string_view name,
                         TChecksumLineForm form);

// The whole file saved as savedFileName (a full name): each entry's name relative to the saved
// file's folder where it lies in it or below it, otherwise its full name.
std::string ChecksumFileText(const std::vector<TChecksumEntry>& entries,
                             std::string_view savedFileName,
                             const FolderNamesEqual& equal = AsciiFolderNamesEqual);

// The same lines with full names, for the clipboard.
std::string ChecksumClipboardText(const std::vector<TChecksumEntry>& entries);

// "checksums.sha256" when every entry is SHA-256 (and there is one), "checksums.md5" otherwise.
std::string SuggestedChecksumFileName(const std::vector<TChecksumEntry>& entries);
