#include "app/digest_list.h"

#include <optional>

#include "checksum/listed_files.h"
#include "digest/file_digests.h"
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

void TDigestList::Clear() {
    memo_.Lines().Clear();
    entries_.clear();
}

void TDigestList::ListFiles(const TStrings& files, TBusyDrop& busy) {
    TMemoLines& lines = memo_.Lines();
    // The lines reach the text box at each turn and when the work ends, an error included.
    TMemoUpdate batch(lines);
    busy.OnTurn = [&lines] { lines.Flush(); };
    TEntryLines entryLines(lines, entries_, algorithm_);
    ListFileDigests(files, entryLines, busy, algorithm_);
}

void TDigestList::Verify(const TChecklist& checklist, TBusyDrop& busy) {
    TMemoLines& lines = memo_.Lines();
    TMemoUpdate batch(lines);
    busy.OnTurn = [&lines] { lines.Flush(); };
    const TCheckTally tally = VerifyListedFiles(
        checklist,
        [&lines](const TChecklistItem& item, const TCheckResult& result) {
            lines.Add(CheckNameLine(item));
            lines.Add(CheckResultLine(result));
        },
        busy);
    lines.Add(CheckSummaryLine(tally));
}
