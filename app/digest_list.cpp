#include "app/digest_list.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "checksum/listed_files.h"
#include "checksum/verification.h"
#include "digest/file_digest_run.h"
#include "digest/file_digests.h"
#include "digest/folder_files.h"
#include "base/exceptions.h"
#include "files/system_error.h"
#include "framework/settings.h"

namespace {

constexpr wchar_t kAlgorithmSetting[] = L"DigestAlgorithm";

// Stored beside the algorithms' tags for every algorithm at once.
constexpr char kEveryAlgorithmSetting[] = "ALL";

std::string StoredValueOf(TDigestChoice choice) {
    return choice.every ? kEveryAlgorithmSetting : std::string(AlgorithmTag(choice.algorithm));
}

// The choice whose value is stored; MD5 for a missing value or one the program never writes.
TDigestChoice StoredChoice() {
    const std::optional<std::string> stored = ReadSettingString(kAlgorithmSetting);
    if (stored && *stored == kEveryAlgorithmSetting)
        return TDigestChoice::Every();
    for (const TDigestAlgorithm algorithm : kDigestAlgorithms) {
        if (stored && *stored == AlgorithmTag(algorithm))
            return algorithm;
    }
    return TDigestAlgorithm::Md5;
}

// The entries a listing gives each file: one, or, with every algorithm, one per algorithm.
std::size_t EntriesPerFile(TDigestChoice choice) {
    return choice.every ? kDigestAlgorithms.size() : 1;
}

// The line that ends a listing or verification that Esc stopped, so that a list saved or copied
// then is never taken for a whole one. It is no entry, and no checksum line.
std::string StoppedLine(std::size_t total, std::size_t done) {
    return "中止しました (" + std::to_string(total) + " 個のうち " + std::to_string(done) + " 個)";
}

// The lines a listing appends, passed on to the text box; each name line and the digest line
// after it make an entry, or, with every algorithm, each of the labelled lines after it (in
// kDigestAlgorithms' order). A name line taken back (a file stopped in the middle) makes none.
class TEntryLines final : public TStrings {
  public:
    TEntryLines(TStrings& lines, std::vector<TChecksumEntry>& entries,
                std::vector<std::size_t>& entryLines, TDigestChoice choice)
        : lines_(lines), entries_(entries), entryLines_(entryLines), choice_(choice) {}

    int Count() const override { return lines_.Count(); }
    const std::string& operator[](int index) const override { return lines_[index]; }
    void Add(std::string line) override {
        if (name_) {
            TChecksumEntry entry{*name_, choice_.algorithm, line};
            if (choice_.every) {
                entry.algorithm = kDigestAlgorithms[digestsGiven_];
                entry.hex = line.substr(LabelledDigestLine(entry.algorithm, "").size());
            }
            entries_.push_back(std::move(entry));
            entryLines_.push_back(static_cast<std::size_t>(lines_.Count()));
            if (++digestsGiven_ == EntriesPerFile(choice_)) {
                name_.reset();
                digestsGiven_ = 0;
            }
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
    std::vector<std::size_t>& entryLines_;
    TDigestChoice choice_;
    std::optional<std::string> name_;  // a name line whose digest lines are still to come
    std::size_t digestsGiven_ = 0;     // of name_
};

// The lines of a listing that goes on past failures: a name and its digest make an entry; a
// failed name shows why beneath it and makes none.
class TGoingOnLines final : public TListingLines {
  public:
    TGoingOnLines(TStrings& lines, std::vector<TChecksumEntry>& entries,
                  std::vector<std::size_t>& entryLines, TDigestChoice choice)
        : lines_(lines), entries_(entries), entryLines_(entryLines), choice_(choice) {}

    void Name(const std::string& name) override {
        name_ = name;
        lines_.Add(name);
    }
    void Digest(TDigestAlgorithm algorithm, const std::string& hex) override {
        entries_.push_back({name_, algorithm, hex});
        entryLines_.push_back(static_cast<std::size_t>(lines_.Count()));
        lines_.Add(choice_.every ? LabelledDigestLine(algorithm, hex) : hex);
        if (!choice_.every || algorithm == kDigestAlgorithms.back())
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
    std::vector<std::size_t>& entryLines_;
    TDigestChoice choice_;
    std::string name_;
    std::size_t done_ = 0;
};

// Turns lines, which show was, into noted, which differs from it only in its notes, a line at a
// time, when that takes few changes; false, having changed nothing, when it would take many.
bool PutNotesInPlace(TMemoLines& lines, const TNotedLines& was, const TNotedLines& noted) {
    constexpr std::size_t kMostChanges = 32;
    const auto isNote = [](const std::vector<std::size_t>& notes, std::size_t line) {
        return std::binary_search(notes.begin(), notes.end(), line);
    };
    // Walks both lists side by side: every line but a note is in both, in the same order.
    // step(i, j) says how line i of was and line j of noted compare.
    enum class TStep { Same, Remove, Add };
    const auto step = [&](std::size_t i, std::size_t j) {
        const bool oldNote = i < was.lines.size() && isNote(was.noteLines, i);
        const bool newNote = j < noted.lines.size() && isNote(noted.noteLines, j);
        if (oldNote && newNote && was.lines[i] == noted.lines[j])
            return TStep::Same;
        if (oldNote)
            return TStep::Remove;
        if (newNote)
            return TStep::Add;
        return TStep::Same;
    };
    // Each change at its place j in noted, in walking order, which is the order to make them in:
    // the window then holds noted's lines before j and was's from i on.
    std::vector<std::pair<TStep, std::size_t>> changes;
    for (std::size_t i = 0, j = 0; i < was.lines.size() || j < noted.lines.size();) {
        const TStep s = step(i, j);
        if (s == TStep::Same &&
            (i >= was.lines.size() || j >= noted.lines.size() || was.lines[i] != noted.lines[j]))
            return false;  // more than notes changed
        if (s != TStep::Same) {
            if (changes.size() == kMostChanges)
                return false;
            changes.emplace_back(s, j);
        }
        i += s != TStep::Add;
        j += s != TStep::Remove;
    }
    for (const auto& [s, j] : changes) {
        if (s == TStep::Remove)
            lines.Delete(static_cast<int>(j));
        else
            lines.Insert(static_cast<int>(j), noted.lines[j]);
    }
    return true;
}

}  // namespace

TDigestList::TDigestList(TMemo& memo, TLabel& heading)
    : memo_(memo), heading_(heading), choice_(StoredChoice()) {
    ShowAlgorithm();
}

void TDigestList::SetChoice(TDigestChoice choice) {
    choice_ = choice;
    WriteSettingString(kAlgorithmSetting, StoredValueOf(choice));
    ShowAlgorithm();
}

void TDigestList::ShowAlgorithm() {
    const std::string name =
        choice_.every ? "すべての" : std::string(AlgorithmDisplayName(choice_.algorithm));
    heading_.SetCaption("ドロップしたファイルの" + name + "ダイジェストを生成:");
}

TDigestList::Cleared TDigestList::Clear() {
    others_.resize(entries_.size());
    Cleared cleared{{memo_.Lines().Clear(), std::move(entryLines_), std::move(noteLines_)},
                    std::move(entries_),
                    std::move(others_)};
    entries_.clear();
    entryLines_.clear();
    noteLines_.clear();
    others_.clear();
    value_.reset();
    return cleared;
}

void TDigestList::PutBack(Cleared cleared) {
    const std::size_t count = cleared.lines.lines.size();
    for (std::size_t& line : entryLines_)
        line += count;
    for (std::size_t& line : noteLines_)
        line += count;
    others_.resize(entries_.size());
    others_.insert(others_.begin(), std::make_move_iterator(cleared.others.begin()),
                   std::make_move_iterator(cleared.others.end()));
    entries_.insert(entries_.begin(), std::make_move_iterator(cleared.entries.begin()),
                    std::make_move_iterator(cleared.entries.end()));
    entryLines_.insert(entryLines_.begin(), cleared.lines.entryLines.begin(),
                       cleared.lines.entryLines.end());
    noteLines_.insert(noteLines_.begin(), cleared.lines.noteLines.begin(),
                      cleared.lines.noteLines.end());
    memo_.Lines().Prepend(std::move(cleared.lines.lines));
    // A repeat's line number counted the lines before it, which are now more.
    Renote();
}

std::function<void()> TDigestList::ClearKeepingContents() {
    auto cleared = std::make_shared<Cleared>(Clear());
    return [this, cleared] { PutBack(std::move(*cleared)); };
}

void TDigestList::ListFiles(const TStrings& files, TBusyDrop& busy, const DropChoices& choices) {
    TMemoLines& lines = memo_.Lines();
    struct Ending {
        TDigestList& list;
        ~Ending() { list.RunEnded(); }
    } ending{*this};
    const std::size_t entriesBefore = entries_.size();
    // A value of another algorithm on the clipboard is answered by computing it too.
    const std::optional<TPastedDigest> held = ClipboardValue ? ClipboardValue() : std::nullopt;
    const auto computeHeld = [&] {
        if (held && !choice_.every && held->algorithm != choice_.algorithm)
            ComputeOthers(held->algorithm, entriesBefore, busy);
    };
    // The lines reach the text box at each turn and when the work ends, an error included.
    TMemoUpdate batch(lines);
    busy.OnTurn = [&lines] { lines.FlushInTurn(); };
    const std::vector<TListedName> named =
        FilesToDigest(files, choices.digestFolderContents, choices.goOnPastFailures, busy);
    if (choices.goOnPastFailures) {
        TGoingOnLines goingOn(lines, entries_, entryLines_, choice_);
        try {
            ListFileDigestsGoingOn(named, goingOn, busy, choice_);
        } catch (const EAbort&) {
            lines.Add(StoppedLine(named.size(), goingOn.Done()));
            throw;
        }
        SayWhetherTwoDiffer(named.size(), entriesBefore);
        computeHeld();
        return;
    }
    // A folder that could not be walked ends the names, after those before it are listed.
    TStringList names;
    std::vector<std::int64_t> sizes;
    for (const TListedName& name : named) {
        if (!name.failed) {
            names.Add(name.name);
            sizes.push_back(name.size);
        }
    }
    TEntryLines entryLines(lines, entries_, entryLines_, choice_);
    try {
        ListFileDigests(names, entryLines, busy, choice_, sizes);
    } catch (const EAbort&) {
        lines.Add(
            StoppedLine(named.size(), (entries_.size() - entriesBefore) / EntriesPerFile(choice_)));
        throw;
    }
    if (!named.empty() && named.back().failed)
        std::rethrow_exception(named.back().failed->error);
    SayWhetherTwoDiffer(named.size(), entriesBefore);
    computeHeld();
}

void TDigestList::ComputeOthers(TDigestAlgorithm algorithm, std::size_t from, TProgress& progress) {
    others_.resize(entries_.size());
    // A file listed with every algorithm has this one among its entries already.
    const std::vector<std::size_t> firstOfFile =
        FirstEntriesOfFiles(entryLines_, noteLines_, entries_);
    std::vector<TDigestItem> items;
    std::vector<std::size_t> owners;  // the entry of each item
    for (std::size_t i = from; i < entries_.size(); ++i) {
        const auto has = [algorithm](const TChecksumEntry& e) { return e.algorithm == algorithm; };
        if (firstOfFile[i] != i || (i + 1 < entries_.size() && firstOfFile[i + 1] == i) ||
            has(entries_[i]) || std::any_of(others_[i].begin(), others_[i].end(), has))
            continue;
        items.push_back({entries_[i].name, algorithm});
        owners.push_back(i);
    }
    if (items.empty())
        return;
    // A file gone or changed since it was listed simply matches nothing.
    RunFileDigests(
        std::move(items), TDigestFailures::ReportEach, progress, [&](TDigestEvent& event) {
            if (event.kind != TDigestEvent::TKind::Finished ||
                event.outcome.kind != TDigestOutcome::TKind::Digest)
                return;
            const std::size_t owner = owners[static_cast<std::size_t>(event.index)];
            others_[owner].push_back({entries_[owner].name, algorithm, event.outcome.hex});
        });
}

void TDigestList::SayWhetherTwoDiffer(std::size_t named, std::size_t entriesBefore) {
    // Two files alike get a note that says so; two that are not would otherwise say nothing.
    // Each file's first entry is of the same algorithm as the other's.
    const std::size_t each = EntriesPerFile(choice_);
    if (named == 2 && entries_.size() == entriesBefore + 2 * each &&
        entries_[entriesBefore].hex != entries_[entriesBefore + each].hex)
        memo_.Lines().Add(kTwoFilesDifferLine);
}

void TDigestList::CompareWith(const TComparedValue& value, TProgress& progress) {
    value_ = value;
    try {
        ComputeOthers(value.digest.algorithm, 0, progress);
    } catch (const EAbort&) {
        // Stopped: the entries computed so far answer.
    }
    Renote();
}

void TDigestList::RunEnded() noexcept {
    try {
        if (ClipboardValue) {
            if (std::optional<TPastedDigest> digest = ClipboardValue())
                value_ = TComparedValue{std::move(*digest), TValueSource::Clipboard};
        }
        Renote();
    } catch (...) {
        // The notes are a courtesy: a list without them is still whole and right.
    }
}

void TDigestList::Renote() {
    TMemoLines& lines = memo_.Lines();
    TNotedLines list{{}, std::move(entryLines_), std::move(noteLines_)};
    list.lines.reserve(static_cast<std::size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i)
        list.lines.push_back(lines[i]);
    TNotedLines noted = Renoted(list, entries_, value_, others_);
    // A few notes come and go in their places: laying the whole list out again costs far more
    // once it is long (over a second for 20,000 files under Wine) than a few lines put in.
    if (noted.lines != list.lines && !PutNotesInPlace(lines, list, noted))
        lines.Replace(std::move(noted.lines));
    entryLines_ = std::move(noted.entryLines);
    noteLines_ = std::move(noted.noteLines);
}

void TDigestList::Verify(const std::string& checksumFileName, const TChecklist& checklist,
                         TBusyDrop& busy) {
    TMemoLines& lines = memo_.Lines();
    struct Ending {
        TDigestList& list;
        ~Ending() { list.RunEnded(); }
    } ending{*this};
    TMemoUpdate batch(lines);
    busy.OnTurn = [&lines] { lines.FlushInTurn(); };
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
