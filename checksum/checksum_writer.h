#pragma once
// The written form of checksum files: UTF-8 without a byte-order mark, CRLF line ends, one line
// per entry. A list of one algorithm is written as "hex *name", the binary-mode line that
// md5sum, sha1sum, sha256sum, sha512sum, HashCheck, RapidCRC and 7-Zip read, or, for CRC32, as
// the .sfv line "name CRC32" that .sfv tools read; a list that mixes algorithms as
// "MD5 (name) = hex" / "SHA256 (name) = hex" on every line, since an untagged line says its
// algorithm only through its length. Every line written to a file reads back, through the
// reader's own rules, as the same file's entry: where the usual line would not, the line is
// tagged, and where a relative name would not, the full name is written.
#include <string>
#include <string_view>
#include <vector>

#include "checksum/checksum_entry.h"
#include "checksum/checksum_names.h"
#include "base/exceptions.h"

enum class TChecksumLineForm { Binary, Tagged, Sfv };

// A name that no checksum line can carry so that it reads back as that name: nothing is written.
class EUnwritableChecksumName : public Exception {
    using Exception::Exception;
};

// The line form for a list of only this algorithm: Sfv for CRC32, Binary otherwise.
TChecksumLineForm LineFormOf(TDigestAlgorithm algorithm);

// Tagged when entries hold more than one algorithm, LineFormOf their one algorithm otherwise.
TChecksumLineForm LineFormFor(const std::vector<TChecksumEntry>& entries);

// One line without its line end, with name as given. A name holding a line break is written
// as GNU's tools write it: the line starts with a backslash, and "\\", "\n" and "\r" stand for
// a backslash, LF and CR in the name (not in an .sfv line, which has no escapes). Hex is lower
// case, upper case in an .sfv line, as .sfv tools write it.
std::string ChecksumLine(const TChecksumEntry& entry, std::string_view name,
                         TChecksumLineForm form);

// The whole file saved as savedFileName (a full name): each entry's name relative to the saved
// file's folder where it lies in it or below it, otherwise its full name. Raises
// EUnwritableChecksumName for an entry whose name no line carries back.
std::string ChecksumFileText(const std::vector<TChecksumEntry>& entries,
                             std::string_view savedFileName,
                             const FolderNamesEqual& equal = AsciiFolderNamesEqual);

// The same lines with full names, for the clipboard. Raises EUnwritableChecksumName as
// ChecksumFileText does.
std::string ChecksumClipboardText(const std::vector<TChecksumEntry>& entries);

// One line for entry (entry.name its full name) with name as it was typed, for a line that goes
// out on its own (a command's standard output) into a file of any name: the first of the usual
// line (LineFormOf the entry's algorithm), the tagged line, and the same two with the full name,
// that reads back as the entry wherever it lands, in an .sfv file or in any other, first in the
// file or not, its relative name looked up from lookupFolder (as /check and md5sum -c look names
// up from the current folder). Raises EUnwritableChecksumName as ChecksumFileText does.
std::string StandaloneChecksumLine(const TChecksumEntry& entry, std::string_view name,
                                   std::string_view lookupFolder,
                                   const FolderNamesEqual& equal = AsciiFolderNamesEqual);

// "checksums." and the extension of the entries' one algorithm (md5, sha1, sha256, sha512, sfv);
// "checksums.md5" for no entries; "checksums.txt" for a list that mixes algorithms (every
// algorithm of each file, say): its tagged lines are no one algorithm's file, which a tool of
// that algorithm would half refuse, and the checksum files' filter shows it (*SUMS.txt).
std::string SuggestedChecksumFileName(const std::vector<TChecksumEntry>& entries);
