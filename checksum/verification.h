#pragma once
// Verifying a checklist: what each file gave, the two lines the window shows for it, md5sum -c's
// line for scripts, and the tally with its summary. The digests themselves are computed by
// whoever drives the verification (the window, the command line, a multi-threaded engine), so
// that all of them report alike.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "checksum/checksum_reader.h"
#include "base/progress.h"

// What digesting one listed file gave.
struct TFileDigest {
    bool read = false;      // false: the file could not be opened or read to its end
    std::string hex;        // when read: the computed digest, lower case
    std::string errorText;  // when not: the system's text for why
    bool missing = false;   // when not: because there is no such file (or folder on its way)
};

enum class TCheckOutcome { Match, Mismatch, Unopenable };

struct TCheckResult {
    TCheckOutcome outcome = TCheckOutcome::Unopenable;
    std::string computedHex;  // Match and Mismatch
    std::string errorText;    // Unopenable
    bool missing = false;     // Unopenable: there is no such file
};

// Compares what digesting item's file gave with the digest the checksum file expects.
TCheckResult CheckOf(const TChecklistItem& item, const TFileDigest& digest);

// The result of an item that is not to be opened (its refusal), known without opening it.
TCheckResult RefusedResult(const TChecklistItem& item);

// The first of an item's two lines in the window: its full name, as it stands unless it holds a
// control character (a line break in it would make lines of its own, and could pass for a
// result line); then, as GNU's tools print such a name, it starts with a backslash, and "\\",
// "\n", "\r" and "\xHH" stand for a backslash and the control characters.
std::string CheckNameLine(const TChecklistItem& item);

// The line that opens a verification in the window, naming the checksum file (its full name).
std::string VerificationHeadingLine(std::string_view checksumFileName);

// The second line: "<hex>  一致", "<computed hex>  不一致 (期待値 <expected hex>)" or
// "開けません: <system text or refusal>".
std::string CheckResultLine(const TChecklistItem& item, const TCheckResult& result);

// An unreadable line's two lines in the window, in the place of an item's: "<n> 行目" and
// "読めない行: <reason>".
std::string UnreadableLineHeading(const TUnreadableLine& line);
std::string UnreadableLineResult(const TUnreadableLine& line);
// The line beneath a file's name that tells why it could not be opened or read, also in the
// digest list: "開けません: <system text>".
std::string UnopenableLine(const std::string& systemText);

// md5sum -c's line, which scripts read: "<name>: OK", "<name>: FAILED" or
// "<name>: FAILED open or read", the name as the checksum file's line gives it, escaped as
// CheckNameLine escapes a full name.
std::string ScriptCheckLine(const TChecklistItem& item, const TCheckResult& result);

// Why an item could not be checked, for standard error before its script line, as md5sum -c
// tells it: "<name>: <system text or refusal>", the name as in ScriptCheckLine.
std::string ScriptUnopenedLine(const TChecklistItem& item, const TCheckResult& result);

// An unreadable line for standard error, as md5sum -c --warn words it:
// "<checksum file>: <n> 行目: <reason>".
std::string ScriptUnreadableLine(std::string_view checksumFile, const TUnreadableLine& line);

struct TCheckTally {
    std::size_t matched = 0;
    std::size_t mismatched = 0;
    std::size_t unopenable = 0;
    std::size_t unreadableLines = 0;

    void Add(const TCheckResult& result);
    // Every listed file matched and every line was read.
    bool AllGood() const { return mismatched == 0 && unopenable == 0 && unreadableLines == 0; }
};

// "検証結果: 一致 N / 不一致 N / 開けません N / 読めない行 N".
std::string CheckSummaryLine(const TCheckTally& tally);

// Computes the digest of a listed file. Raises EAbort to stop the verification; every other
// failure is the file's own and comes back in TFileDigest.
using ListedFileDigester =
    std::function<TFileDigest(const std::string& fullName, TDigestAlgorithm algorithm)>;
using CheckReporter = std::function<void(const TChecklistItem& item, const TCheckResult& result)>;
using UnreadableLineReporter = std::function<void(const TUnreadableLine& line)>;

// Reports a checklist in the checksum file's order while its results come in: each file's result,
// and before it the lines that could not be read and the files not to be opened, whose results
// are known beforehand. The tally counts them all.
class TChecklistReport {
  public:
    TChecklistReport(const TChecklist& checklist, CheckReporter report,
                     UnreadableLineReporter unreadable);

    // The item at index in the checklist, later than every item reported before, gave result.
    void Report(std::size_t index, const TCheckResult& result);
    // Everything after the last item reported.
    void Finish();
    const TCheckTally& Tally() const { return tally_; }

  private:
    void ReportBefore(std::size_t index);
    void ReportUnreadableBefore(std::size_t lineNumber);

    const TChecklist& checklist_;
    const CheckReporter report_;
    const UnreadableLineReporter unreadable_;
    std::size_t nextItem_ = 0, nextUnreadable_ = 0;
    TCheckTally tally_;
};

// Verifies the items one after another, in file order, reporting each as it is done, and the
// unreadable lines in their places; a file that cannot be read does not stop the others, and
// a file not to be opened is never asked for. Each item advances progress by 0 when it is
// reported, which gives its watcher a turn.
TCheckTally VerifyChecklist(const TChecklist& checklist, const ListedFileDigester& digest,
                            const CheckReporter& report,
                            const UnreadableLineReporter& reportUnreadable,
                            TProgress& progress = NoProgress());
