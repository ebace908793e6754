#pragma once
// The read form of checksum files, which come from anywhere: every input gives a checklist or
// a clear refusal, never a crash, however long, broken or hostile it is.
//
// Text: UTF-8 with or without a byte-order mark, UTF-16 (LE or BE) with one, and otherwise, for
// bytes that are not UTF-8, the system's ANSI code page. LF or CRLF line ends. Lines:
//   hex *name            binary mode (md5sum -b, sha256sum -b, HashCheck, RapidCRC, 7-Zip)
//   hex  name            text mode (md5sum, sha256sum)
//   hex name             BSD md5 -r, several Windows tools
//   MD5 (name) = hex     tagged (md5sum --tag, BSD md5, rhash --bsd; also "MD5(name)= hex" as
//   SHA1 (name) = hex    OpenSSL writes it, with its "SHA2-256" and "SHA2-512" tags), with the
//   ...                  tag of any algorithm the program offers (AlgorithmTag)
//   name crc32           .sfv: the name, blanks, the CRC32 in 8 hex digits
// hex in either case; untagged lines take their algorithm from the hex length (HexLength: 32
// MD5, 40 SHA-1, 64 SHA-256, 128 SHA-512, 8 CRC32), so one file may mix algorithms. A leading
// backslash marks GNU's escaped line, in whose name "\\", "\n" and "\r" stand for a backslash,
// LF and CR. In a file named *.sfv, .sfv lines are tried before "hex *name" lines; in any other
// file only a line that is no other form is read as one. Leading blanks are passed over; blank
// lines and lines that start with ";" or "#" are comments. Everything else, any line longer than
// kMaxChecksumLineBytes or holding a NUL, and any line whose name ResolveListedName refuses, is
// an unreadable line, with its reason. A name on another machine than the checksum file's is
// listed with its refusal.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hashes/digest_algorithm.h"
#include "base/exceptions.h"

constexpr std::size_t kMaxChecksumFileBytes = 64u << 20;
constexpr std::size_t kMaxChecksumLineBytes = 32u << 10;  // of the line as UTF-8, without its end

// A checksum file that is refused as a whole: nothing of it is listed.
class EChecksumFileError : public Exception {
    using Exception::Exception;
};

// Turns bytes in the system's ANSI code page into UTF-8. On Windows MultiByteToWideChar with
// CP_ACP (AnsiCodePageDecoder); passed in so the reader stays portable.
using AnsiDecoder = std::function<std::string(std::string_view bytes)>;

// One file to check.
struct TChecklistItem {
    std::string fullName;  // WTF-8, resolved as ResolveListedName does
    TDigestAlgorithm algorithm = TDigestAlgorithm::Md5;
    std::string expectedHex;      // lower case
    std::size_t lineNumber = 0;   // 1-based, in the checksum file
    std::string listedName = {};  // as the line gives it, unescaped
    // Why the file is not to be opened at all (a name on another machine, NamesAnotherMachine);
    // empty for a file to check.
    std::string refusal = {};
};

// A line that is not read, and why (a fixed text for the user).
struct TUnreadableLine {
    std::size_t lineNumber = 0;  // 1-based
    std::string_view reason;
};

// How many unreadable lines a checklist keeps with their reasons; the rest are only counted, so
// that a 64 MiB file of garbage costs no more than its own size.
constexpr std::size_t kMaxKeptUnreadableLines = 1000;

struct TChecklist {
    std::vector<TChecklistItem> items;        // in file order
    std::size_t unreadableLines = 0;          // all of them
    std::vector<TUnreadableLine> unreadable;  // the first kMaxKeptUnreadableLines, in file order
};

// Which lines a checksum file holds, by its name: *.sfv (in any case) holds "name crc32" lines
// first of all.
enum class TChecksumFileKind { Sums, Sfv };
TChecksumFileKind ChecksumFileKindOf(std::string_view checksumFileName);

// One line as the reader reads it, in a file of kind.
struct TChecksumLineReading {
    enum Kind { Comment, Entry, Unreadable } kind = Unreadable;
    // Entry: which form the line had; an .sfv line's name is any text before blanks and 8 hex
    // digits, which ordinary prose can end in.
    enum Form { Tagged, Untagged, Sfv } form = Untagged;
    TDigestAlgorithm algorithm = TDigestAlgorithm::Md5;
    std::string_view hex;     // Entry: within the line, in the case it came in
    std::string name;         // Entry: as listed, GNU's escapes undone
    std::string_view reason;  // Unreadable: why
};

// line without its line end. The name is not resolved here (TListedNameResolver does that).
TChecksumLineReading ReadChecksumLine(std::string_view line, TChecksumFileKind kind);

// The file's text as WTF-8, its byte-order mark gone.
std::string DecodeChecksumText(std::string_view bytes, const AnsiDecoder& ansi);

// Reads a whole checksum file. checksumFileName is its full name: relative names in it are
// taken from its folder, or from lookupFolder (a full name) when one is given, and messages name
// it. Raises EChecksumFileError for a file larger than kMaxChecksumFileBytes or without one
// readable line.
TChecklist ReadChecklist(std::string_view bytes, std::string_view checksumFileName,
                         const AnsiDecoder& ansi,
                         std::optional<std::string_view> lookupFolder = std::nullopt);

// The refusal of a checksum file larger than kMaxChecksumFileBytes, for readers that look at
// the size before reading.
[[noreturn]] void RefuseOversizedChecksumFile(std::string_view checksumFileName);
