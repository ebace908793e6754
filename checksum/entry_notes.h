#pragma once
// What the digest list says of its entries besides their digests, each in a line of its own
// beneath the entry: that it equals a value the user holds against the list (copied, pasted or
// typed), or the content of an entry above it. These are words in the list, so that screen
// readers read them and a copy takes them along; they are no entries, so that no checksum file
// or checksum copy ever holds them. The list writes them anew whenever the value or the
// entries change.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "checksum/checksum_entry.h"
#include "checksum/pasted_digest.h"

// Where a value held against the list came from, as its notes name it.
enum class TValueSource { Clipboard, Pasted, Typed };

struct TComparedValue {
    TPastedDigest digest;
    TValueSource source = TValueSource::Clipboard;
};

// A list's lines and where its entries and notes stand among them.
struct TNotedLines {
    std::vector<std::string> lines;
    // Each entry's digest line, ascending; its name is the line before.
    std::vector<std::size_t> entryLines;
    // The notes among the lines, ascending.
    std::vector<std::size_t> noteLines;
};

// Digests of other algorithms than an entry's own, computed for its file to answer a value of
// that algorithm; one list per entry, or none at all.
using TOtherDigests = std::vector<std::vector<TChecksumEntry>>;

// The first entry of each entry's file. A file listed with every algorithm has one entry per
// algorithm, of the same name, on consecutive lines beneath its one name line (only notes between
// them); any other entry is a file of its own, its name on the line before it.
std::vector<std::size_t> FirstEntriesOfFiles(const std::vector<std::size_t>& entryLines,
                                             const std::vector<std::size_t>& noteLines,
                                             const std::vector<TChecksumEntry>& entries);

// list with its notes written anew for entries (one per entryLines) and value: beneath each
// entry whose digest equals value, "クリップボードの値と一致 (SHA-256)", or where one of its
// others does, "クリップボードの値と一致 (SHA-256: hex)"; beneath each file (its last entry) one
// of whose entries has the algorithm and digest of an earlier file's entry, "N 行目と同じ内容", N
// the line of the first such file's name;
// and at the end, where value equals no entry, "クリップボードの値 (SHA-256) と一致するファイルは
// ありません". Every other line stays as it was.
TNotedLines Renoted(const TNotedLines& list, const std::vector<TChecksumEntry>& entries,
                    const std::optional<TComparedValue>& value, const TOtherDigests& others = {});

// The line that ends a drop of exactly two files whose contents differ.
extern const char* const kTwoFilesDifferLine;
