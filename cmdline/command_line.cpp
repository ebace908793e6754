/*
 * Turns the words after the program's name into a TCommand. The first word picks the command: /?
 * (kind left at Usage), a digest algorithm, /check or /stamp. NamesFrom walks the rest and lets a
 * per-command callback claim switches and their values. It rejects any other switch-like word and
 * keeps the remainder as names. /stamp's moment is read by ParseMomentWords from one or two words,
 * and its source switches are judged for conflicts only once every word is read; every usage
 * mistake is raised as EUsageError.
 */
#include "cmdline/command_line.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace {

// Matches without regard to case only on the word's side: name must already be lower case, as
// every constant here and DigestSwitchOf give it, so "/MD5" matches "/md5".
bool IsSwitch(std::string_view word, std::string_view name) {
    if (word.size() != name.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i])
            return false;
    }
    return true;
}

// Reads digits up to the next character that is none; false when there were fewer than min or
// more than max of them.
bool ReadNumber(std::string_view& text, std::size_t min, std::size_t max, int& value) {
    // Value is overwritten even on failure, but text is consumed only on success.
    std::size_t n = 0;
    value = 0;
    // Stopping at max leaves further digits unread: "123" with max 2 reads 12 and leaves "3",
    // which the caller's next Skip or emptiness check then refuses.
    while (n < text.size() && text[n] >= '0' && text[n] <= '9' && n < max) {
        value = value * 10 + (text[n] - '0');
        ++n;
    }
    if (n < min)
        return false;
    text.remove_prefix(n);
    return true;
}

bool Skip(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12; ParseMomentWords checks the month range before calling, through the short
    // circuit of ||.
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "/x", "/md4", "/?", "/ignore-missing", "--status": a switch, known or not. "/dir/file" and
// "/file.txt" are names.
bool LooksLikeSwitch(std::string_view word) {
    // "--" alone is too short and falls through to the "/" test, which makes it a name.
    if (word.size() > 2 && word.starts_with("--")) {
        for (const char c : word.substr(2)) {
            if (!IsAsciiAlnum(c) && c != '-')
                return false;
        }
        return true;
    }
    // A lone "/" and words starting "/-" are names; any character other than letters, digits, "?"
    // and "-" (a second "/", a ".") also makes the word a name.
    if (word.size() < 2 || word.front() != '/' || word[1] == '-')
        return false;
    for (const char c : word.substr(1)) {
        if (!IsAsciiAlnum(c) && c != '?' && c != '-')
            return false;
    }
    return true;
}

// Named once so that the parser and AcceptedSwitches use the same spellings.
constexpr std::string_view kRecurse = "/recurse";
constexpr std::string_view kExpect = "/expect";
constexpr std::string_view kTimes = "/times";
// /stamp's sources other than a moment: each file's own times shifted, its photo's taken time,
// the date in its name, another file's times.
constexpr std::string_view kShift = "/shift";
constexpr std::string_view kExif = "/exif";
constexpr std::string_view kName = "/name";
constexpr std::string_view kReference = "/reference";

// /check's options, each in its two spellings: ours, and md5sum's, which a script ported from
// Linux uses.
struct TCheckSwitch {
    std::string_view ours, md5sums;
    // A member pointer, so one loop in ParseCommand sets whichever flag matched.
    bool TCheckOptions::*option;
};
constexpr TCheckSwitch kCheckSwitches[] = {
    {"/quiet", "--quiet", &TCheckOptions::quiet},
    {"/status", "--status", &TCheckOptions::status},
    {"/strict", "--strict", &TCheckOptions::strict},
    {"/ignore-missing", "--ignore-missing", &TCheckOptions::ignoreMissing},
    {"/warn", "--warn", &TCheckOptions::warn},
};

// Lets "/times cw" be read as "CW".
std::string UpperAscii(std::string_view word) {
    std::string upper(word);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// "/md5", "/sha1", "/sha256", "/sha512", "/crc32": the algorithm's tag as a switch.
std::string DigestSwitchOf(TDigestAlgorithm algorithm) {
    // Lower-cased because IsSwitch compares the typed word against a lower-case name.
    std::string name(1, '/');
    name.append(AlgorithmTag(algorithm));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::optional<TDigestAlgorithm> DigestSwitch(std::string_view word) {
    for (TDigestAlgorithm algorithm : kDigestAlgorithms) {
        if (IsSwitch(word, DigestSwitchOf(algorithm)))
            return algorithm;
    }
    return std::nullopt;
}

// A second word is taken as the time only when it starts with a digit and holds a colon, so a file
// name after a bare date stays a name.
bool LooksLikeTime(std::string_view word) {
    return !word.empty() && word.front() >= '0' && word.front() <= '9' &&
           word.find(':') != std::string_view::npos;
}

// The value after /expect, which must be one digest of the command's algorithm.
TPastedDigest ExpectedDigest(const std::vector<std::string>& args, std::size_t at,
                             TDigestAlgorithm algorithm) {
    // at is the index after /expect; it is out of range when /expect is the last word.
    if (at >= args.size())
        throw EUsageError("/expect のあとに照合するダイジェストの値を続けてください");
    const std::optional<TPastedDigest> digest = ReadPastedDigest(args[at]);
    if (!digest) {
        throw EUsageError("/expect の値 \"" + args[at] +
                          "\" はダイジェストとして読めません (16 進数で MD5 32 桁、SHA-1 40 桁、"
                          "SHA-256 64 桁、SHA-512 128 桁、CRC32 8 桁)");
    }
    // The algorithm ReadPastedDigest read from the value must be the command's; a value of another
    // algorithm is refused rather than compared.
    if (digest->algorithm != algorithm) {
        throw EUsageError("/expect の値は " + std::string(AlgorithmDisplayName(digest->algorithm)) +
                          " の桁数です。" + DigestSwitchOf(algorithm) + " には " +
                          std::to_string(HexLength(algorithm)) + " 桁の値を指定してください");
    }
    return *digest;
}

// The names from args[first] on, with the command's own options taken out by option, which
// returns how many words an option at index i takes (0: none there).
std::vector<std::string> NamesFrom(const std::vector<std::string>& args, std::size_t first,
                                   const char* what,
                                   const std::function<std::size_t(std::size_t)>& option = {}) {
    std::vector<std::string> names;
    for (std::size_t i = first; i < args.size(); ++i) {
        // The callback sees each word first, so the command's own switches are never reported as
        // unknown and a switch's value word is skipped unchecked; i += taken - 1 plus the loop's
        // ++i advances by taken, e.g. "/expect V f" at i=1 takes 2 and resumes at f.
        if (const std::size_t taken = option ? option(i) : 0) {
            i += taken - 1;
        } else if (LooksLikeSwitch(args[i])) {
            throw EUsageError("不明なスイッチです: " + args[i]);
        } else {
            names.push_back(args[i]);
        }
    }
    // Switches without any name are an error too.
    if (names.empty())
        throw EUsageError(std::string(what) + "が指定されていません");
    return names;
}

// The words after "/stamp": a moment, or the source switches, then the names with /times and
// /recurse anywhere among them.
TCommand& ParseStamp(const std::vector<std::string>& args, TCommand& command) {
    if (args.size() < 2)
        throw EUsageError("日時が指定されていません");
    std::size_t next = 1;
    bool hasMoment = false;
    // A first word that is not switch-like is the moment's date; otherwise the source switches
    // stand in for it.
    if (!LooksLikeSwitch(args[1])) {
        std::string_view time;
        next = 2;
        if (args.size() > 2 && LooksLikeTime(args[2])) {
            time = args[2];
            next = 3;
        }
        const std::optional<Moment> moment = ParseMomentWords(args[1], time);
        if (!moment) {
            throw EUsageError("日時 \"" + args[1] + (time.empty() ? "" : " ") + std::string(time) +
                              "\" が読めません。次の形で指定してください: " + kMomentForms);
        }
        command.moment = *moment;
        hasMoment = true;
    }
    TStampSource& source = command.stampSource;
    // A moment typed on the command line is meant to the second.
    source.exactSeconds = true;
    bool shift = false;
    // Counts each occurrence, so "/exif /exif" is refused as well as "/exif /name".
    int dated = 0;  // /exif, /name, /reference given
    // The word after switch i, or a usage error when the switch is the last word.
    const auto value = [&](std::size_t i, const char* what) -> const std::string& {
        if (i + 1 >= args.size())
            throw EUsageError(args[i] + " のあとには" + what + "を続けてください");
        return args[i + 1];
    };
    // Switches may come anywhere after the moment, since NamesFrom offers every word to this
    // callback before treating it as a name.
    command.names = NamesFrom(args, next, "ファイル", [&](std::size_t i) -> std::size_t {
        if (IsSwitch(args[i], kRecurse)) {
            command.stampOptions.folderContents = true;
            return 1;
        }
        if (IsSwitch(args[i], kExif) || IsSwitch(args[i], kName)) {
            // The kind follows the last of these seen; more than one is refused after the loop.
            source.kind = IsSwitch(args[i], kExif) ? TStampSourceKind::PhotoTaken
                                                   : TStampSourceKind::NameDate;
            ++dated;
            return 1;
        }
        if (IsSwitch(args[i], kReference)) {
            source.kind = TStampSourceKind::ReferenceFile;
            source.referenceFile = value(i, "日時を写すファイル");
            ++dated;
            return 2;
        }
        if (IsSwitch(args[i], kShift)) {
            try {
                // value() has already succeeded when ParseTimeOffset throws, so args[i + 1] exists
                // for the message.
                source.offset = ParseTimeOffset(value(i, "ずらす時間 (+1 02:30:00、-0:52 など) "));
            } catch (const ETimeOffsetError& e) {
                throw EUsageError("/shift " + args[i + 1] + ": " + e.Message());
            }
            shift = true;
            return 2;
        }
        if (!IsSwitch(args[i], kTimes))
            return 0;
        // A missing letters word and a bad one give the same error.
        const std::optional<StampTimes> times =
            i + 1 < args.size() ? StampTimesFromLetters(UpperAscii(args[i + 1])) : std::nullopt;
        if (!times) {
            throw EUsageError(
                "/times のあとには C (作成日時)、W (更新日時)、A (アクセス日時) を"
                "重ねずに 1 つ以上続けてください");
        }
        command.stampOptions.times = *times;
        return 2;
    });
    // Checked only after every word is read, so the result does not depend on switch order: a
    // moment excludes every source, /reference excludes /shift, and /shift alone makes the kind
    // Shift while with /exif or /name it keeps theirs.
    if (dated > 1)
        throw EUsageError("/exif、/name、/reference はどれか 1 つだけ指定してください");
    if (hasMoment && (dated > 0 || shift))
        throw EUsageError("日時と /shift、/exif、/name、/reference は一緒に指定できません");
    if (source.kind == TStampSourceKind::ReferenceFile && shift)
        throw EUsageError("/reference と /shift は一緒に指定できません");
    if (!hasMoment && dated == 0 && !shift)
        throw EUsageError("日時が指定されていません");
    if (dated == 0 && shift)
        source.kind = TStampSourceKind::Shift;
    // Records /shift also when /exif or /name set the kind.
    source.offsetDated = shift;
    return command;
}

}  // namespace

const char* const kMomentForms =
    "\"YYYY/MM/DD hh:mm:ss\"、\"YYYY-MM-DD hh:mm:ss\"、\"YYYY-MM-DDThh:mm:ss\"、日付だけ "
    "(\"YYYY/MM/DD\"、その日の 0:00:00)。月・日・時・分・秒は 1 桁でもかまいません";

// Worked example: "2024-2-29T8:05" reads year 2024, separator "-", month 2, day 29, then the time
// "8:05" after "T"; February 2024 has 29 days, and the seconds stay 0 from the zeroed fields.
std::optional<Moment> ParseMomentWords(std::string_view date, std::string_view time) {
    MomentFields f{};
    if (!ReadNumber(date, 4, 4, f.year) || date.empty())
        return std::nullopt;
    const char separator = date.front();
    // The same separator must follow the month, so "2024/01-02" fails at the second Skip.
    if ((separator != '/' && separator != '-') || !Skip(date, separator) ||
        !ReadNumber(date, 1, 2, f.month) || !Skip(date, separator) ||
        !ReadNumber(date, 1, 2, f.day)) {
        return std::nullopt;
    }
    // The whole moment in one word: the time follows the date after blanks, or after ISO 8601's
    // "T".
    if (time.empty() && Skip(date, 'T')) {
        if (date.empty())
            return std::nullopt;
        time = date;
        date = {};
    } else if (time.empty() && !date.empty() && date.front() == ' ') {
        while (!date.empty() && date.front() == ' ')
            date.remove_prefix(1);
        time = date;
        date = {};
    }
    // Leftover date text means junk after the day, or a time given in both words.
    if (!date.empty() || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > DaysInMonth(f.year, f.month)) {
        return std::nullopt;
    }
    if (!time.empty()) {
        if (!ReadNumber(time, 1, 2, f.hour) || !Skip(time, ':') ||
            !ReadNumber(time, 1, 2, f.minute)) {
            return std::nullopt;
        }
        // Seconds are optional, but a colon must be followed by digits: "8:05:" is refused.
        if (Skip(time, ':') && !ReadNumber(time, 1, 2, f.second))
            return std::nullopt;
        // Leftover text or an hour of 24 or more is refused.
        if (!time.empty() || f.hour > 23 || f.minute > 59 || f.second > 59)
            return std::nullopt;
    }
    return MomentFromFields(f);
}

const std::vector<std::string>& AcceptedSwitches() {
    // Built once, on the first call, from the same constants and tables the parser matches.
    static const std::vector<std::string> switches = [] {
        std::vector<std::string> all = {"/?",
                                        "/check",
                                        "/stamp",
                                        std::string(kRecurse),
                                        std::string(kTimes),
                                        std::string(kShift),
                                        std::string(kExif),
                                        std::string(kName),
                                        std::string(kReference)};
        for (TDigestAlgorithm algorithm : kDigestAlgorithms)
            all.push_back(DigestSwitchOf(algorithm));
        all.emplace_back(kExpect);
        for (const TCheckSwitch& option : kCheckSwitches) {
            all.emplace_back(option.ours);
            all.emplace_back(option.md5sums);
        }
        return all;
    }();
    return switches;
}

// args must hold at least one word: at() throws std::out_of_range, not EUsageError, on an empty
// list.
TCommand ParseCommand(const std::vector<std::string>& args) {
    TCommand command;
    const std::string& verb = args.at(0);
    if (IsSwitch(verb, "/?")) {
        if (args.size() > 1)
            throw EUsageError("/? のあとに余分な引数があります: " + args[1]);
        return command;
    }
    if (const std::optional<TDigestAlgorithm> algorithm = DigestSwitch(verb)) {
        command.kind = TCommandKind::Digest;
        command.algorithm = *algorithm;
        command.names = NamesFrom(args, 1, "ファイル", [&](std::size_t i) -> std::size_t {
            if (IsSwitch(args[i], kExpect)) {
                // A second /expect is refused, while /recurse may repeat.
                if (command.expected)
                    throw EUsageError("/expect は 1 回だけ指定してください");
                command.expected = ExpectedDigest(args, i + 1, *algorithm);
                return 2;
            }
            if (!IsSwitch(args[i], kRecurse))
                return 0;
            command.folderContents = true;
            return 1;
        });
        return command;
    }
    if (IsSwitch(verb, "/check")) {
        command.kind = TCommandKind::Check;
        command.names =
            NamesFrom(args, 1, "チェックサムファイル", [&](std::size_t i) -> std::size_t {
                // Either spelling sets the same flag; repeating one just sets it again.
                for (const TCheckSwitch& option : kCheckSwitches) {
                    if (IsSwitch(args[i], option.ours) || IsSwitch(args[i], option.md5sums)) {
                        command.checkOptions.*option.option = true;
                        return 1;
                    }
                }
                return 0;
            });
        return command;
    }
    if (IsSwitch(verb, "/stamp")) {
        command.kind = TCommandKind::Stamp;
        return ParseStamp(args, command);
    }
    // A switch-like first word is unknown; any other first word means the command's switch is
    // missing.
    if (LooksLikeSwitch(verb))
        throw EUsageError("不明なスイッチです: " + verb);
    throw EUsageError(
        "コマンドのスイッチ (/md5、/sha1、/sha256、/sha512、/crc32、/check、/stamp) がありません");
}

std::optional<std::vector<std::string>> WindowVerifyNames(const std::vector<std::string>& args) {
    // "/verify" alone gives none, so at least one name follows.
    if (args.size() < 2 || !IsSwitch(args[0], "/verify"))
        return std::nullopt;
    // The shell's names follow; none of them is a switch, whatever it looks like.
    return std::vector<std::string>(args.begin() + 1, args.end());
}

bool IsNamesOnly(const std::vector<std::string>& args) {
    // Empty args count as names only.
    for (const std::string& word : args) {
        if (LooksLikeSwitch(word))
            return false;
    }
    return true;
}
