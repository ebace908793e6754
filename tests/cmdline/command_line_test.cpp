/*
 * Tests ParseCommand turning the program's words into a TCommand: the command kind and algorithm,
 * the names in order, the moment or source for /stamp, and the options each command takes anywhere
 * among its names. ParseMomentWords is tried on its own for which dates and times it accepts, and
 * WindowVerifyNames and IsNamesOnly for the shell's forms of a command line. UsageErrorOf turns
 * each refusal into its message so refusals can be compared word for word. The last tests scan the
 * /? text and the shipped help for switch-shaped words and hold them against AcceptedSwitches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "checksum/checksum_entry.h"
#include "cmdline/command_line.h"
#include "cmdline/usage.h"
#include "tests/support/moments.h"

namespace {

using Words = std::vector<std::string>;

// The message of the usage error the words raise, or "" when they raise none.
std::string UsageErrorOf(const Words& words) {
    // Only EUsageError is caught; any other exception leaves the test, and an empty result means
    // the words parsed.
    try {
        ParseCommand(words);
    } catch (const EUsageError& e) {
        return e.Message();
    }
    return "";
}

}  // namespace

TEST(ParseCommand, EachCommandWithItsNamesInTheOrderGiven) {
    // Switches match in any case, and names keep the words as given: "*.txt" is not expanded.
    const TCommand md5 = ParseCommand({"/MD5", "b.bin", "/a/x.bin", "*.txt"});
    EXPECT_EQ(md5.kind, TCommandKind::Digest);
    EXPECT_EQ(md5.algorithm, TDigestAlgorithm::Md5);
    // After the command's switch every word is a name, "/a/x.bin" too.
    EXPECT_EQ(md5.names, (Words{"b.bin", "/a/x.bin", "*.txt"}));

    const TCommand sha = ParseCommand({"/sha256", "写真.jpg"});
    EXPECT_EQ(sha.kind, TCommandKind::Digest);
    EXPECT_EQ(sha.algorithm, TDigestAlgorithm::Sha256);
    EXPECT_EQ(sha.names, (Words{"写真.jpg"}));

    for (const auto& [word, algorithm] : {std::pair{"/Sha1", TDigestAlgorithm::Sha1},
                                          std::pair{"/SHA512", TDigestAlgorithm::Sha512},
                                          std::pair{"/crc32", TDigestAlgorithm::Crc32}}) {
        const TCommand digest = ParseCommand({word, "a.zip"});
        EXPECT_EQ(digest.kind, TCommandKind::Digest) << word;
        EXPECT_EQ(digest.algorithm, algorithm) << word;
    }

    const TCommand check = ParseCommand({"/Check", "a.md5", "b.sha256"});
    EXPECT_EQ(check.kind, TCommandKind::Check);
    EXPECT_EQ(check.names, (Words{"a.md5", "b.sha256"}));

    // /? alone is the usage command; followed by anything it is refused, as the error cases below
    // show.
    EXPECT_EQ(ParseCommand({"/?"}).kind, TCommandKind::Usage);
}

TEST(ParseCommand, StampTakesTheMomentInOneWordOrInTwo) {
    const TCommand quoted = ParseCommand({"/stamp", "2024/02/29 10:15:36", "a.txt", "b.txt"});
    EXPECT_EQ(quoted.kind, TCommandKind::Stamp);
    EXPECT_EQ(Millis(quoted.moment), Millis(At(2024, 2, 29, 10, 15, 36)));
    EXPECT_EQ(quoted.names, (Words{"a.txt", "b.txt"}));

    // When the date and time come as two words, the second is taken for the time rather than a
    // name, and single-digit fields such as 2/9 and 7:05:01 are accepted.
    const TCommand unquoted = ParseCommand({"/stamp", "2024/2/9", "7:05:01", "a.txt"});
    EXPECT_EQ(Millis(unquoted.moment), Millis(At(2024, 2, 9, 7, 5, 1)));
    EXPECT_EQ(unquoted.names, (Words{"a.txt"}));

    // A date alone names 0:00:00 of that day, as the usage message below also says.
    const TCommand dateOnly = ParseCommand({"/stamp", "2000/01/01", "a.txt"});
    EXPECT_EQ(Millis(dateOnly.moment), Millis(At(2000, 1, 1)));
    EXPECT_EQ(dateOnly.names, (Words{"a.txt"}));
}

TEST(ParseCommand, StampOptionsGoAnywhereAfterTheMoment) {
    const TCommand plain = ParseCommand({"/stamp", "2024/01/01", "a.txt"});
    EXPECT_EQ(plain.stampOptions, StampOptions{});

    const TCommand chosen =
        ParseCommand({"/stamp", "2024/01/01 12:00", "/TIMES", "wc", "a", "/Recurse", "b"});
    // Option words match in any case and their letters in any order: "wc" turns on two of the
    // three times and leaves the third off, and the time "12:00" needs no seconds.
    EXPECT_EQ(chosen.stampOptions.times, (StampTimes{true, true, false}));
    EXPECT_TRUE(chosen.stampOptions.folderContents);
    EXPECT_EQ(chosen.names, (Words{"a", "b"}));
}

TEST(ParseCommand, StampTakesASourceInsteadOfAMoment) {
    struct Case {
        Words words;
        TStampSourceKind kind;
        std::int64_t offsetSeconds;
        bool offsetDated;
        std::string reference;
    } cases[] = {
        {{"/stamp", "/shift", "-0:52", "a.jpg"}, TStampSourceKind::Shift, -52 * 60, true, ""},
        {{"/stamp", "/EXIF", "/recurse", "photos"}, TStampSourceKind::PhotoTaken, 0, false, ""},
        {{"/stamp", "/exif", "a.jpg", "/shift", "+9:00"},
         TStampSourceKind::PhotoTaken,
         9 * 3600,
         true,
         ""},
        {{"/stamp", "/name", "a.jpg"}, TStampSourceKind::NameDate, 0, false, ""},
        {{"/stamp", "/reference", "r.txt", "a.jpg"},
         TStampSourceKind::ReferenceFile,
         0,
         false,
         "r.txt"},
        {{"/stamp", "2024/01/01", "a.jpg"}, TStampSourceKind::Pickers, 0, false, ""},
    };
    // -0:52 reads as minus 52 minutes, -3120 seconds, and +9:00 as 32400; offsetDated is true
    // exactly in the cases where /shift was given, even after a name as in the /exif case.
    for (const Case& c : cases) {
        const TCommand command = ParseCommand(c.words);
        EXPECT_EQ(command.stampSource.kind, c.kind) << c.words[1];
        EXPECT_EQ(command.stampSource.offset.seconds, c.offsetSeconds) << c.words[1];
        EXPECT_EQ(command.stampSource.offsetDated, c.offsetDated) << c.words[1];
        EXPECT_EQ(command.stampSource.referenceFile, c.reference) << c.words[1];
        // A typed moment means its second, odd or not.
        EXPECT_TRUE(command.stampSource.exactSeconds);
        // Source switches and their values, such as the offset and r.txt, are not names, leaving
        // one name in each case.
        EXPECT_EQ(command.names.size(), 1u) << c.words[1];
    }
    EXPECT_TRUE(ParseCommand({"/stamp", "/exif", "/recurse", "p"}).stampOptions.folderContents);
}

// Leap years follow the Gregorian rule, so 2024 and 2000 have a February 29 and 2023 and 2100 do
// not; years outside what a file date can hold, such as 1979 and 2108, still parse. Dates use "/"
// or "-" but not both, minutes take one or two digits, a "T" needs a time after it, and a time
// word is refused when the date word already holds one.
TEST(ParseMomentWords, RefusesWhatNamesNoMomentButLeavesTheRangeToTheStamper) {
    struct Case {
        const char* date;
        const char* time;
        bool valid;
    } cases[] = {
        {"2024/02/29 23:59:59", "", true},
        {"2023/02/29", "", false},
        {"2100/02/29", "", false},
        {"2000/02/29", "", true},
        {"2024/13/01", "", false},
        {"2024/00/10", "", false},
        {"2024/04/31", "", false},
        {"2024/01/01", "24:00:00", false},
        {"2024/01/01", "23:60", false},
        {"2024/01/01", "12:00:60", false},
        {"2024/01/01 12:00:00x", "", false},
        {"24/01/01", "", false},
        {"2024/01/01", "12:00", true},
        {"", "", false},
        // The forms people type and pickers show.
        {"2024-04-01 09:00:00", "", true},
        {"2024-04-01T09:00:00", "", true},
        {"2024-04-01", "09:00", true},
        {"2024/4/1 9:5:7", "", true},
        {"2024/01/01", "12:0", true},
        {"2024-01-01", "", true},
        {"2024-04/01", "", false},
        {"2024/04/01T", "", false},
        {"2024.04.01", "", false},
        {"2024/01/01", "12:000", false},
        {"2024/01/01T12:00", "13:00", false},
        {"1979/12/31 23:59:59", "", true},  // a moment, though no file date can hold it
        {"2108/01/01", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseMomentWords(c.date, c.time).has_value(), c.valid)
            << c.date << " | " << c.time;
    }
}

TEST(ParseCommand, DigestsTakeRecurseAnywhere) {
    EXPECT_FALSE(ParseCommand({"/md5", "a"}).folderContents);
    const TCommand md5 = ParseCommand({"/md5", "a", "/RECURSE", "b"});
    EXPECT_TRUE(md5.folderContents);
    EXPECT_EQ(md5.names, (Words{"a", "b"}));
    const TCommand sha = ParseCommand({"/sha256", "/recurse", "d"});
    EXPECT_TRUE(sha.folderContents);
    EXPECT_EQ(sha.names, (Words{"d"}));
    // /recurse is an option, not a name, so with nothing else after /md5 there is no file.
    EXPECT_EQ(UsageErrorOf({"/md5", "/recurse"}), "ファイルが指定されていません");
}

TEST(ParseCommand, DigestsTakeOneExpectedValueOfTheirOwnAlgorithmAnywhere) {
    const std::string sha256 = "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";
    // The value may carry an algorithm prefix and capitals; it is kept as lowercase hex and is not
    // counted among the names.
    const TCommand command = ParseCommand({"/sha256", "a", "/EXPECT", "sha256:" + sha256, "b"});
    ASSERT_TRUE(command.expected);
    EXPECT_EQ(command.expected->hex, LowerHex(sha256));
    EXPECT_EQ(command.names, (Words{"a", "b"}));
    EXPECT_FALSE(ParseCommand({"/sha256", "a"}).expected);

    EXPECT_EQ(UsageErrorOf({"/sha256", "a", "/expect"}),
              "/expect のあとに照合するダイジェストの値を続けてください");
    // 65 digits match no algorithm's length, so the message lists the five lengths accepted.
    EXPECT_EQ(UsageErrorOf({"/sha256", "a", "/expect", sha256 + "0"}),
              "/expect の値 \"" + sha256 +
                  "0\" はダイジェストとして読めません (16 進数で MD5 32 桁、SHA-1 40 桁、"
                  "SHA-256 64 桁、SHA-512 128 桁、CRC32 8 桁)");
    // A value of 64 digits is readable but belongs to SHA-256, so under /md5 it is refused, naming
    // both the length found and the 32 needed.
    EXPECT_EQ(UsageErrorOf({"/md5", "a", "/expect", sha256}),
              "/expect の値は SHA-256 の桁数です。/md5 には 32 桁の値を指定してください");
    EXPECT_EQ(UsageErrorOf({"/sha256", "a", "/expect", sha256, "/expect", sha256}),
              "/expect は 1 回だけ指定してください");
    // The value is no name, even where it is the only word after the switch.
    EXPECT_EQ(UsageErrorOf({"/sha256", "/expect", sha256}), "ファイルが指定されていません");
}

// The second 送る item's words: the switch, then the shell's names, whatever they look like.
TEST(WindowVerifyNames, VerifyThenAtLeastOneNameAndNothingElse) {
    // The switch matches in any case and must come first; every word after it is a name, even one
    // starting with "/", and at least one is required.
    EXPECT_EQ(WindowVerifyNames({"/Verify", "C:\\a.md5", "/x.sha256"}),
              (Words{"C:\\a.md5", "/x.sha256"}));
    EXPECT_FALSE(WindowVerifyNames({"/verify"}));
    EXPECT_FALSE(WindowVerifyNames({"/md5", "/verify", "a"}));
    EXPECT_FALSE(WindowVerifyNames({"a.md5", "/verify"}));
}

TEST(IsNamesOnly, NamesAloneAsTheShellGivesThemAnyLookingLikeASwitchMakesACommand) {
    // "/dir/file.txt" still counts as a name here, while "/x" and "/?" make the words a command.
    EXPECT_TRUE(IsNamesOnly({"C:\\a.txt", "b", "/dir/file.txt", "写真.jpg"}));
    EXPECT_FALSE(IsNamesOnly({"/md5", "a"}));
    EXPECT_FALSE(IsNamesOnly({"a", "/?"}));
    EXPECT_FALSE(IsNamesOnly({"a", "/x"}));
}

TEST(ParseCommand, WordsThatMakeNoCommandSayWhy) {
    const char* const kTimesLetters =
        "/times のあとには C (作成日時)、W (更新日時)、A (アクセス日時) を重ねずに 1 "
        "つ以上続けてください";
    // Words after /stamp are tried as a moment first, so "a.txt" is refused as a date rather than
    // taken as a name, and a time word after the date is consumed, leaving no file. /times needs
    // at least one of C, W, A without repeats, and options such as /quiet or /recurse never count
    // as names.
    struct Case {
        Words words;
        const char* message;
    } cases[] = {
        {{"/md5"}, "ファイルが指定されていません"},
        {{"/sha256"}, "ファイルが指定されていません"},
        {{"/check"}, "チェックサムファイルが指定されていません"},
        {{"/stamp"}, "日時が指定されていません"},
        {{"/stamp", "2024/01/01 00:00:00"}, "ファイルが指定されていません"},
        {{"/stamp", "2024/01/01", "10:00:00"}, "ファイルが指定されていません"},
        {{"/stamp", "a.txt", "b.txt"},
         "日時 \"a.txt\" が読めません。次の形で指定してください: \"YYYY/MM/DD hh:mm:ss\"、"
         "\"YYYY-MM-DD hh:mm:ss\"、\"YYYY-MM-DDThh:mm:ss\"、日付だけ (\"YYYY/MM/DD\"、その日の "
         "0:00:00)。月・日・時・分・秒は 1 桁でもかまいません"},
        {{"/md4", "a.txt"}, "不明なスイッチです: /md4"},
        {{"/?", "a.txt"}, "/? のあとに余分な引数があります: a.txt"},
        {{"a.txt"},
         "コマンドのスイッチ (/md5、/sha1、/sha256、/sha512、/crc32、/check、/stamp) がありません"},
        // A word shaped like a switch among the names is taken for a mistyped one.
        {{"/md5", "a.txt", "/q"}, "不明なスイッチです: /q"},
        {{"/stamp", "2024/01/01", "/recurs", "a.txt"}, "不明なスイッチです: /recurs"},
        {{"/check", "/recurse", "a.md5"}, "不明なスイッチです: /recurse"},
        {{"/check", "--tag", "a.md5"}, "不明なスイッチです: --tag"},
        {{"/md5", "--quiet", "a"}, "不明なスイッチです: --quiet"},
        {{"/check", "/quiet"}, "チェックサムファイルが指定されていません"},
        {{"/stamp", "2024/01/01", "/times", "CX", "a.txt"}, kTimesLetters},
        {{"/stamp", "2024/01/01", "/times", "CC", "a.txt"}, kTimesLetters},
        {{"/stamp", "2024/01/01", "a.txt", "/times"}, kTimesLetters},
        {{"/stamp", "2024/01/01", "/recurse"}, "ファイルが指定されていません"},
        {{"/stamp", "/recurse", "a.txt"}, "日時が指定されていません"},
        {{"/stamp", "2024/01/01", "/exif", "a.txt"},
         "日時と /shift、/exif、/name、/reference は一緒に指定できません"},
        {{"/stamp", "/exif", "/name", "a.txt"},
         "/exif、/name、/reference はどれか 1 つだけ指定してください"},
        {{"/stamp", "/reference", "r.txt", "/shift", "1:00", "a.txt"},
         "/reference と /shift は一緒に指定できません"},
        {{"/stamp", "/exif", "a.txt", "/shift"},
         "/shift のあとにはずらす時間 (+1 02:30:00、-0:52 など) を続けてください"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsageErrorOf(c.words), c.message) << c.words[0];
    }
}

TEST(ParseCommand, CheckTakesMd5sumsOptionsInEitherSpellingAnywhere) {
    EXPECT_EQ(ParseCommand({"/check", "a.md5"}).checkOptions, TCheckOptions{});
    // Each spelling of the five check options sets its field, in any case and between names.
    const TCheckOptions all{true, true, true, true, true};
    const TCommand ours = ParseCommand(
        {"/check", "/QUIET", "a.md5", "/status", "/Strict", "/ignore-missing", "b.md5", "/warn"});
    EXPECT_EQ(ours.checkOptions, all);
    EXPECT_EQ(ours.names, (Words{"a.md5", "b.md5"}));
    const TCommand gnu = ParseCommand(
        {"/check", "--quiet", "--status", "--strict", "--ignore-missing", "--warn", "a.md5"});
    EXPECT_EQ(gnu.checkOptions, all);
    EXPECT_EQ(gnu.names, (Words{"a.md5"}));
    EXPECT_EQ(ParseCommand({"/check", "--status", "a"}).checkOptions,
              (TCheckOptions{false, true, false, false, false}));
}

namespace {

bool IsAsciiAlnum(char c) {
    // isalnum gets the byte as unsigned char, since a negative char such as a UTF-8 byte in the
    // Japanese help text is undefined input for it.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The switches a text names: "/" or "--" at the start of a word, then letters, digits, "-" (and
// "?" after "/"). "2024/04/01" and "sub/x.txt" hold no switch.
std::set<std::string> SwitchesIn(std::string_view text) {
    std::set<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t prefix = text.substr(i, 2) == "--" ? 2 : text[i] == '/' ? 1 : 0;
        // A prefix counts only at the start of a word: after a letter, digit, "/", "-", "." or
        // backslash it is skipped, so in "2024/04/01" and "sub/x.txt" no switch begins.
        if (prefix == 0 ||
            (i > 0 && (IsAsciiAlnum(text[i - 1]) ||
                       std::string_view("/-.\\").find(text[i - 1]) != std::string_view::npos)))
            continue;
        std::size_t end = i + prefix;
        // After the prefix come letters and digits, "?" only after "/", and "-" only once at least
        // one character follows the prefix, so "/?" and "--ignore-missing" are found whole and
        // "/-x" gives nothing.
        while (end < text.size() && (IsAsciiAlnum(text[end]) || (text[end] == '?' && prefix == 1) ||
                                     (text[end] == '-' && end > i + prefix)))
            ++end;
        if (end > i + prefix)
            found.insert(std::string(text.substr(i, end - i)));
        i = end;
    }
    return found;
}

// Whether the words parse with word taken as a switch, not as a name.
bool TakesSwitch(const Words& words, const std::string& word) {
    // Words that raise a usage error take nothing; otherwise the word was taken as a switch when
    // it is not among the parsed names.
    if (!UsageErrorOf(words).empty())
        return false;
    const Words names = ParseCommand(words).names;
    return std::find(names.begin(), names.end(), word) == names.end();
}

std::string UsageText() {
    // Joining with newlines keeps a switch at the start of one line from being glued to the last
    // word of the line before, which would hide it from SwitchesIn.
    std::string text;
    for (std::string_view line : UsageLines())
        text.append(line).append("\n");
    return text;
}

}  // namespace

// What /? names is what the parser takes, and the parser takes each of them in its place.
TEST(Usage, NamesEverySwitchTheParserTakesAndNoOther) {
    const std::set<std::string> accepted(AcceptedSwitches().begin(), AcceptedSwitches().end());
    // Equality, both ways: the usage names no switch the parser lacks and omits none it takes.
    EXPECT_EQ(SwitchesIn(UsageText()), accepted);
    for (const std::string& word : AcceptedSwitches()) {
        // Each switch is tried alone, as a command with a name or a moment, as an option after
        // /md5, /check or /stamp, and as one taking a value such as a CRC32 digest, a /times
        // letter or an offset; at least one place must accept it.
        const std::vector<Words> uses = {
            {word},
            {word, "a"},
            {word, "2024/01/01", "a"},
            {"/md5", word, "a"},
            {"/crc32", word, "cbf43926", "a"},  // a switch with a value
            {"/check", word, "a"},
            {"/stamp", "2024/01/01", word, "W", "a"},
            {"/stamp", word, "+1:00", "a"},
        };
        EXPECT_TRUE(std::any_of(uses.begin(), uses.end(), [&word](const Words& words) {
            return TakesSwitch(words, word);
        })) << word;
    }
}

// The help that ships beside the programs describes the same switches. Natively: under Wine the
// sources' path is no Windows name.
#ifndef _WIN32
TEST(Usage, TheShippedHelpNamesEverySwitch) {
    // Only that each accepted switch is named is checked here, so the help may mention more words
    // shaped like switches than the parser takes.
    std::ifstream file(std::string(VARROW_SOURCE_DIR) + "/docs/使い方.txt", std::ios::binary);
    ASSERT_TRUE(file) << "docs/使い方.txt";
    const std::string help((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::set<std::string> named = SwitchesIn(help);
    for (const std::string& word : AcceptedSwitches())
        EXPECT_TRUE(named.contains(word)) << word;
}
#endif
