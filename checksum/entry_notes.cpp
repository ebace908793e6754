#include "checksum/entry_notes.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

std::string ValueName(const TComparedValue& value) {
    switch (value.source) {
        case TValueSource::Clipboard:
            return "クリップボードの値";
        case TValueSource::Pasted:
            return "貼り付けた値";
        case TValueSource::Typed:
            break;
    }
    return "入力した値";
}

std::string AlgorithmOf(const TComparedValue& value) {
    // Appended, not added up from a literal: GCC 12 warns falsely of an overlap in "(" + string.
    std::string text(1, '(');
    text.append(AlgorithmDisplayName(value.digest.algorithm));
    text += ')';
    return text;
}

bool Equal(const TChecksumEntry& entry, const TPastedDigest& digest) {
    return entry.algorithm == digest.algorithm && entry.hex == digest.hex;
}

}  // namespace

std::vector<std::size_t> FirstEntriesOfFiles(const std::vector<std::size_t>& entryLines,
                                             const std::vector<std::size_t>& noteLines,
                                             const std::vector<TChecksumEntry>& entries) {
    std::vector<std::size_t> first(entryLines.size());
    for (std::size_t i = 0; i < entryLines.size(); ++i) {
        first[i] = i;
        if (i == 0 || entries.at(i).name != entries.at(i - 1).name)
            continue;
        // Lines between the two that are all notes: no name line parts them.
        const auto from = std::upper_bound(noteLines.begin(), noteLines.end(), entryLines[i - 1]);
        const auto to = std::lower_bound(noteLines.begin(), noteLines.end(), entryLines[i]);
        if (static_cast<std::size_t>(to - from) == entryLines[i] - entryLines[i - 1] - 1)
            first[i] = first[i - 1];
    }
    return first;
}

const char* const kTwoFilesDifferLine = "2 つのファイルの内容は異なります";

TNotedLines Renoted(const TNotedLines& list, const std::vector<TChecksumEntry>& entries,
                    const std::optional<TComparedValue>& value, const TOtherDigests& others) {
    TNotedLines out;
    out.lines.reserve(list.lines.size());
    const auto note = [&out](std::string text) {
        out.noteLines.push_back(out.lines.size());
        out.lines.push_back(std::move(text));
    };
    // The line number of the first file's name with each digest.
    std::map<std::pair<TDigestAlgorithm, std::string>, std::size_t> firstSeen;
    const std::vector<std::size_t> firstOfFile =
        FirstEntriesOfFiles(list.entryLines, list.noteLines, entries);
    std::size_t nameLineNumber = 0;  // of the file in hand
    // The name line of its earliest earlier file of equal content; 0 for none, lines counting
    // from 1. (No optional: GCC 12 at -O3 takes its value for uninitialized.)
    std::size_t sameContent = 0;
    bool matched = false;
    std::size_t nextNote = 0, nextEntry = 0;
    for (std::size_t i = 0; i < list.lines.size(); ++i) {
        if (nextNote < list.noteLines.size() && list.noteLines[nextNote] == i) {
            ++nextNote;
            continue;
        }
        out.lines.push_back(list.lines[i]);
        if (nextEntry >= list.entryLines.size() || list.entryLines[nextEntry] != i)
            continue;
        const std::size_t index = nextEntry++;
        const TChecksumEntry& entry = entries.at(index);
        if (firstOfFile[index] == index) {
            // The first digest line's index is its name's line number, counted from 1.
            nameLineNumber = out.lines.size() - 1;
            sameContent = 0;
        }
        out.entryLines.push_back(out.lines.size() - 1);
        if (value && Equal(entry, value->digest)) {
            note(ValueName(*value) + "と一致 " + AlgorithmOf(*value));
            matched = true;
        } else if (value && index < others.size()) {
            for (const TChecksumEntry& other : others[index]) {
                if (!Equal(other, value->digest))
                    continue;
                // The list shows no digest of this algorithm anywhere else.
                std::string text = ValueName(*value) + "と一致 (";
                text.append(AlgorithmDisplayName(other.algorithm)).append(": ");
                note(text.append(other.hex).append(")"));
                matched = true;
                break;
            }
        }
        // Like with like: the same algorithm's digest of an earlier file.
        const auto [first, isFirst] =
            firstSeen.try_emplace({entry.algorithm, entry.hex}, nameLineNumber);
        if (!isFirst)
            sameContent = sameContent == 0 ? first->second : std::min(sameContent, first->second);
        const bool lastOfFile =
            index + 1 >= firstOfFile.size() || firstOfFile[index + 1] != firstOfFile[index];
        if (lastOfFile && sameContent != 0)
            note(std::to_string(sameContent) + " 行目と同じ内容");
    }
    if (value && !matched)
        note(ValueName(*value) + " " + AlgorithmOf(*value) + " と一致するファイルはありません");
    return out;
}
