// The drop choices of both areas' menus through the real window: a folder on the digest list
// with and without its files, going on past a failing name on both panels, and Varrow in the
// user's 送る menu. Every choice is made by a right-click and its key, as the user makes it.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include "app/send_to.h"
#include "files/file_names.h"
#include "files/text_encoding.h"
#include "framework/settings.h"
#include "files/system_error.h"
#include "tests/support/gui.h"
#include "tests/support/links.h"
#include "tests/support/main_window_test.h"
#include "tests/support/moments.h"
#include "tests/support/stamp_test.h"

namespace {

// Expected digest lines for the files the tests write holding "a", "b" and "c". SetUp chooses MD5,
// so the listings are compared against these strings.
constexpr char kMd5a[] = "0cc175b9c0f1b6a831c399e269772661";
constexpr char kMd5b[] = "92eb5ffee6ae2fec3ad71c777531578f";
constexpr char kMd5c[] = "4a8a08f09d37b73795649038408b5f33";
// Expected digest line for an empty file, such as the zero-byte z.txt in the folder test.
constexpr char kMd5Empty[] = "d41d8cd98f00b204e9800998ecf8427e";

// 2024-02-29 12:00 in Berlin's winter.
const ULONGLONG kStamped = UtcFileTime(2024, 2, 29, 11, 0, 0);

// Deletes both drop choices from the user's registry key, so each test starts from the program's
// defaults and leaves neither behind. The call's result is ignored, so a value that is already
// absent does not matter.
void ClearChoices() {
    for (const wchar_t* name : {L"GoOnPastFailures", L"DigestFolderContents"})
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", name);
}

// Joins lines with CRLF and puts no break at the end, the form that MemoText returns. For example,
// {"x", "y"} gives "x\r\ny", and an empty list gives "".
std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

// Builds the box text for a file that another handle holds open: the quoted name, the system's
// sharing-violation text, then the closing phrase. A lone failure adds "." and going on adds a
// newline and a count line.
std::string SharingViolation(const std::string& name) {
    return "ファイル \"" + name + "\". " + SystemErrorText(ERROR_SHARING_VIOLATION) +
           " は開けません";
}

// Drives the real main window with MD5 chosen and both choices cleared. Every message box is
// recorded in boxes, and the test files live in dir.
class DropChoicesTest : public MainWindowTest {
  protected:
    // The choices are cleared and the algorithm written before the base SetUp creates the window,
    // so the window reads them when it starts. The window is then brought to the front and the
    // loop run until idle, so the right-clicks and keys that follow reach it.
    void SetUp() override {
        ClearChoices();
        WriteSettingString(L"DigestAlgorithm", "MD5");
        MainWindowTest::SetUp();
        ::SetForegroundWindow(form->WindowHandle());
        RunLoopUntilIdle();
    }
    // The base teardown runs first, so the window has closed before the choices are deleted.
    void TearDown() override {
        MainWindowTest::TearDown();
        ClearChoices();
    }
    std::vector<ShownMenuItem> DigestMenu(std::initializer_list<WORD> keys) {
        return OpenMenuAndPress([&] { SendRightClick(form->memMD5Digest->WindowHandle()); }, keys);
    }
    // Same as DigestMenu, but the right-click goes to Panel1, the stamping area.
    std::vector<ShownMenuItem> StampMenu(std::initializer_list<WORD> keys) {
        return OpenMenuAndPress([&] { SendRightClick(form->Panel1->WindowHandle()); }, keys);
    }
    // The state the digest list's menu shows for an item.
    UINT DigestItemState(const std::string& caption) {
        // Esc closes the menu without choosing anything. The state is read from the items listed
        // while the menu was open.
        for (const ShownMenuItem& item : DigestMenu({VK_ESCAPE})) {
            if (item.text == caption)
                return item.state;
        }
        // A missing caption fails the test. The 0 returned then compares as unchecked in the
        // caller.
        ADD_FAILURE() << "no item " << caption;
        return 0;
    }
    // Names go from UTF-8 to UTF-16 and are dropped as a wide-character list on Panel2.
    void DropOnDigestList(const std::vector<std::string>& names) {
        std::vector<std::wstring> wide;
        for (const std::string& name : names)
            wide.push_back(Utf8ToWide(name));
        SendWideDrop(form->Panel2->WindowHandle(), wide);
    }
    // Sets the file's times to StampTest::kOld, so a later stamp or undo shows as a change from
    // that value.
    std::string OldFile(const std::string& name, const std::string& content = "x") {
        const std::string path = dir.File(name, content);
        SetTimesOf(path, StampTest::kOld);
        return path;
    }

    RecordedBoxes boxes;
    TempDir dir;
};

// The tree under root holds a.txt, B.txt and z.txt at the top and c.txt in sub. The empty folder
// adds nothing, so four files lie below root.
TEST_F(DropChoicesTest, AFolderFailsToOpenUntilItsFilesAreChosenThenTheyAreListedInNameOrder) {
    const std::string root = dir.Folder("root");
    const std::string a = dir.File("root\\a.txt", "a"), b = dir.File("root\\B.txt", "b");
    dir.Folder("root\\sub");
    const std::string deep = dir.File("root\\sub\\c.txt", "c");
    dir.Folder("root\\sub\\empty");
    const std::string z = dir.File("root\\z.txt", "");
    const std::string beside = dir.File("beside.txt", "a");

    // The second beside comes after the folder and is never listed, so the drop ends at the
    // folder.
    DropOnDigestList({beside, root, beside});
    EXPECT_EQ(MemoText(), Lines({beside, kMd5a}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.starts_with("ファイル \"" + root + "\". "))
        << boxes.Boxes()[0].text;

    DigestMenu({'L'});
    // The same key, pressed once more, would clear the item again. Here it shows checked and is
    // stored as 1.
    DigestMenu({'F'});
    EXPECT_EQ(DigestItemState("フォルダーの中のファイルも計算(&F)"), UINT{MF_CHECKED});
    EXPECT_EQ(ReadSettingDword(L"DigestFolderContents"), 1u);
    // beside and a.txt both hold "a", so a.txt's digest is followed by the same-content note.
    DropOnDigestList({beside, root});
    // Each folder's files in name order (case aside), then its subfolders' files; no line for
    // a folder itself.
    EXPECT_EQ(MemoText(), Lines({beside, kMd5a, a, kMd5a, "1 行目と同じ内容", b, kMd5b, z,
                                 kMd5Empty, deep, kMd5c}));
    // Five entries: beside plus the four files. Folders add none.
    EXPECT_EQ(form->DigestList->Entries().size(), 5u);
    // Still one box, because the second drop raised none.
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    // Kept for the next start.
    delete form;
    // A fresh window reads the stored choice when it starts, so the item is still checked.
    form = Application->CreateForm<TfrmVarrow>();
    form->Show();
    ::SetForegroundWindow(form->WindowHandle());
    RunLoopUntilIdle();
    EXPECT_EQ(DigestItemState("フォルダーの中のファイルも計算(&F)"), UINT{MF_CHECKED});
}

// Four names: a opens, held is locked by holder, gone does not exist, and c opens.
TEST_F(DropChoicesTest, TheDigestListStopsAtAFailingNameUnlessToldToGoOn) {
    const std::string a = dir.File("a.txt", "a"), held = dir.File("held.txt", "h"),
                      gone = dir.Path("gone.txt"), c = dir.File("c.txt", "c");
    HeldOpen holder(held);

    DropOnDigestList({a, held, gone, c});
    // Without going on, only a is listed, and the box for the first failure ends with a plain ".".
    EXPECT_EQ(MemoText(), Lines({a, kMd5a}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, SharingViolation(held) + ".");

    DigestMenu({'L'});
    DigestMenu({'E'});
    EXPECT_EQ(ReadSettingDword(L"GoOnPastFailures"), 1u);
    // Going on, each failing name gets its own line with the system's reason. The box gives the
    // first failure and the count: 2 of 4 failed.
    DropOnDigestList({a, held, gone, c});
    EXPECT_EQ(MemoText(),
              Lines({a, kMd5a, held, "開けません: " + SystemErrorText(ERROR_SHARING_VIOLATION),
                     gone, "開けません: " + SystemErrorText(ERROR_FILE_NOT_FOUND), c, kMd5c}));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text,
              SharingViolation(held) + "\n全 4 個のうち 2 個のダイジェストを計算できませんでした.");
    // Only what was digested is a checksum entry.
    ASSERT_EQ(form->DigestList->Entries().size(), 2u);
    // Entry 1 is c, because the two failures made no entry.
    EXPECT_EQ(form->DigestList->Entries()[1].name, c);

    // The one choice shows in the stamping area's menu too.
    EXPECT_EQ(StampMenu({VK_ESCAPE})[6], (ShownMenuItem{"エラーがあっても続ける(&E)", MF_CHECKED}));
}

// A dropped link is never entered; with the folders' files chosen it would otherwise vanish
// without a word. It is a failure as any other: in the list when going on, in the end's count.
TEST_F(DropChoicesTest, ADroppedLinkThatIsNotEnteredIsSaidAsAFailure) {
    const std::string a = dir.File("a.txt", "a"), c = dir.File("c.txt", "c");
    dir.Folder("outside");
    dir.File("outside\\b.txt", "b");
    const std::string link = dir.Path("link");
    // Where a folder link cannot be made, the test is skipped rather than failed.
    if (MakeFolderLink(link, dir.Path("outside")) == nullptr)
        GTEST_SKIP() << "no link to a folder can be made here";
    // Removes the link when the scope ends, however the test ends.
    const struct Removal {
        std::string link;
        ~Removal() { RemoveFolderLink(link); }
    } removal{link};
    // The program's text for a link it does not enter. It follows "." in the lone box and "開けません:
    // " in the list.
    const std::string said = link + ": リンクなので中に入りません";
    // Folder contents are chosen first, so the link is the only thing keeping its folder's files
    // out.
    DigestMenu({'F'});
    DropOnDigestList({a, link, c});
    EXPECT_EQ(MemoText(), Lines({a, kMd5a}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, said + ".");

    DigestMenu({'L'});
    DigestMenu({'E'});
    DropOnDigestList({a, link, c});
    // Going on, the link is listed as a failure and c is still digested. The count is 1 of 3.
    EXPECT_EQ(MemoText(), Lines({a, kMd5a, link, "開けません: " + said, c, kMd5c}));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text,
              said + "\n全 3 個のうち 1 個のダイジェストを計算できませんでした.");
}

// Each holder keeps held open only for its own drop and closes at the end of its block.
TEST_F(DropChoicesTest, TheStampPanelGoesOnPastAFailingNameWhenToldAndUndoesWhatItStamped) {
    const std::string a = OldFile("a.txt"), held = OldFile("held.txt"), c = OldFile("c.txt");
    {
        HeldOpen holder(held);
        DropOnStampPanel({a, held, c});
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, SharingViolation(held) + ".");
    // Stopped at held: a has the stamp on all three times, while c keeps its old times.
    EXPECT_TIMES(a, StampTest::All(kStamped));
    EXPECT_TIMES(c, StampTest::kOld);
    StampMenu({'U'});

    // The choice is set from the stamp menu and shows checked in the digest menu, since both menus
    // share one setting.
    StampMenu({'E'});
    EXPECT_EQ(DigestItemState("エラーがあっても続ける(&E)"), UINT{MF_CHECKED});
    {
        HeldOpen holder(held);
        DropOnStampPanel({a, held, c});
    }
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text,
              SharingViolation(held) + "\n全 3 個のうち 1 個の日付を設定できませんでした.");
    // Going on, a and c are stamped, held is untouched, and the box counts 1 of 3.
    EXPECT_TIMES(a, StampTest::All(kStamped));
    EXPECT_TIMES(held, StampTest::kOld);
    EXPECT_TIMES(c, StampTest::All(kStamped));

    // The undo gives back what the drop stamped, on both sides of the failure.
    SendKeys('Z', {VK_CONTROL});
    // The loop runs until idle, so Ctrl+Z is handled before the checks. No new box appears.
    RunLoopUntilIdle();
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    for (const std::string& f : {a, held, c})
        EXPECT_TIMES(f, StampTest::kOld);
}

// What a shortcut file points at, as the shell reads it.
struct ShortcutStart {
    // Both are empty when the shortcut cannot be read.
    std::string program, arguments;
};

// What a shortcut starts: the program and the arguments before the names sent.
ShortcutStart ShortcutStarts(const std::string& shortcut) {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    // Buffers sized in advance for GetPath and GetArguments, which write NUL-terminated text into
    // them.
    std::wstring target(MAX_PATH * 4, L'\0'), arguments(MAX_PATH, L'\0');
    // Each step runs only if the one before it succeeded. Any failure leaves both strings empty.
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkW, reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(Utf8ToWide(shortcut).c_str(), STGM_READ)) &&
        SUCCEEDED(link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, 0)) &&
        SUCCEEDED(link->GetArguments(arguments.data(), static_cast<int>(arguments.size())))) {
        // Cuts each buffer at the first NUL the calls wrote.
        target.resize(target.find(L'\0'));
        arguments.resize(arguments.find(L'\0'));
    } else {
        target.clear();
        arguments.clear();
    }
    // Releases whichever interfaces were obtained before COM is uninitialized.
    if (file != nullptr)
        file->Release();
    if (link != nullptr)
        link->Release();
    ::CoUninitialize();
    return {WideToUtf8(target), WideToUtf8(arguments)};
}

// True for any file or folder that exists. False when its attributes cannot be read.
bool FileThere(const std::string& path) {
    return ::GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Both shortcut files are deleted first, so the unchecked state at the start holds.
TEST_F(DropChoicesTest, SendToPutsAShortcutToTheProgramInTheUsersSendToFolderAndTakesItAway) {
    wchar_t* folder = nullptr;
    ASSERT_TRUE(
        SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_SendTo, KF_FLAG_CREATE, nullptr, &folder)));
    const std::string shortcut = WideToUtf8(folder) + "\\Varrow.lnk";
    const std::string verify = WideToUtf8(folder) + "\\Varrow で検証.lnk";
    ::CoTaskMemFree(folder);
    ::DeleteFileW(Utf8ToWide(shortcut).c_str());
    ::DeleteFileW(Utf8ToWide(verify).c_str());
    const std::string caption = "[送る] メニューに表示(&T)";
    // 0 means the item is unchecked.
    EXPECT_EQ(DigestItemState(caption), 0u);

    // The first 'T' makes both shortcuts, and the second removes both.
    DigestMenu({'T'});
    EXPECT_TRUE(FileThere(shortcut)) << shortcut;
    EXPECT_EQ(SendToShortcutPath(), shortcut);
    EXPECT_EQ(ShortcutStarts(shortcut).program, OwnProgramPath()) << "the running program";
    EXPECT_EQ(ShortcutStarts(shortcut).arguments, "");
    // The second item verifies the checksum files sent to it.
    EXPECT_EQ(SendToVerifyShortcutPath(), verify);
    EXPECT_EQ(ShortcutStarts(verify).program, OwnProgramPath());
    EXPECT_EQ(ShortcutStarts(verify).arguments, "/verify");
    EXPECT_EQ(DigestItemState(caption), UINT{MF_CHECKED});

    DigestMenu({'T'});
    EXPECT_FALSE(FileThere(shortcut));
    EXPECT_FALSE(FileThere(verify));
    EXPECT_EQ(DigestItemState(caption), 0u);
    // The streamed text is built only when the check fails, that is, when a box exists.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
}

}  // namespace
