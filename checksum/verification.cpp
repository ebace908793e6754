/*
 * Turns what digesting each listed file gave into a check result, the window's and the scripts'
 * lines for it, and a running tally. A driver calls CheckOf for each file it opened and passes the
 * result to TChecklistReport::Report in ascending item order. Before each such item, the report
 * sends the refused items it skipped and the unreadable lines numbered earlier, so the reporters
 * see everything in checksum-file order. Finish sends whatever follows the last reported item.
 * VerifyChecklist is the single-thread driver.
 */
#include "checksum/verification.h"

namespace {

// The unsigned cast keeps bytes 0x80 and above, such as UTF-8 lead and continuation bytes, out of
// the escaped set.
bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// name as it stands, unless it holds a control character: then escaped as GNU's tools do.
std::string NameLine(const std::string& name) {
    // A first pass decides whether to escape at all, so an ordinary name comes back unchanged,
    // with no leading backslash.
    bool hasControl = false;
    for (char c : name)
        hasControl = hasControl || IsControl(c);
    if (!hasControl)
        return name;
    std::string line = "\\";
    for (char c : name) {
        if (c == '\\') {
            line += "\\\\";
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (IsControl(c)) {
            // Any other control byte becomes \xHH in upper case: 0x1B gives high nibble 1 and low
            // nibble B, so \x1B.
            static constexpr char kDigits[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            line += "\\x";
            line += kDigits[byte >> 4];
            line += kDigits[byte & 0xF];
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

TCheckResult CheckOf(const TChecklistItem& item, const TFileDigest& digest) {
    // An unread file keeps its error text and whether it is missing, and computedHex stays empty.
    if (!digest.read)
        return {TCheckOutcome::Unopenable, {}, digest.errorText, digest.missing};
    // This is an exact string comparison, so both digests must be written in the same case to
    // match.
    const TCheckOutcome outcome =
        digest.hex == item.expectedHex ? TCheckOutcome::Match : TCheckOutcome::Mismatch;
    return {outcome, digest.hex, {}};
}

TCheckResult RefusedResult(const TChecklistItem& item) {
    // missing stays false, because a refused file is never looked up.
    return {TCheckOutcome::Unopenable, {}, item.refusal};
}

std::string CheckNameLine(const TChecklistItem& item) {
    return NameLine(item.fullName);
}

std::string VerificationHeadingLine(std::string_view checksumFileName) {
    return "チェックサムファイルの検証: " + std::string(checksumFileName);
}

std::string CheckResultLine(const TChecklistItem& item, const TCheckResult& result) {
    switch (result.outcome) {
        case TCheckOutcome::Match:
            return result.computedHex + "  一致";
        case TCheckOutcome::Mismatch:
            return result.computedHex + "  不一致 (期待値 " + item.expectedHex + ")";
        case TCheckOutcome::Unopenable:
            break;
    }
    return UnopenableLine(result.errorText);
}

std::string UnopenableLine(const std::string& systemText) {
    return "開けません: " + systemText;
}

std::string UnreadableLineHeading(const TUnreadableLine& line) {
    return std::to_string(line.lineNumber) + " 行目";
}

std::string UnreadableLineResult(const TUnreadableLine& line) {
    return "読めない行: " + std::string(line.reason);
}

std::string ScriptCheckLine(const TChecklistItem& item, const TCheckResult& result) {
    const std::string name = NameLine(item.listedName);
    switch (result.outcome) {
        case TCheckOutcome::Match:
            return name + ": OK";
        case TCheckOutcome::Mismatch:
            return name + ": FAILED";
        case TCheckOutcome::Unopenable:
            break;
    }
    return name + ": FAILED open or read";
}

std::string ScriptUnopenedLine(const TChecklistItem& item, const TCheckResult& result) {
    return NameLine(item.listedName) + ": " + result.errorText;
}

std::string ScriptUnreadableLine(std::string_view checksumFile, const TUnreadableLine& line) {
    return NameLine(std::string(checksumFile)) + ": " + UnreadableLineHeading(line) + ": " +
           std::string(line.reason);
}

void TCheckTally::Add(const TCheckResult& result) {
    switch (result.outcome) {
        case TCheckOutcome::Match:
            ++matched;
            break;
        case TCheckOutcome::Mismatch:
            ++mismatched;
            break;
        case TCheckOutcome::Unopenable:
            ++unopenable;
            break;
    }
}

std::string CheckSummaryLine(const TCheckTally& tally) {
    return "検証結果: 一致 " + std::to_string(tally.matched) + " / 不一致 " +
           std::to_string(tally.mismatched) + " / 開けません " + std::to_string(tally.unopenable) +
           " / 読めない行 " + std::to_string(tally.unreadableLines);
}

TChecklistReport::TChecklistReport(const TChecklist& checklist, CheckReporter report,
                                   UnreadableLineReporter unreadable)
    : checklist_(checklist), report_(std::move(report)), unreadable_(std::move(unreadable)) {
    // Every unreadable line is counted up front, and Finish still reports any that have not gone
    // out.
    tally_.unreadableLines = checklist.unreadable.size();
}

void TChecklistReport::Report(std::size_t index, const TCheckResult& result) {
    ReportBefore(index);
    tally_.Add(result);
    report_(checklist_.items[index], result);
    nextItem_ = index + 1;
}

void TChecklistReport::Finish() {
    ReportBefore(checklist_.items.size());
    // The largest size_t as a line number lets every remaining unreadable line through, including
    // those after the last item.
    ReportUnreadableBefore(static_cast<std::size_t>(-1));
}

void TChecklistReport::ReportBefore(std::size_t index) {
    for (; nextItem_ < index; ++nextItem_) {
        // Only the results known beforehand are passed over by the caller.
        const TChecklistItem& item = checklist_.items[nextItem_];
        ReportUnreadableBefore(item.lineNumber);
        const TCheckResult result = RefusedResult(item);
        tally_.Add(result);
        report_(item, result);
    }
    if (index < checklist_.items.size())
        ReportUnreadableBefore(checklist_.items[index].lineNumber);
}

void TChecklistReport::ReportUnreadableBefore(std::size_t lineNumber) {
    // The loop stops at the first line not earlier than lineNumber, so the unreadable lines must
    // be ascending by line number.
    for (; nextUnreadable_ < checklist_.unreadable.size() &&
           checklist_.unreadable[nextUnreadable_].lineNumber < lineNumber;
         ++nextUnreadable_)
        unreadable_(checklist_.unreadable[nextUnreadable_]);
}

TCheckTally VerifyChecklist(const TChecklist& checklist, const ListedFileDigester& digest,
                            const CheckReporter& report,
                            const UnreadableLineReporter& reportUnreadable, TProgress& progress) {
    TChecklistReport reporter(checklist, report, reportUnreadable);
    for (std::size_t i = 0; i < checklist.items.size(); ++i) {
        const TChecklistItem& item = checklist.items[i];
        // A refused item is skipped here, and TChecklistReport gives it its RefusedResult when a
        // later item or Finish comes.
        if (!item.refusal.empty())
            continue;
        reporter.Report(i, CheckOf(item, digest(item.fullName, item.algorithm)));
        progress.Advance(0);
    }
    reporter.Finish();
    return reporter.Tally();
}
