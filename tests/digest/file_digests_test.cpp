/*
 * Exercises the file-based digest listing on real temporary files on Windows: empty, read-only,
 * repeated and sparse files past four gibibytes, plus a folder and a file held open elsewhere,
 * checking both the listed lines and the open-failure messages built around the system's text. Two
 * tests drive RunFileDigests and AnyOnASeekingDisk with stubbed questions, to show that digesting
 * and the window's progress turns begin before the question about seeking disks is answered, and
 * that volumes are looked up once per folder and asked about once each. The last test checks that
 * sizes found while walking folders feed the progress total without a question per file.
 */
#include "digest/file_digests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "digest/file_digest_run.h"
#include "digest/folder_files.h"
#include "digest/seek_penalty.h"
#include "base/exceptions.h"
#include "tests/support/temp_dir.h"

namespace {
constexpr char kEmptyMd5[] = "d41d8cd98f00b204e9800998ecf8427e";
constexpr char kAbcMd5[] = "900150983cd24fb0d6963f7d28e17f72";

// Builds the expected EFOpenError message around the quoted path and the system's own text for the
// error.
std::string OpenFailure(const std::string& path, const char* systemText) {
    return "ファイル \"" + path + "\". " + systemText + " は開けません";
}
}  // namespace

TEST(FileDigests, EmptyReadOnlyAndRepeatedFilesOverTwoDrops) {
    TempDir dir;
    const std::string empty = dir.File("empty.txt", "");
    // A non-ASCII name and a read-only attribute must both still open for reading.
    const std::string abc = dir.File("読み取り専用.txt", "abc");
    ::SetFileAttributesW(SystemPath(abc).c_str(), FILE_ATTRIBUTE_READONLY);

    TStringList lines;
    ListFileDigests(TStringList{empty, abc, abc}, lines);
    // A second call appends to the same list rather than replacing it, so abc appears three times
    // after the empty file.
    ListFileDigests(TStringList{abc}, lines);
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{empty, kEmptyMd5, abc, kAbcMd5, abc, kAbcMd5,
                                                       abc, kAbcMd5}));
}

TEST(FileDigests, AFolderSecondOfThreeEndsTheDropAfterTheFirst) {
    TempDir dir;
    const std::string a = dir.File("a.txt", "abc"), folder = dir.Folder("sub"),
                      c = dir.File("c.txt", "abc");
    TStringList lines;
    try {
        ListFileDigests(TStringList{a, folder, c}, lines);
        FAIL() << "no error for the folder";
    } catch (const EFOpenError& e) {
        // The folder's open fails with the system's access-denied text, and the error ends the
        // drop.
        EXPECT_EQ(e.Message(), OpenFailure(folder, "アクセスが拒否されました。"));
    }
    // Only a is listed; c, after the folder, is not.
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{a, kAbcMd5}));
}

TEST(FileDigests, AFileHeldOpenElsewhereCannotBeRead) {
    TempDir dir;
    const std::string a = dir.File("a.txt", "abc");
    // Another handle stays open on a for the whole test, so the listing's open fails with a
    // sharing violation.
    HeldOpen held(a);
    TStringList lines;
    try {
        ListFileDigests(TStringList{a}, lines);
        FAIL() << "no error for the held file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), OpenFailure(a, "共有違反です。"));
    }
    // Not even the name line is written, since the open fails before it.
    EXPECT_EQ(lines.Count(), 0);
}

TEST(FileDigests, ASparseFileOverFourGibibytesIsDigestedWhole) {
    TempDir dir;
    const std::string big = dir.Path("big.bin");
    HANDLE h = ::CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    // 2^32 + 65 bytes is just past the 32-bit range, so a byte count kept in 32 bits would wrap to
    // 65.
    size.QuadPart = (LONGLONG{1} << 32) + 65;
    ASSERT_TRUE(::SetFilePointerEx(h, size, nullptr, FILE_BEGIN));
    // Extending with SetEndOfFile writes no data; the whole range reads back as zeros.
    ASSERT_TRUE(::SetEndOfFile(h));
    ::CloseHandle(h);

    TStringList lines;
    ListFileDigests(TStringList{big}, lines);
    // 2^32 + 65 zero bytes, from md5sum.
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{big, "6ae96928b07744bdabfe9dd4ce7b7767"}));
}

TEST(FileDigestRun, ListsOverThousandsOfFoldersStartAtOnceWhileTheirDisksAreAskedAbout) {
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: one worker, and nothing to ask";
    TempDir dir;
    std::vector<TDigestItem> items;
    for (int i = 0; i < 2100; ++i) {
        const std::string folder = std::string("d").append(std::to_string(i));
        dir.Folder(folder);
        // 2100 files, each in its own folder, so the disk question receives a long list of names.
        items.push_back({dir.File(folder + "\\f.txt", "abc"), TDigestAlgorithm::Md5});
    }
    // The question about the disks answers only once the first file has been reported, or
    // after a minute so that a run that waits for the answer first still ends, and fails.
    const HANDLE firstReported = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> askedOnAnotherThread{false}, answeredBeforeTheFirst{false};
    const DWORD windowThread = ::GetCurrentThreadId();
    const SeekingDiskQuestion ask = [&](const std::vector<std::string>& names,
                                        const std::function<bool()>&) {
        // Records both that the question runs off the window's thread and that it receives every
        // name at once.
        askedOnAnotherThread = ::GetCurrentThreadId() != windowThread && names.size() == 2100;
        // Blocks until the first file is reported; a timeout means the run waited for this answer
        // before digesting, and sets the flag that must stay false.
        answeredBeforeTheFirst = ::WaitForSingleObject(firstReported, 60'000) != WAIT_OBJECT_0;
        return false;
    };
    // The window's turns, the ones that see Esc, come before the answer too: the first file
    // opens only after one.
    struct Turns : TProgress {
        HANDLE answered, turned;
        int beforeTheFirst = 0;
        // Counts progress turns that come before the first report, then signals turned, which the
        // first file's open waits for.
        void Advance(std::int64_t) override {
            if (::WaitForSingleObject(answered, 0) != WAIT_OBJECT_0)
                ++beforeTheFirst;
            ::SetEvent(turned);
        }
    } turns;
    turns.answered = firstReported;
    turns.turned = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const std::string first = items.front().name;
    // The first file's open waits for a progress turn, so a run that opened files before giving
    // the window a turn would stall until the minute ran out.
    const StreamOpener open = [&](const std::string& name) {
        if (name == first)
            ::WaitForSingleObject(turns.turned, 60'000);
        return SequentialFileOpener()(name);
    };
    int reported = 0;
    RunFileDigests(
        items, TDigestFailures::ReportEach, turns,
        [&](TDigestEvent& event) {
            if (event.kind != TDigestEvent::TKind::Finished)
                return;
            EXPECT_EQ(event.outcome.hex, kAbcMd5);
            ++reported;
            ::SetEvent(firstReported);
        },
        open, ask);
    ::CloseHandle(turns.turned);
    ::CloseHandle(firstReported);
    // Every file is reported with abc's digest, although the disk question answers only after the
    // first report.
    EXPECT_EQ(reported, 2100);
    EXPECT_TRUE(askedOnAnotherThread);
    EXPECT_FALSE(answeredBeforeTheFirst);
    EXPECT_GT(turns.beforeTheFirst, 0);
}

TEST(FileDigestRun, EachFoldersVolumeIsLookedUpOnceAndEachVolumeAskedOnce) {
    std::vector<std::string> names;
    for (int i = 0; i < 2100; ++i)
        for (const char* file : {"a", "b"})
            names.push_back(std::string(i % 2 == 0 ? "C:\\d" : "E:\\d")
                                .append(std::to_string(i))
                                .append("\\")
                                .append(file));
    std::vector<std::wstring> lookedUp, asked;
    TVolumeQuestions questions;
    // The stub keeps the first seven characters, the volume root, so folders on C: and E: map to
    // two mount points.
    questions.mountPointOf = [&](const std::wstring& path) {
        lookedUp.push_back(path);
        EXPECT_TRUE(path.ends_with(L"\\")) << "a folder, never the file a worker may hold";
        return path.substr(0, 7);  // "\\?\C:\"
    };
    questions.seeks = [&](const std::wstring& mountPoint) {
        asked.push_back(mountPoint);
        return false;
    };
    // Names alternate between C: and E: folders holding two files each; only the 2100 folders are
    // looked up, not the 4200 files, and each mount point is asked once, in the order first met.
    EXPECT_FALSE(AnyOnASeekingDisk(names, {}, questions));
    EXPECT_EQ(lookedUp.size(), 2100u);
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"\\\\?\\C:\\", L"\\\\?\\E:\\"}));

    // A seeking volume ends the asking; so does an answer no longer wanted.
    questions.seeks = [](const std::wstring& mountPoint) { return mountPoint[4] == L'E'; };
    lookedUp.clear();
    // C: is asked first and answers no, then E: answers yes and the asking stops after looking up
    // only the first two folders.
    EXPECT_TRUE(AnyOnASeekingDisk(names, {}, questions));
    EXPECT_EQ(lookedUp.size(), 2u);
    lookedUp.clear();
    // A callback returning false stops before any lookup, and the result is false.
    EXPECT_FALSE(AnyOnASeekingDisk(
        names, [] { return false; }, questions));
    EXPECT_TRUE(lookedUp.empty());
}

// A folder's walk gives each file's size, and a named file's look its own, so that the
// progress's total needs no question per file; a name not walked is asked about.
TEST(FileDigests, TheWalkGivesTheSizesTheProgressTotals) {
    TempDir dir;
    const std::string folder = dir.Folder("d");
    const std::string a = dir.File("d\\a.bin", std::string(3000, 'a'));
    const std::string b = dir.File("d\\b.bin", "");
    const std::string c = dir.File("c.bin", std::string(70000, 'c'));
    // Walking the folder yields a and b with their sizes, and c, named directly, gets its size
    // from its own look, in that order.
    const std::vector<TListedName> walked = FilesToDigest(TStringList{folder, c}, true, false);
    ASSERT_EQ(walked.size(), 3u);
    EXPECT_EQ(walked[0].size, 3000);
    EXPECT_EQ(walked[1].size, 0);
    EXPECT_EQ(walked[2].size, 70000);
    // With the first flag false no size is taken, and c's stays at -1.
    EXPECT_EQ(FilesToDigest(TStringList{c}, false, false).at(0).size, -1);

    struct Total final : TProgress {
        void SetTotal(std::int64_t t) override { total = t; }
        void Advance(std::int64_t) override {}
        std::int64_t total = -1;
    };
    // Sizes given are taken as they are, not asked again; unknown ones are asked.
    const std::pair<std::vector<std::int64_t>, std::int64_t> cases[] = {
        {{1, 2, 3}, 6}, {{-1, -1, -1}, 73000}, {{}, 73000}};
    for (const auto& [sizes, total] : cases) {
        Total progress;
        TStringList lines;
        ListFileDigests(TStringList{a, b, c}, lines, progress, TDigestAlgorithm::Md5, sizes);
        EXPECT_EQ(progress.total, total);
        // Three names, each with a name line and a digest line.
        EXPECT_EQ(lines.Count(), 6);
    }
}
