#include "app/digest_list.h"

#include <iterator>
#include <memory>
#include <optional>

#include "checksum/listed_files.h"
#include "checksum/verification.h"
#include "digest/file_digests.h"
#include "digest/folder_files.h"
#include "base/exceptions.h"
#include "files/system_error.h"
#include "framework/settings.h"

namespace {

constexpr wchar_t kAlgorithmSetting[] = L"DigestAlgorithm";

// The algorithm whose tag is stored; MD5 for a missing value or one the program never writes.
TDigestAlgorithm StoredAlgorithm() {
    const std::optional<std::string> stored = ReadSettingString(kAlgorithmSetting);
    for (const TDigestAlgorithm algorithm : kDigestAlgorithms) {
        if (stored && *stored == AlgorithmTag(algorithm))
            return algorithm;
    }
    return TDigestAlgorithm::Md5;
}

// The line that ends a listing or verification that Esc stopped, so that a list saved or copied
// then is never taken for a whole one. It is no entry, and no checksum line.
std::string StoppedLine(std::size_t total, std::size_t done) {
    return "中止しました (" + std::to_string(total) + " 個のうち " + std::to_string(done) + " 個)";
}

// The lines a listing appends, passed on to the text box; each name line and the digest line
// after it make an entry. A name line taken back (a file stopped in the middle) makes none.
class TEntryLines final : public TStrings {
  public:
    TEntryLines(TStrings& lines, std::vector<TChecksumEntry>& entries, TDigestAlgorithm algorithm)
        : lines_(lines), entries_(entries), algorithm_(algorithm) {}

    int Count() const override { return lines_.Count(); }
    const std::string& operator[](int index) const override { return lines_[index]; }
    void Add(std::string line) override {
        if (name_) {
            entries_.push_back({*name_, algorithm_, line});
            name_.reset();
        } else {
            name_ = line;
        }
        lines_.Add(std::move(line));
    }
    void Delete(int index) override {
        lines_.Delete(index);
        if (index == lines_.Count())
            name_.reset();
    }

  private:
    TStrings& lines_;
    std::vector<TChecksumEntry>& entries_;
    TDigestAlgorithm algorithm_;
    std::optional<std::string> name_;  // a name line whose digest line is still to come
};

// The lines of a listing that goes on past failures: a name and its digest make an entry; a
// failed name shows why beneath it and makes none.
class TGoingOnLines final : public TListingLines {
  public:
    TGoingOnLines(TStrings& lines, std::vector<TChecksumEntry>& entries, TDigestAlgorithm algorithm)
        : lines_(lines), entries_(entries), algorithm_(algorithm) {}

    void Name(const std::string& name) override {
        name_ = name;
        lines_.Add(name);
    }
    void Digest(const std::string& hex) override {
        entries_.push_back({name_, algorithm_, hex});
        lines_.Add(hex);
        ++done_;
    }
    void Failure(const TDigestOutcome& outcome) override {
        lines_.Add(UnopenableLine(outcome.systemCode != 0 ? SystemErrorText(outcome.systemCode)
                                                          : outcome.message));
        ++done_;
    }
    // Names digested or failed so far.
    std::size_t Done() const { return done_; }
    void TakeBackName() override { lines_.Delete(lines_.Count() - 1); }

  private:
    TStrings& lines_;
    std::vector<TChecksumEntry>& entries_;
    TDigestAlgorithm algorithm_;
    std::string name_;
    std::size_t done_ = 0;
};

}  // namespace

TDigestList::TDigestList(TMemo& memo, TLabel& heading)
    : memo_(memo), heading_(heading), algorithm_(StoredAlgorithm()) {
    ShowAlgorithm();
}

void TDigestList::SetAlgorithm(TDigestAlgorithm algorithm) {
    algorithm_ = algorithm;
    WriteSettingString(kAlgorithmSetting, std::string(AlgorithmTag(algorithm)));
    ShowAlgorithm();
}

void TDigestList::ShowAlgorithm() {
    heading_.SetCaption("ドロップしたファイルの" + std::string(AlgorithmDisplayName(algorithm_)) +
                        "ダイジェストを生成:");
}

TDigestList::Cleared TDigestList::Clear() {
    Cleared cleared{memo_.Lines().Clear(), std::move(entries_)};
    entries_.clear();
    return cleared;
}

void TDigestList::PutBack(Cleared cleared) {
    entries_.insert(entries_.begin(), std::make_move_iterator(cleared.entries.begin()),
                    std::make_move_iterator(cleared.entries.end()));
    memo_.Lines().Prepend(std::move(cleared.lines));
}

std::function<void()> TDigestList::ClearKeepingContents() {
    auto cleared = std::make_shared<Cleared>(Clear());
    return [this, cleared] { PutBack(std::move(*cleared)); };
}

void TDigestList::ListFiles(const TStrings& files, TBusyDrop& busy, const DropChoices& choices) {
    TMemoLines& lines = memo_.Lines();
    // The lines reach the text box at each turn and when the work ends, an error included.
    TMemoUpdate batch(lines);
    busy.OnTurn = [&lines] { lines.Flush(); };
    const std::vector<TListedName> named =
        FilesToDigest(files, choices.digestFolderContents, choices.goOnPastFailures, busy);
    if (choices.goOnPastFailures) {
        TGoingOnLines goingOn(lines, entries_, algorithm_);
        try {
            ListFileDigestsGoingOn(named, goingOn, busy, algorithm_);
        } catch (const EAbort&) {
            lines.Add(StoppedLine(named.size(), goingOn.Done()));
            throw;
        }
        return;
    }
    // A folder that could not be walked ends the names, after those before it are listed.
    TStringList names;
    for (const TListedName& name : named) {
        if (!name.failed)
            names.Add(name.name);
    }
    TEntryLines entryLines(lines, entries_, algorithm_);
    const std::size_t entriesBefore = entries_.size();
    try {
        ListFileDigests(names, entryLines, busy, algorithm_);
    } catch (const EAbort&) {
        lines.Add(StoppedLine(named.size(), entries_.size() - entriesBefore));
        throw;
    }
    if (!named.empty() && named.back().failed)
        std::rethrow_exception(named.back().failed->error);
}

void TDigestList::Verify(const std::string& checksumFileName, const TChecklist& checklist,
                         TBusyDrop& busy) {
    TMemoLines& lines = memo_.Lines();
    TMemoUpdate batch(lines);
    busy.OnTurn = [&lines] { lines.Flush(); };
    lines.Add(VerificationHeadingLine(checksumFileName));
    std::size_t checked = 0;
    TCheckTally tally;
    try {
        tally = VerifyListedFiles(
            checklist,
            [&lines, &checked](const TChecklistItem& item, const TCheckResult& result) {
                lines.Add(CheckNameLine(item));
                lines.Add(CheckResultLine(item, result));
                ++checked;
            },
            [&lines](const TUnreadableLine& line) {
                lines.Add(UnreadableLineHeading(line));
                lines.Add(UnreadableLineResult(line));
            },
            busy);
    } catch (const EAbort&) {
        lines.Add(StoppedLine(checklist.items.size(), checked));
        throw;
    }
    lines.Add(CheckSummaryLine(tally));
}
