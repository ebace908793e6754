// The window's one undo history through the real window: Ctrl+Z from any control takes back the
// newest stamp drop or clear of the list; a stamp undo gives back only the times the drop set,
// and leaves alone what changed since; both menus name what the next undo takes back.
#include <gtest/gtest.h>

#include "app/Varrow.h"
#include "framework/settings.h"
#include "files/system_error.h"
#include "files/text_encoding.h"
#include "tests/support/gui.h"
#include "tests/support/main_window_test.h"
#include "tests/support/moments.h"
#include "tests/support/stamp_test.h"

namespace {

constexpr char kAbcMd5[] = "900150983cd24fb0d6963f7d28e17f72";
constexpr char kEmptyMd5[] = "d41d8cd98f00b204e9800998ecf8427e";

// 2024-02-29 12:00 and 2024-03-01 12:00 local, in Berlin's winter.
const ULONGLONG kFirstStamp = UtcFileTime(2024, 2, 29, 11, 0, 0);
const ULONGLONG kSecondStamp = UtcFileTime(2024, 3, 1, 11, 0, 0);

const ShownMenuItem kNothingToUndo{"元に戻す(&U)\tCtrl+Z", MF_GRAYED};
ShownMenuItem Undoes(const std::string& what) {
    return {"元に戻す(&U): " + what + "\tCtrl+Z", 0};
}

// Appends a line as an editor that saves in place would: same file, new content, new write time.
void AppendLine(const std::string& path, const std::string& line) {
    HANDLE h = ::CreateFileW(SystemPath(path).c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ::WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(h);
}

// Puts a new file in place of path as an editor that saves by replacing does, here with the very
// times the old one has, as a copy that keeps times would.
void ReplaceKeepingTimes(const TempDir& dir, const std::string& path, const std::string& content) {
    const std::string fresh = dir.File("replacement.tmp", content);
    SetTimesOf(fresh, TimesOf(path));
    ASSERT_TRUE(::MoveFileExW(SystemPath(fresh).c_str(), SystemPath(path).c_str(),
                              MOVEFILE_REPLACE_EXISTING));
}

class UndoTest : public MainWindowTest {
  protected:
    void SetUp() override {
        ClearSettings();
        MainWindowTest::SetUp();
        ::SetForegroundWindow(form->WindowHandle());
        RunLoopUntilIdle();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        ClearSettings();
    }
    static void ClearSettings() {
        for (const wchar_t* name : {L"StampTimes", L"StampFolderContents"})
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", name);
        WriteSettingString(L"DigestAlgorithm", "MD5");
    }

    std::string OldFile(const std::string& name, const std::string& content = "x") {
        const std::string path = dir.File(name, content);
        SetTimesOf(path, kOld);
        return path;
    }
    void Stamp(const std::vector<std::string>& names, Moment date = At(2024, 2, 29)) {
        form->DateTimePicker1->Model().Replace(date);
        form->DateTimePicker2->Model().Replace(At(2000, 1, 1, 12));
        std::vector<std::wstring> wide;
        for (const std::string& name : names)
            wide.push_back(Utf8ToWide(name));
        SendWideDrop(form->Panel1->WindowHandle(), wide);
    }
    void Press(WORD key, std::initializer_list<WORD> modifiers = {}) {
        SendKeys(key, modifiers);
        RunLoopUntilIdle();
    }
    void CtrlZFrom(TWinControl* control) {
        ::SetFocus(control->WindowHandle());
        RunLoopUntilIdle();
        Press('Z', {VK_CONTROL});
    }
    // The first item of each menu, opened by a right-click, then the keys pressed in it.
    ShownMenuItem StampMenuUndo(std::initializer_list<WORD> keys = {VK_ESCAPE}) {
        return FirstItem(
            OpenMenuAndPress([&] { SendRightClick(form->Panel1->WindowHandle()); }, keys));
    }
    ShownMenuItem ListMenuUndo(std::initializer_list<WORD> keys = {VK_ESCAPE}) {
        return FirstItem(
            OpenMenuAndPress([&] { SendRightClick(form->memMD5Digest->WindowHandle()); }, keys));
    }
    static ShownMenuItem FirstItem(const std::vector<ShownMenuItem>& items) {
        return items.empty() ? ShownMenuItem{"(no menu)", 0} : items.front();
    }

    TempDir dir;
    static constexpr FileTimes kOld = StampTest::kOld;
};

TEST_F(UndoTest, AnAccessOnlyStampThenAnEditThenCtrlZGivesBackTheAccessTimeAndKeepsTheEdit) {
    RecordedBoxes boxes;
    // Only アクセス日時: 作成日時 and 更新日時 unchecked in the menu.
    StampMenuUndo({'C'});
    StampMenuUndo({'W'});
    const std::string doc = OldFile("doc.txt", "first line\r\n");
    Stamp({doc});
    EXPECT_TIMES(doc, (FileTimes{kOld.creation, kFirstStamp, kOld.write}));

    AppendLine(doc, "second line\r\n");
    const ULONGLONG edited = TimesOf(doc).write;
    ASSERT_NE(edited, kOld.write) << "the edit gave no new write time";
    EXPECT_EQ(StampMenuUndo(), Undoes("日時の変更 (1 個)"));

    CtrlZFrom(form->DateTimePicker1);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
    EXPECT_EQ(TimesOf(doc).access, kOld.access) << "to the 100 ns";
    EXPECT_EQ(TimesOf(doc).write, edited) << "the edit keeps its time";
    EXPECT_EQ(ContentOf(doc), "first line\r\nsecond line\r\n");
    EXPECT_EQ(StampMenuUndo(), kNothingToUndo);
}

// Runs a command line of another program and waits for it to end.
void RunAndWait(const std::string& command) {
    std::wstring line = Utf8ToWide(command);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &startup, &process))
        << command;
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0) << command;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

TEST_F(UndoTest, FilesAndAFolderReadSinceTheDropAreNoEditAndCtrlZGivesEverythingBack) {
    RecordedBoxes boxes;
    const std::string typed = OldFile("typed.txt", "abc");
    const std::string digested = OldFile("digested.txt", "abc");
    const std::string folder = dir.Folder("folder");
    const std::string inside = OldFile("folder\\inside.txt", "abc");
    SetTimesOf(folder, kOld);
    Stamp({typed, digested, folder, inside});
    const FileTimes stamped = TimesOf(typed);

    // Another program reads one; Varrow's own digest reads the other and walks the folder.
    RunAndWait("cmd /c type \"" + typed + "\" > nul");
    form->Choices.digestFolderContents = true;
    SendDrop(form->Panel2->WindowHandle(), {digested, folder});
    ASSERT_EQ(form->DigestList->Entries().size(), 2u) << MemoText();
    ASSERT_NE(TimesOf(typed).access, stamped.access) << "the read moved no last-access time";
    EXPECT_EQ(TimesOf(typed).write, stamped.write);

    CtrlZFrom(form->memMD5Digest);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
    for (const std::string& object : {typed, digested, folder, inside})
        EXPECT_TIMES(object, kOld);
    EXPECT_EQ(StampMenuUndo(), kNothingToUndo);
}

TEST_F(UndoTest, FilesEditedOrReplacedSinceTheDropAreLeftAloneAndNamedInTheOneMessage) {
    const std::string a = OldFile("a.txt"), edited = OldFile("edited.txt"),
                      replaced = OldFile("replaced.txt"), gone = OldFile("gone.txt");
    Stamp({a, edited, gone, replaced});
    // Same size, new content: only its write time tells.
    dir.File("edited.txt", "y");
    const FileTimes editedTimes = TimesOf(edited);
    ReplaceKeepingTimes(dir, replaced, "z");
    const FileTimes replacedTimes = TimesOf(replaced);
    ASSERT_TRUE(::DeleteFileW(SystemPath(gone).c_str()));

    RecordedBoxes boxes;
    CtrlZFrom(form->memMD5Digest);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // Undone last first: the replaced file is the first changed one met.
    EXPECT_EQ(
        boxes.Boxes()[0].text,
        "ファイル \"" + replaced +
            "\" は日時の変更の後に別のファイルに置き換えられているため、元に戻しませんでした\n"
            "ファイル \"" +
            gone + "\". " + SystemErrorText(ERROR_FILE_NOT_FOUND) +
            " の日時を元に戻せません\n"
            "全 4 個のうち 2 個は変更されていたため元に戻さず、1 個の日時を元に戻せません"
            "でした.");
    EXPECT_TIMES(a, kOld);
    EXPECT_TIMES(edited, editedTimes);
    EXPECT_TIMES(replaced, replacedTimes);
    EXPECT_EQ(ContentOf(edited), "y");
    EXPECT_EQ(ContentOf(replaced), "z");
    EXPECT_EQ(StampMenuUndo(), kNothingToUndo) << "the undo is done, though not all went back";

    // Alone, an edited file is named as such.
    Stamp({edited});
    AppendLine(edited, "more");
    CtrlZFrom(form->Button1);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, "ファイル \"" + edited +
                                         "\" は日時の変更の後に更新されているため、元に戻しません"
                                         "でした\n"
                                         "全 1 個のうち 1 個は変更されていたため元に戻しませんでし"
                                         "た.");
}

TEST_F(UndoTest, CtrlZInTheListAfterAClearBringsTheListBackBeforeWhatWasListedSince) {
    RecordedBoxes boxes;
    const std::string stamped = OldFile("stamped.txt");
    Stamp({stamped});
    const std::string abc = dir.File("abc.txt", "abc"), empty = dir.File("empty.txt", "");
    SendDrop(form->Panel2->WindowHandle(), {abc});
    const std::string listed = abc + "\r\n" + kAbcMd5;
    ASSERT_EQ(MemoText(), listed);
    EXPECT_EQ(ListMenuUndo(), Undoes("日時の変更 (1 個)"));

    ListMenuUndo({'L'});  // 一覧を消去
    EXPECT_EQ(MemoText(), "");
    EXPECT_EQ(ListMenuUndo(), Undoes("一覧の消去"));
    EXPECT_EQ(StampMenuUndo(), Undoes("一覧の消去")) << "one history for the window";
    SendDrop(form->Panel2->WindowHandle(), {empty});

    CtrlZFrom(form->memMD5Digest);
    EXPECT_EQ(MemoText(), listed + "\r\n" + empty + "\r\n" + kEmptyMd5);
    ASSERT_EQ(form->DigestList->Entries().size(), 2u);
    EXPECT_EQ(form->DigestList->Entries()[0].name, abc);
    EXPECT_EQ(form->DigestList->Entries()[1].name, empty);
    EXPECT_EQ(TimesOf(stamped).write, kFirstStamp) << "the stamp drop waits its turn";

    // The next Ctrl+Z, from the list too, takes back the stamp drop before the clear.
    CtrlZFrom(form->memMD5Digest);
    EXPECT_TIMES(stamped, kOld);
    EXPECT_EQ(MemoText(), listed + "\r\n" + empty + "\r\n" + kEmptyMd5);
    EXPECT_EQ(ListMenuUndo(), kNothingToUndo);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
}

TEST_F(UndoTest, TwoStampDropsAreUndoneNewestFirst) {
    RecordedBoxes boxes;
    const std::string a = OldFile("a.txt"), b = OldFile("b.txt");
    Stamp({a});
    Stamp({a, b}, At(2024, 3, 1));
    EXPECT_TIMES(a, StampTest::All(kSecondStamp));
    EXPECT_EQ(StampMenuUndo(), Undoes("日時の変更 (2 個)"));

    CtrlZFrom(form->DateTimePicker2);
    EXPECT_TIMES(a, StampTest::All(kFirstStamp));
    EXPECT_TIMES(b, kOld);
    EXPECT_EQ(ListMenuUndo(), Undoes("日時の変更 (1 個)"));

    StampMenuUndo({'U'});  // the menu item does what Ctrl+Z does
    EXPECT_TIMES(a, kOld);
    EXPECT_EQ(StampMenuUndo(), kNothingToUndo);
    CtrlZFrom(form->Button2);  // nothing left: nothing happens
    EXPECT_TIMES(a, kOld);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
}

}  // namespace
