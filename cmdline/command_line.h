#pragma once
// What the words after the program's name ask for. The words arrive as UTF-8 (WTF-8 for names);
// nothing here touches a file, so it builds and is tested everywhere.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hashes/digest_algorithm.h"
#include "base/exceptions.h"
#include "stamp/moment.h"
#include "stamp/stamp_options.h"

// The words make no command. The message says what is wrong; the usage follows it.
class EUsageError : public Exception {
    using Exception::Exception;
};

enum class TCommandKind { Usage, Digest, Check, Stamp };

struct TCommand {
    TCommandKind kind = TCommandKind::Usage;
    TDigestAlgorithm algorithm = TDigestAlgorithm::Md5;  // Digest
    Moment moment = 0;                                   // Stamp
    StampOptions stampOptions;                           // Stamp: /times, /recurse
    bool folderContents = false;                         // Digest: /recurse
    // Files or patterns (Digest, Stamp), checksum files (Check), in the order given.
    std::vector<std::string> names;
};

// args: the words after the program's name, at least one, the command's switch first. Switches
// are matched without regard to case. A word that looks like a switch ("/" and letters or
// digits only) and is none of the command's is an unknown switch; any other word is a name, even
// one that starts with "/", since "/dir/file" and "/file.txt" are names Windows accepts. /stamp
// takes /times LETTERS and /recurse anywhere after its moment, /md5 and /sha256 take /recurse
// anywhere. Raises EUsageError.
TCommand ParseCommand(const std::vector<std::string>& args);

// Whether args hold no word that looks like a switch: names only, as the shell starts a program
// with the files dropped on it or sent to it.
bool IsNamesOnly(const std::vector<std::string>& args);

// "YYYY/MM/DD" with "hh:mm:ss" (or "hh:mm") in the same word after a blank or in the next word;
// none for anything else, for a day its month does not have, and for a time past 23:59:59.
std::optional<Moment> ParseMomentWords(std::string_view date, std::string_view time);
