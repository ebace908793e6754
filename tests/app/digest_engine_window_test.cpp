// Drops on the real main window digested by the engine's workers: the listing is the one a
// single thread makes, a failure ends it at the first failing name in drop order whatever the
// workers met first, Esc leaves whole entries and no worker, and no file stays open.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "app/Varrow.h"
#include "files/text_encoding.h"
#include "tests/support/drop_watch.h"
#include "tests/support/gui.h"
#include "tests/support/main_window_test.h"
#include "tests/support/reference_md5.h"
#include "tests/support/temp_dir.h"

namespace {

// Sets VARROW_DIGEST_THREADS for as long as it lives; the window reads it at each drop.
class DigestThreads {
  public:
    explicit DigestThreads(int threads) {
        ::SetEnvironmentVariableW(L"VARROW_DIGEST_THREADS", std::to_wstring(threads).c_str());
    }
    ~DigestThreads() { ::SetEnvironmentVariableW(L"VARROW_DIGEST_THREADS", nullptr); }
};

int ThreadsOfThisProcess() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more;
         more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId())
            ++count;
    }
    ::CloseHandle(snapshot);
    return count;
}

DWORD HandlesOfThisProcess() {
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return count;
}

// Every file can be opened with no sharing: nobody, the drop included, holds one.
bool AllFree(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const HANDLE h = ::CreateFileW(Utf8ToWide(name).c_str(), GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION)
            return false;
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    return true;
}

class DigestEngineWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        handlesBefore_ = HandlesOfThisProcess();
    }
    // No file handle the drops made is left.
    void TearDown() override {
        EXPECT_EQ(HandlesOfThisProcess(), handlesBefore_);
        MainWindowTest::TearDown();
    }

    // File i holds content(i); its entry is "name\r\nhex".
    std::vector<std::string> Files(int count, const std::function<std::string(int)>& content) {
        names_ = NumberedFiles(dir, count, content);
        entries_.clear();
        for (int i = 0; i < count; ++i)
            entries_.push_back(names_[static_cast<std::size_t>(i)] + "\r\n" +
                               ReferenceMd5Hex(content(i)));
        return names_;
    }
    std::string EntriesAt(std::initializer_list<std::size_t> at) const {
        std::string text;
        for (std::size_t i : at)
            text += (text.empty() ? "" : "\r\n") + entries_[i];
        return text;
    }
    // The text of entries [0, k).
    std::string EntriesBefore(std::size_t k) const {
        std::string text;
        for (std::size_t i = 0; i < k; ++i)
            text += (i > 0 ? "\r\n" : "") + entries_[i];
        return text;
    }

    TempDir dir;
    std::vector<std::string> names_, entries_;

  private:
    DWORD handlesBefore_ = 0;
};

// The listing without the list's notes of repeated content (the empty files, and every file of
// a drop listed again): these tests are about the listing itself.
std::string WithoutRepeatNotes(const std::string& text) {
    const std::string note = " 行目と同じ内容";
    std::string kept;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!line.ends_with(note))
            kept += (kept.empty() ? "" : "\r\n") + line;
        start = end + 2;
    }
    return kept;
}

std::string RandomBytes(std::mt19937& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

}  // namespace

TEST_F(DigestEngineWindowTest, ManyFilesOfRandomSizesListExactlyAsOneThreadListsThem) {
    RecordedBoxes boxes;
    std::mt19937 random(2026);
    std::vector<std::string> contents;
    for (int i = 0; i < 300; ++i) {
        // Mostly small; one in ten over several pieces; some empty.
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        const std::size_t size =
            kind == 0  ? 0
            : kind < 9 ? std::uniform_int_distribution<std::size_t>(1, 70000)(random)
                       : std::uniform_int_distribution<std::size_t>(1 << 20, 5 << 20)(random);
        contents.push_back(RandomBytes(random, size));
    }
    const std::vector<std::string> names =
        Files(300, [&](int i) { return contents[static_cast<std::size_t>(i)]; });

    std::vector<std::string> listings;
    // The system makes threads of its own at a first long drop and keeps them; after that, the
    // count stays where it is: every worker a drop made has ended with it.
    std::vector<int> threadsAfter;
    for (int threads : {1, 8, 0}) {
        SCOPED_TRACE(threads);
        std::optional<DigestThreads> asked;
        if (threads > 0)
            asked.emplace(threads);
        SendDrop(form->Panel2->WindowHandle(), names);
        listings.push_back(WithoutRepeatNotes(MemoText()));
        threadsAfter.push_back(ThreadsOfThisProcess());
    }
    EXPECT_EQ(threadsAfter[1], threadsAfter[0]);
    EXPECT_EQ(threadsAfter[2], threadsAfter[0]);
    const std::string one = EntriesBefore(names.size());
    EXPECT_EQ(listings[0], one);
    EXPECT_EQ(listings[1], one + "\r\n" + one);
    EXPECT_EQ(listings[2], one + "\r\n" + one + "\r\n" + one);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(AllFree(names));
}

TEST_F(DigestEngineWindowTest, AFileThatCannotBeOpenedEndsTheListingAtItsPlace) {
    // k: where the failure stands among 50; large: the files before it are large, so that the
    // workers meet the failure long before its turn.
    const struct {
        int k;
        bool large;
    } cases[] = {{0, false}, {23, false}, {49, false}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "k=" << c.k << " large=" << c.large);
        const DigestThreads threads(8);
        const std::vector<std::string> names = Files(50, [&](int i) {
            return i < c.k && c.large ? std::string(24 << 20, static_cast<char>(i))
                                      : "file " + std::to_string(i);
        });
        const std::string bad = names[static_cast<std::size_t>(c.k)];
        std::string memoAtBox;
        std::vector<std::string> texts;
        {
            HeldOpen held(bad);
            RecordedBoxes atBox([&](const ShownBox& box) {
                memoAtBox = MemoText();
                texts.push_back(box.text);
            });
            SendDrop(form->Panel2->WindowHandle(), names);
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], "ファイル \"" + bad + "\". 共有違反です。 は開けません.");
        EXPECT_EQ(memoAtBox, MemoText());
        EXPECT_EQ(MemoText(), EntriesBefore(static_cast<std::size_t>(c.k)));
        EXPECT_TRUE(AllFree(names));
        // The next case starts from an empty box.
        delete form;
        form = Application->CreateForm<TfrmVarrow>();
        form->Show();
        PumpMessages();
    }
}

TEST_F(DigestEngineWindowTest, AFileAnotherProgramHoldsIsToldOnceTheFileBeforeItIsDoneNotTheOneAfter) {
    // Between a 1 GiB and a 64 GiB file: the worker that meets the held file while the other
    // holds the huge one tells another program's hold from its own at once, so the box comes
    // when the first file is listed, minutes before the huge one could be read through.
    const std::string first = SparseFile(dir, "first.bin", 1LL << 30);
    const std::string heldName = dir.File("held.txt", "held");
    const std::string huge = SparseFile(dir, "huge.bin", 64LL << 30);
    // MD5 of 1 GiB of zeros, as md5sum gives it.
    const std::string firstEntry = first + "\r\ncd573cfaace07e7949bc0c46028904ff";
    std::vector<std::string> texts;
    std::string memoAtBox;
    ULONGLONG boxAfter = 0;
    const ULONGLONG dropped = ::GetTickCount64();
    {
        const DigestThreads threads(2);
        HeldOpen held(heldName);
        RecordedBoxes atBox([&](const ShownBox& box) {
            boxAfter = ::GetTickCount64() - dropped;
            memoAtBox = MemoText();
            texts.push_back(box.text);
        });
        SendDrop(form->Panel2->WindowHandle(), {first, heldName, huge});
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "ファイル \"" + heldName + "\". 共有違反です。 は開けません.");
    EXPECT_EQ(memoAtBox, firstEntry);
    // A bound on behaviour, not on speed: reading 64 GiB takes minutes on any machine.
    EXPECT_LT(boxAfter, 40'000u);
    EXPECT_TRUE(AllFree({first, heldName, huge}));
}

TEST_F(DigestEngineWindowTest, AFileThatEndsBeforeItsSizeEndsTheListingAfterItsNameLine) {
    // A kernel attribute file announces a page and delivers a line: a short read, as from a
    // file cut short while it is read. Wine shows the root of the Unix tree as drive Z:.
    const std::string shortFile = "Z:\\sys\\kernel\\mm\\transparent_hugepage\\enabled";
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(Utf8ToWide(shortFile).c_str(), GetFileExInfoStandard, &data) ||
        data.nFileSizeLow <= ContentOf(shortFile).size()) {
        GTEST_SKIP() << shortFile << " is not a file that ends before its size here";
    }
    for (int k : {0, 7, 19}) {
        SCOPED_TRACE(k);
        std::vector<std::string> names =
            Files(20, [](int i) { return std::string(i * 1000, 'q'); });
        names[static_cast<std::size_t>(k)] = shortFile;
        std::string memoAtBox, text;
        RecordedBoxes atBox([&](const ShownBox& box) {
            memoAtBox = MemoText();
            text = box.text;
        });
        const DigestThreads threads(4);
        SendDrop(form->Panel2->WindowHandle(), names);
        std::string expected = EntriesBefore(static_cast<std::size_t>(k));
        expected += (k > 0 ? "\r\n" : "") + shortFile;
        EXPECT_EQ(memoAtBox, expected);
        EXPECT_EQ(MemoText(), expected);
        EXPECT_TRUE(text.rfind("ファイル \"" + shortFile + "\". ", 0) == 0) << text;
        EXPECT_TRUE(text.ends_with(" は読み込めません.")) << text;
        delete form;
        form = Application->CreateForm<TfrmVarrow>();
        form->Show();
        PumpMessages();
    }
}

TEST_F(DigestEngineWindowTest, EscDuringAManyFileDropLeavesWholeEntriesAndTheNextDropWorks) {
    RecordedBoxes boxes;
    // Enough to last a while on any machine: many small files, with large ones among them.
    std::vector<std::string> names =
        Files(600, [](int i) { return std::string(20000, static_cast<char>(i)); });
    const std::string zerosHex = ReferenceMd5Hex(std::string(64 << 20, '\0'));
    for (std::size_t i = 7; i < names.size(); i += 50) {
        names[i] = SparseFile(dir, "zeros" + std::to_string(i) + ".bin", 64 << 20);
        entries_[i] = names[i] + "\r\n" + zerosHex;
    }
    // A long drop first, so that the threads the system keeps are there before the count.
    SendDrop(form->Panel2->WindowHandle(), {names[7]});
    const std::string first = EntriesAt({7});
    const int threadsBefore = ThreadsOfThisProcess();

    HWND window = form->WindowHandle();
    HWND memo = form->memMD5Digest->WindowHandle();
    // Another thread presses Esc once the box shows the drop's first entry whole: a name line
    // alone is taken back by the stop.
    const auto shownBefore = static_cast<DWORD_PTR>(::GetWindowTextLengthW(memo)) +
                             Utf8ToWide("\r\n" + names[0] + "\r\n").size() + 32;
    std::atomic<bool> pressed{false};
    std::thread other([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            DWORD_PTR length = 0;
            if (::SendMessageTimeoutW(memo, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000,
                                      &length) &&
                length >= shownBefore) {
                break;
            }
            ::Sleep(5);
        }
        ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        pressed = true;
    });
    SendDrop(form->Panel2->WindowHandle(), names);
    other.join();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);  // no worker left running

    // Whole entries, a prefix of the listing, and not all of it; then the line that says so.
    const std::string text = MemoText();
    const std::string listed = WithoutRepeatNotes(text);
    const int lines = static_cast<int>(std::count(listed.begin(), listed.end(), '\n')) - 2;
    EXPECT_EQ(lines % 2, 0);
    EXPECT_GT(lines, 0);
    EXPECT_LT(lines, 2 * static_cast<int>(names.size()));
    EXPECT_EQ(listed, first + "\r\n" + EntriesBefore(static_cast<std::size_t>(lines / 2)) +
                          "\r\n中止しました (600 個のうち " + std::to_string(lines / 2) + " 個)");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(AllFree(names));

    // The next drop works and follows the earlier entries.
    PumpMessages();
    SendDrop(form->Panel2->WindowHandle(), {names[0], names[1]});
    EXPECT_EQ(WithoutRepeatNotes(MemoText()),
              listed + "\r\n" + EntriesBefore(2) + "\r\n2 つのファイルの内容は異なります");
}
