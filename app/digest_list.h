#pragma once
// What the digest panel lists. Its entries (name, algorithm, digest) are what copying and saving
// give as a checksum file; the lines of a verification share the text box but are no entries.
// The digest that drops compute is remembered for the user and named in the panel's heading.
#include <functional>
#include <optional>
#include <vector>

#include "app/drop_choices.h"
#include "checksum/checksum_entry.h"
#include "checksum/checksum_reader.h"
#include "checksum/entry_notes.h"
#include "framework/busy_drop.h"
#include "framework/controls.h"
#include "framework/memo.h"
#include "framework/string_list.h"
#include "undo/list_clear_undo.h"

class TDigestList final : public TClearableList {
  public:
    // Takes the stored choice of digest.
    TDigestList(TMemo& memo, TLabel& heading);

    TDigestChoice Choice() const { return choice_; }
    // Later drops compute this digest, or every one; the choice is stored for the user.
    void SetChoice(TDigestChoice choice);

    const std::vector<TChecksumEntry>& Entries() const { return entries_; }
    // Nothing listed at all, neither entries nor verification lines.
    bool Empty() const override { return memo_.Lines().Count() == 0; }

    // What a clear took away: every line, and the entries and notes among them.
    struct Cleared {
        TNotedLines lines;
        std::vector<TChecksumEntry> entries;
        TOtherDigests others;
    };
    Cleared Clear();
    // Puts what a clear took away back, whole, before whatever was listed since.
    void PutBack(Cleared cleared);
    std::function<void()> ClearKeepingContents() override;

    // Lists each file's name and digest, as entries (with every algorithm, each file read once:
    // its name, then one labelled line and entry per algorithm); with choices.digestFolderContents,
    // a folder stands for the files inside it. Stops at the first file that cannot be read, and on
    // Esc with whole entries only. With choices.goOnPastFailures every file is tried: a failed one
    // shows its name and why beneath it (no entry), and one error at the end names the first
    // failure and counts them all.
    void ListFiles(const TStrings& files, TBusyDrop& busy, const DropChoices& choices = {});
    // Lists the checksum file's name (its full name, checksumFileName), then each checked file's
    // name and result, and each unreadable line's number and why, in the checksum file's order,
    // then the tally. Stops on Esc with whole items only; a file that
    // cannot be read does not stop it.
    void Verify(const std::string& checksumFileName, const TChecklist& checklist,
                TBusyDrop& busy);

    // Holds value against every entry, now and after each later drop or verification, until
    // another value comes (ReadPastedDigest's none leaves the value as it was); the list's notes
    // say which entries equal it (Renoted). A value of another algorithm than an entry's has
    // that algorithm computed for the entry's file first, with progress; Esc leaves the rest
    // without.
    void CompareWith(const TComparedValue& value, TProgress& progress);
    // Asked for a value at the end of every drop and verification: the clipboard's, where the
    // user lets it be read.
    std::function<std::optional<TPastedDigest>()> ClipboardValue;

  private:
    void ShowAlgorithm();
    // After a drop or a verification, however it ended: the clipboard's value and the notes.
    void RunEnded() noexcept;
    // The notes written anew for the entries and the value.
    void Renote();
    // Digests of algorithm for the files of entries [from, end) that have none, kept in others_.
    void ComputeOthers(TDigestAlgorithm algorithm, std::size_t from, TProgress& progress);
    // Ends a drop of two files whose contents differ with a line that says so.
    void SayWhetherTwoDiffer(std::size_t named, std::size_t entriesBefore);

    TMemo& memo_;
    TLabel& heading_;
    TDigestChoice choice_;
    std::vector<TChecksumEntry> entries_;
    std::vector<std::size_t> entryLines_;  // each entry's digest line, ascending
    std::vector<std::size_t> noteLines_;   // the notes' lines, ascending
    std::optional<TComparedValue> value_;
    TOtherDigests others_;  // one list per entry, or fewer: the entries after have none
};
