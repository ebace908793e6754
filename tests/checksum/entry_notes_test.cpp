#include "checksum/entry_notes.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

const std::string kA = "900150983cd24fb0d6963f7d28e17f72";  // MD5 of "abc"
const std::string kE = "d41d8cd98f00b204e9800998ecf8427e";  // MD5 of nothing

TComparedValue Value(const std::string& hex, TValueSource source = TValueSource::Clipboard) {
    return {{TDigestAlgorithm::Md5, hex}, source};
}

// A list of three files, the first and the last alike, and a verification's lines after them.
struct Listed {
    std::vector<TChecksumEntry> entries = {{"C:\\a.txt", TDigestAlgorithm::Md5, kA},
                                           {"C:\\e.txt", TDigestAlgorithm::Md5, kE},
                                           {"C:\\copy of a.txt", TDigestAlgorithm::Md5, kA}};
    TNotedLines list = {
        {"C:\\a.txt", kA, "C:\\e.txt", kE, "C:\\copy of a.txt", kA, "C:\\x.md5 の検証", "x"},
        {1, 3, 5},
        {}};
};

TEST(EntryNotes, MarkTheValuesEntriesAndEachRepeatUnderItsEntry) {
    const Listed l;
    const TNotedLines noted = Renoted(l.list, l.entries, Value(kA));
    EXPECT_EQ(noted.lines, (Lines{"C:\\a.txt", kA, "クリップボードの値と一致 (MD5)", "C:\\e.txt",
                                  kE, "C:\\copy of a.txt", kA, "クリップボードの値と一致 (MD5)",
                                  "1 行目と同じ内容", "C:\\x.md5 の検証", "x"}));
    EXPECT_EQ(noted.entryLines, (std::vector<std::size_t>{1, 4, 6}));
    EXPECT_EQ(noted.noteLines, (std::vector<std::size_t>{2, 7, 8}));
}

// A new value takes the old one's notes away; a repeat's line number counts the notes above it.
TEST(EntryNotes, ANewValueReplacesTheOldNotesAndNumbersFollowTheLines) {
    const Listed l;
    const TNotedLines first = Renoted(l.list, l.entries, Value(kA));
    const TNotedLines second = Renoted(first, l.entries, Value(kE, TValueSource::Pasted));
    EXPECT_EQ(second.lines,
              (Lines{"C:\\a.txt", kA, "C:\\e.txt", kE, "貼り付けた値と一致 (MD5)",
                     "C:\\copy of a.txt", kA, "1 行目と同じ内容", "C:\\x.md5 の検証", "x"}));
    // Off by one digit: no entry, one line at the end; and no value leaves the repeats alone.
    std::string oneOff = kE;
    oneOff[31] = 'f';
    const TNotedLines off = Renoted(second, l.entries, Value(oneOff));
    EXPECT_EQ(off.lines.back(), "クリップボードの値 (MD5) と一致するファイルはありません");
    EXPECT_EQ(off.noteLines, (std::vector<std::size_t>{6, 9}));
    const TNotedLines none = Renoted(off, l.entries, std::nullopt);
    EXPECT_EQ(none.lines.size(), l.list.lines.size() + 1);
    EXPECT_EQ(none.lines[6], "1 行目と同じ内容");
    // The same digits of another algorithm are another content.
    const TComparedValue otherAlgorithm{{TDigestAlgorithm::Sha256, kA + kA}, TValueSource::Typed};
    EXPECT_EQ(Renoted(none, l.entries, otherAlgorithm).lines.back(),
              "入力した値 (SHA-256) と一致するファイルはありません");
}

// A value of another algorithm matches the digest computed for it, shown on the note, since the
// list shows it nowhere else.
TEST(EntryNotes, AnotherAlgorithmsValueMatchesTheOtherDigestAndShowsIt) {
    const Listed l;
    const std::string sha = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const std::string other = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    const TOtherDigests others = {{{"C:\\a.txt", TDigestAlgorithm::Sha256, sha}},
                                  {{"C:\\e.txt", TDigestAlgorithm::Sha256, other}},
                                  {{"C:\\copy of a.txt", TDigestAlgorithm::Sha256, sha}}};
    const TComparedValue value{{TDigestAlgorithm::Sha256, sha}, TValueSource::Clipboard};
    const TNotedLines noted = Renoted(l.list, l.entries, value, others);
    const std::string note = "クリップボードの値と一致 (SHA-256: " + sha + ")";
    EXPECT_EQ(noted.lines, (Lines{"C:\\a.txt", kA, note, "C:\\e.txt", kE, "C:\\copy of a.txt", kA,
                                  note, "1 行目と同じ内容", "C:\\x.md5 の検証", "x"}));
}

}  // namespace

// Files listed with every algorithm: five entries beneath one name. A 64-digit value marks the
// SHA-256 line; a file alike an earlier one says so once, beneath its last line, naming the
// earlier file's name line, whether the files were listed with every algorithm or with one.
TEST(EntryNotes, AFileOfEveryAlgorithmIsOneFileForValuesAndRepeats) {
    const std::string sha256(64, 'b');
    std::vector<TChecksumEntry> entries = {{"C:\\one.txt", TDigestAlgorithm::Sha256, kE + kE}};
    TNotedLines list{{"C:\\one.txt", kE + kE}, {1}, {}};
    std::vector<std::string> labelled;  // a.txt's digest lines
    for (const char* name : {"C:\\a.txt", "C:\\copy of a.txt"}) {
        list.lines.push_back(name);
        labelled.clear();
        for (const TDigestAlgorithm algorithm : kDigestAlgorithms) {
            const std::string hex = algorithm == TDigestAlgorithm::Sha256
                                        ? sha256
                                        : std::string(HexLength(algorithm), 'a');
            entries.push_back({name, algorithm, hex});
            list.entryLines.push_back(list.lines.size());
            labelled.push_back(std::string(AlgorithmDisplayName(algorithm)) + ": " + hex);
            list.lines.push_back(labelled.back());
        }
    }
    // The same content listed later with MD5 alone.
    entries.push_back({"C:\\later.txt", TDigestAlgorithm::Md5, std::string(32, 'a')});
    list.lines.insert(list.lines.end(), {"C:\\later.txt", std::string(32, 'a')});
    list.entryLines.push_back(list.lines.size() - 1);

    const TComparedValue value{{TDigestAlgorithm::Sha256, sha256}, TValueSource::Pasted};
    const TNotedLines noted = Renoted(list, entries, value);
    const std::string match = "貼り付けた値と一致 (SHA-256)";
    const Lines expected = {
        "C:\\one.txt",       kE + kE,  // 1-2
        "C:\\a.txt",         labelled[0], labelled[1],        labelled[2],     match,
        labelled[3],         labelled[4],  // 3-9
        "C:\\copy of a.txt", labelled[0], labelled[1],        labelled[2],     match,
        labelled[3],         labelled[4], "3 行目と同じ内容", "C:\\later.txt", std::string(32, 'a'),
        "3 行目と同じ内容"};
    EXPECT_EQ(noted.lines, expected);
    EXPECT_EQ(FirstEntriesOfFiles(noted.entryLines, noted.noteLines, entries),
              (std::vector<std::size_t>{0, 1, 1, 1, 1, 1, 6, 6, 6, 6, 6, 11}));
    // Written anew over its own notes, the list stays the same.
    EXPECT_EQ(Renoted(noted, entries, value).lines, expected);
}
