#pragma once
// Verifying a checklist: what each file gave, the two lines the window shows for it, md5sum -c's
// line for scripts, and the tally with its summary. The digests themselves are computed by
// whoever drives the verification (the window, the command line, a multi-threaded engine), so
// that all of them report alike.
#include <cstddef>
#include <functional>
#include <string>

#include "checksum/checksum_reader.h"
#include "framework/progress.h"

// What digesting one listed file gave.
struct TFileDigest {
    bool read = false;      // false: the file could not be opened or read to its end
    std::string hex;        // when read: the computed digest, lower case
    std::string errorText;  // when not: the system's text for why
};

enum class TCheckOutcome { Match, Mismatch, Unopenable };

struct TCheckResult {
    TCheckOutcome outcome = TCheckOutcome::Unopenable;
    std::string computedHex;  // Match and Mismatch
    std::string errorText;    // Unopenable
};

// Compares what digesting item's file gave with the digest the checksum file expects.
TCheckResult CheckOf(const TChecklistItem& item, const TFileDigest& digest);

// The first of an item's two lines: its full name, as it stands unless it holds a control
// character (a line break in it would make lines of its own, and could pass for a result
// line); then, as GNU's tools print such a name, it starts with a backslash, and "\\", "\n",
// "\r" and "\xHH" stand for a backslash and the control characters.
std::string CheckNameLine(const TChecklistItem& item);

// The second line: "<hex>  一致", "<hex>  不一致" or "開けません: <system text>".
std::string CheckResultLine(const TCheckResult& result);

// The line beneath a file's name that tells why it could not be opened or read, also in the
// digest list: "開けません: <system text>".
std::string UnopenableLine(const std::string& systemText);

// md5sum -c's line, which scripts read: "<name>: OK", "<name>: FAILED" or
// "<name>: FAILED open or read", the name as CheckNameLine gives it.
std::string ScriptCheckLine(const TChecklistItem& item, const TCheckResult& result);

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

// Verifies the items one after another, in file order, reporting each as it is done; a file
// that cannot be read does not stop the others. Each item advances progress by 0 when it is
// reported, which gives its watcher a turn. The tally counts the checklist's unreadable lines
// too.
TCheckTally VerifyChecklist(const TChecklist& checklist, const ListedFileDigester& digest,
                            const CheckReporter& report, TProgress& progress = NoProgress());
