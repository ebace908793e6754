#include "checksum/verification.h"

namespace {

bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

}  // namespace

TCheckResult CheckOf(const TChecklistItem& item, const TFileDigest& digest) {
    if (!digest.read)
        return {TCheckOutcome::Unopenable, {}, digest.errorText};
    const TCheckOutcome outcome =
        digest.hex == item.expectedHex ? TCheckOutcome::Match : TCheckOutcome::Mismatch;
    return {outcome, digest.hex, {}};
}

std::string CheckNameLine(const TChecklistItem& item) {
    const std::string& name = item.fullName;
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

std::string CheckResultLine(const TCheckResult& result) {
    switch (result.outcome) {
        case TCheckOutcome::Match:
            return result.computedHex + "  一致";
        case TCheckOutcome::Mismatch:
            return result.computedHex + "  不一致";
        case TCheckOutcome::Unopenable:
            break;
    }
    return UnopenableLine(result.errorText);
}

std::string UnopenableLine(const std::string& systemText) {
    return "開けません: " + systemText;
}

std::string ScriptCheckLine(const TChecklistItem& item, const TCheckResult& result) {
    switch (result.outcome) {
        case TCheckOutcome::Match:
            return CheckNameLine(item) + ": OK";
        case TCheckOutcome::Mismatch:
            return CheckNameLine(item) + ": FAILED";
        case TCheckOutcome::Unopenable:
            break;
    }
    return CheckNameLine(item) + ": FAILED open or read";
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

TCheckTally VerifyChecklist(const TChecklist& checklist, const ListedFileDigester& digest,
                            const CheckReporter& report, TProgress& progress) {
    TCheckTally tally;
    tally.unreadableLines = checklist.unreadableLines;
    for (const TChecklistItem& item : checklist.items) {
        const TCheckResult result = CheckOf(item, digest(item.fullName, item.algorithm));
        tally.Add(result);
        report(item, result);
        progress.Advance(0);
    }
    return tally;
}
