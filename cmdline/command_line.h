#pragma once
// What the words after the program's name ask for. The words arrive as UTF-8 (WTF-8 for names);
// nothing here touches a file, so it builds and is tested everywhere.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checksum/pasted_digest.h"
#include "hashes/digest_algorithm.h"
#include "base/exceptions.h"
#include "stamp/moment.h"
#include "stamp/stamp_options.h"
#include "stamp/stamp_source.h"

// The words make no command. The message says what is wrong; the usage follows it.
class EUsageError : public Exception {
    using Exception::Exception;
};

enum class TCommandKind { Usage, Digest, Check, Stamp };

// /check's options, with md5sum -c's meanings.
struct TCheckOptions {
    bool quiet = false;          // /quiet, --quiet: no "name: OK" lines
    bool status = false;         // /status, --status: no lines; the exit code says all
    bool strict = false;         // /strict, --strict: a line that cannot be read fails the run
    bool ignoreMissing = false;  // /ignore-missing, --ignore-missing: a file not there is passed
    bool warn = false;           // /warn, --warn: each unreadable line is said, even with /status

    bool operator==(const TCheckOptions&) const = default;
};

struct TCommand {
    TCommandKind kind = TCommandKind::Usage;
    TDigestAlgorithm algorithm = TDigestAlgorithm::Md5;  // Digest
    Moment moment = 0;                                   // Stamp, with the source Pickers
    TStampSource stampSource;     // Stamp: /shift, /exif, /name, /reference, or the moment
    StampOptions stampOptions;    // Stamp: /times, /recurse
    bool folderContents = false;  // Digest: /recurse
    TCheckOptions checkOptions;   // Check
    // Files or patterns (Digest, Stamp), checksum files (Check), in the order given.
    std::vector<std::string> names;
    // Digest: /expect VALUE, one digest of the command's algorithm in any form ReadPastedDigest
    // reads, anywhere among the names.
    std::optional<TPastedDigest> expected;
};

// args: the words after the program's name, at least one, the command's switch first. Switches
// are matched without regard to case. A word that looks like a switch ("/" and letters, digits
// or "-" only, or GNU's "--" and the same) and is none of the command's is an
// unknown switch; any other word is a name, even one that starts with "/", since "/dir/file" and
// "/file.txt" are names Windows accepts. /stamp takes a moment, or instead of it /shift OFFSET,
// /exif or /name (either also with /shift) or /reference FILE, and /times LETTERS and /recurse
// anywhere after that, the digest commands take /recurse anywhere, /check takes md5sum -c's options
// (TCheckOptions) anywhere, in either spelling. Raises EUsageError.
TCommand ParseCommand(const std::vector<std::string>& args);

// Every switch ParseCommand takes, in lower case, each spelling once: what the usage must name.
const std::vector<std::string>& AcceptedSwitches();

// The checksum files of "/verify NAME...", with which the second 送る item starts the window
// program to verify them there; none for any other words.
std::optional<std::vector<std::string>> WindowVerifyNames(const std::vector<std::string>& args);

// Whether args hold no word that looks like a switch: names only, as the shell starts a program
// with the files dropped on it or sent to it.
bool IsNamesOnly(const std::vector<std::string>& args);

// "YYYY/MM/DD" or "YYYY-MM-DD" with "hh:mm:ss" (or "hh:mm") in the same word after blanks or a
// "T" (ISO 8601), or in the next word; month, day, hours, minutes and seconds in one digit or
// two; a date alone means its midnight. None for anything else, for a day its month does not
// have, and for a time past 23:59:59.
std::optional<Moment> ParseMomentWords(std::string_view date, std::string_view time);

// The forms ParseMomentWords reads, for the usage error that refuses a moment.
extern const char* const kMomentForms;
