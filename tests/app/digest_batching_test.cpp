// Drops of many small files on the lower panel of the real main window: the text box ends up
// line for line as it would with one append per line, also when the drop fails on the way.
#include <gtest/gtest.h>

#include <optional>

#include "app/Varrow.h"
#include "framework/application.h"
#include "files/text_encoding.h"
#include "tests/support/drop_watch.h"
#include "tests/support/gui.h"
#include "tests/support/main_window_test.h"
#include "tests/support/reference_md5.h"
#include "tests/support/temp_dir.h"

namespace {

class DigestBatchingTest : public MainWindowTest {
  protected:
    HWND MemoWindow() const { return form->memMD5Digest->WindowHandle(); }

    // count small files of different content, and the text their entries make.
    std::vector<std::string> SmallFiles(int count, std::string& entries) {
        const auto content = [](int i) { return "file " + std::to_string(i) + "\n"; };
        const std::vector<std::string> names = NumberedFiles(dir, count, content);
        for (int i = 0; i < count; ++i) {
            if (!entries.empty())
                entries += "\r\n";
            entries += names[static_cast<std::size_t>(i)] + "\r\n" + ReferenceMd5Hex(content(i));
        }
        return names;
    }

    TempDir dir;
};

}  // namespace

TEST_F(DigestBatchingTest, ThousandsOfSmallFilesAreListedInOrderAndTheBoxShowsTheEnd) {
    RecordedBoxes boxes;
    std::string expected;
    const std::vector<std::string> names = SmallFiles(2000, expected);
    SendDrop(form->Panel2->WindowHandle(), names);

    EXPECT_EQ(MemoText(), expected);
    EXPECT_EQ(form->memMD5Digest->Lines().Count(), 4000);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Scrolled to the end: the last character stands inside the box.
    PumpMessages();
    const auto length = ::GetWindowTextLengthW(MemoWindow());
    const LRESULT at = ::SendMessageW(MemoWindow(), EM_POSFROMCHAR, length - 1, 0);
    RECT client;
    ::GetClientRect(MemoWindow(), &client);
    EXPECT_GE(static_cast<short>(HIWORD(at)), 0);
    EXPECT_LT(static_cast<short>(HIWORD(at)), client.bottom);
}

enum class Failing { Folder, FileHeldOpen };

class FailingMiddleFileTest : public DigestBatchingTest,
                              public ::testing::WithParamInterface<Failing> {};

TEST_P(FailingMiddleFileTest, LeavesTheEntriesBeforeItVisibleWhenTheBoxShows) {
    std::string expected;
    std::vector<std::string> names = SmallFiles(200, expected);
    const bool folder = GetParam() == Failing::Folder;
    const std::string bad = folder ? dir.Folder("sub") : dir.File("held.txt");
    std::optional<HeldOpen> held;
    if (!folder)
        held.emplace(bad);
    names.push_back(bad);
    names.push_back(names.front());

    std::string memoAtBox, boxText;
    RecordedBoxes atBox([&](const ShownBox& box) {
        boxText = box.text;
        memoAtBox = MemoText();
    });
    SendDrop(form->Panel2->WindowHandle(), names);

    EXPECT_EQ(memoAtBox, expected);
    EXPECT_EQ(boxText.rfind("ファイル \"" + bad + "\". ", 0), 0u) << boxText;
    EXPECT_TRUE(boxText.ends_with(" は開けません.")) << boxText;
    EXPECT_EQ(MemoText(), expected);
    EXPECT_EQ(form->memMD5Digest->Lines().Count(), 400);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingMiddleFileTest,
                         ::testing::Values(Failing::Folder, Failing::FileHeldOpen));

TEST_F(DigestBatchingTest, AReadFailureAfterTheNameLineLeavesThatLine) {
    // A pipe opens like a file, but has no size to read.
    const std::string a = dir.File("a.txt", "abc");
    const std::string pipe = "\\\\.\\pipe\\varrow-test-" + std::to_string(::GetCurrentProcessId());
    HANDLE server = ::CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096,
                                       4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    std::string memoAtBox, boxText;
    RecordedBoxes atBox([&](const ShownBox& box) {
        boxText = box.text;
        memoAtBox = MemoText();
    });
    SendDrop(form->Panel2->WindowHandle(), {a, pipe, a});
    ::CloseHandle(server);

    const std::string expected = a + "\r\n" + ReferenceMd5Hex("abc") + "\r\n" + pipe;
    EXPECT_EQ(memoAtBox, expected);
    EXPECT_TRUE(boxText.ends_with(" は読み込めません.")) << boxText;
    EXPECT_EQ(MemoText(), expected);
}

// Notes come and go in their places in a long list, the text box showing exactly the list's
// lines: repeats noted after the drop, then a value's mark put in, then moved to another entry.
TEST_F(DigestBatchingTest, NotesComeAndGoInPlaceInALongList) {
    RecordedBoxes boxes;
    const auto content = [](int i) { return "file " + std::to_string(i % 500 == 7 ? 7 : i); };
    const std::vector<std::string> names = NumberedFiles(dir, 2000, content);
    SendDrop(form->Panel2->WindowHandle(), names);
    const auto shown = [this] {
        std::string text;
        const TMemoLines& lines = form->memMD5Digest->Lines();
        for (int i = 0; i < lines.Count(); ++i)
            text += (i > 0 ? "\r\n" : "") + lines[i];
        return text;
    };
    const auto notes = [this](const std::string& note) {
        int count = 0;
        const TMemoLines& lines = form->memMD5Digest->Lines();
        for (int i = 0; i < lines.Count(); ++i)
            count += lines[i].find(note) != std::string::npos;
        return count;
    };
    EXPECT_EQ(notes("15 行目と同じ内容"), 3);  // files 507, 1007 and 1507 repeat file 7
    EXPECT_EQ(MemoText(), shown());

    for (const int file : {1234, 7}) {
        form->DigestList->CompareWith(
            {*ReadPastedDigest(ReferenceMd5Hex(content(file))), TValueSource::Typed}, NoProgress());
        EXPECT_EQ(MemoText(), shown()) << file;
    }
    EXPECT_EQ(notes("入力した値と一致"), 4);  // file 7 and its three repeats; 1234 no more
    EXPECT_TRUE(boxes.Boxes().empty());
}
