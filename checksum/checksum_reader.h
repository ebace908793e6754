#pragma once
// The read form of checksum files, which come from anywhere: every input gives a checklist or
// a clear refusal, never a crash, however long, broken or hostile it is.
//
// Text: UTF-8 with or without a byte-order mark, UTF-16 (LE or BE) with one, and otherwise, for
// bytes that are not UTF-8, the system's ANSI code page. LF or CRLF line ends. Lines:
//   hex *name            binary mode (md5sum -b, sha256sum -b, HashCheck, RapidCRC, 7-Zip)
//   hex  name            text mode (md5sum, sha256sum)
//   MD5 (name) = hex     tagged (md5sum --tag, BSD md5; also "MD5(name)= hex" as OpenSSL
//   SHA256 (name) = hex  writes it, and its "SHA2-256" tag)
// hex in either case; untagged lines take their algorithm from the hex length (32: MD5,
// 64: SHA-256). A leading backslash marks GNU's escaped line, in whose name "\\", "\n" and "\r"
// stand for a backslash, LF and CR. Leading blanks are passed over; blank lines and lines that
// start with ";" or "#" are comments. Everything else, and any line longer than
// kMaxChecksumLineBytes or holding a NUL, is an unreadable line, kept with its number and why.
// A name on another machine than the checksum file's is listed with its refusal.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/digest_algorithm.h"
#include "framework/exceptions.h"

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

// A line that lists nothing, and why.
struct TUnreadableLine {
    std::size_t lineNumber = 0;  // 1-based
    std::string reason;
};

struct TChecklist {
    std::vector<TChecklistItem> items;        // in file order
    std::size_t unreadableLines = 0;          // as many as unreadable holds
    std::vector<TUnreadableLine> unreadable;  // in file order
};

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
