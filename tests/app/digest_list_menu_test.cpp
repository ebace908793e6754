// The digest list's menu on the real main window: opened by the mouse and the keyboard, its items
// chosen by their keys, its shortcuts pressed from every control, its dialogs answered as the
// user answers them.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "app/Varrow.h"
#include "framework/application.h"
#include "framework/settings.h"
#include "files/text_encoding.h"
#include "tests/support/answer_file_dialog.h"
#include "tests/support/drop_watch.h"
#include "tests/support/gui.h"
#include "tests/support/hostile_names.h"
#include "tests/support/main_window_test.h"
#include "tests/support/temp_dir.h"

namespace {

// Expected MD5 of the content "abc" that the tests write into a.txt. The list, the copied and
// saved lines, and the verification output are all compared against it.
constexpr char kAbcMd5[] = "900150983cd24fb0d6963f7d28e17f72";
// Expected SHA-256 of the same content. It is used as the listed SHA-256 line, and it is also put
// on the clipboard as a 64-digit value for the list to compare with.
constexpr char kAbcSha256[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Returns the clipboard's Unicode text as UTF-8 so it can be compared with the memo. If the
// clipboard can't be opened, it returns a marker text so the failing assertion shows why. If no
// CF_UNICODETEXT data is present, it returns an empty string.
std::string ClipboardText() {
    std::string text;
    if (!::OpenClipboard(nullptr))
        return "(clipboard not open)";
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        // The locked block is read as a null-terminated wide string, and it is unlocked before the
        // clipboard is closed.
        text = WideToUtf8(static_cast<const wchar_t*>(::GlobalLock(data)));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// Seeds the clipboard with a known value so that a later copy can be seen to replace it.
// ASSERT_TRUE only returns from this void helper, so the calling test keeps running after that
// failure.
void PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // The size counts the terminating null: "before" is 6 characters, so 7 wide characters or 14
    // bytes. Once SetClipboardData succeeds, the system owns the moveable block, so it is not
    // freed here.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(::GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

// Each test starts from a foreground window with MD5 chosen and the three toggle values removed
// from the registry. It also gets a fresh temporary folder and a recorder of message boxes, which
// every test expects to stay empty.
class DigestListMenuTest : public MainWindowTest {
  protected:
    void SetUp() override {
        // The settings are written before the base SetUp creates the window, because a newly
        // created form reads the stored choice (the restart checks below depend on that).
        WriteSettingString(L"DigestAlgorithm", "MD5");
        // The values are deleted rather than written, so the window applies its own defaults.
        // Under those defaults TheMenu expects only the clipboard-compare toggle to be checked.
        for (const wchar_t* name :
             {L"GoOnPastFailures", L"DigestFolderContents", L"CompareClipboard"})
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", name);
        MainWindowTest::SetUp();
        ::SetForegroundWindow(form->WindowHandle());
        RunLoopUntilIdle();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        // Writes MD5 back after the window is gone, so a test that switched algorithms leaves
        // nothing behind for the next one.
        WriteSettingString(L"DigestAlgorithm", "MD5");
    }
    // The memo control holds the digest list. Right clicks go to it, and the select-all shortcut
    // must move focus to it.
    HWND List() const { return form->memMD5Digest->WindowHandle(); }
    // The message loop is drained so the next key goes to the newly focused control.
    void Focus(TWinControl* control) {
        ::SetFocus(control->WindowHandle());
        RunLoopUntilIdle();
    }
    // Drains the loop after the keys, so any command, answered dialog or list update has finished
    // before the test checks its result.
    void Press(WORD key, std::initializer_list<WORD> modifiers = {}) {
        SendKeys(key, modifiers);
        RunLoopUntilIdle();
    }
    // Right-clicks the list, presses the given keys in the menu that opens, and returns the items
    // as they were shown before those keys took effect.
    std::vector<ShownMenuItem> MenuByRightClick(std::initializer_list<WORD> keys) {
        return OpenMenuAndPress([&] { SendRightClick(List()); }, keys);
    }

    // Collects message boxes shown during a test; each test ends by expecting none.
    RecordedBoxes boxes;
    TempDir dir;
};

// Builds the expected 23 items. copy enables the copy item, listed enables select-all and clear,
// and entries enables copy-checksums and save. chosen decides which algorithm row is checked,
// including the all row via TDigestChoice::Every(). The third field is true only for the six
// algorithm rows.
std::vector<ShownMenuItem> TheMenu(bool copy, bool listed, bool entries,
                                   TDigestChoice chosen = TDigestAlgorithm::Md5) {
    // Undo is always greyed, and the verify, paste-compare and typed-compare items are never
    // greyed, since none of them needs a listed entry.
    const UINT grey = MF_GRAYED;
    const auto checkedIf = [chosen](TDigestChoice c) {
        // Only the matching row gets MF_CHECKED. For chosen == Sha256, only the SHA-256 row is
        // checked and the other five get 0.
        return chosen == c ? UINT{MF_CHECKED} : 0u;
    };
    return {
        {"元に戻す(&U)\tCtrl+Z", grey, false},
        {"", MF_SEPARATOR, false},
        {"コピー(&C)\tCtrl+C", copy ? 0 : grey, false},
        {"すべて選択(&A)\tCtrl+A", listed ? 0 : grey, false},
        {"", MF_SEPARATOR, false},
        {"チェックサムをコピー(&M)\tCtrl+Shift+C", entries ? 0 : grey, false},
        {"チェックサムファイルに保存(&S)...\tCtrl+S", entries ? 0 : grey, false},
        {"チェックサムファイルを検証(&O)...\tCtrl+O", 0, false},
        {"貼り付けた値と照合(&V)\tCtrl+V", 0, false},
        {"値を入力して照合...\tCtrl+Shift+V", 0, false},
        {"一覧を消去(&L)", listed ? 0 : grey, false},
        {"", MF_SEPARATOR, false},
        {"フォルダーの中のファイルも計算(&F)", 0, false},
        {"エラーがあっても続ける(&E)", 0, false},
        {"クリップボードの値と照合する", MF_CHECKED, false},
        {"[送る] メニューに表示(&T)", 0, false},
        {"", MF_SEPARATOR, false},
        {"MD5(&5)", checkedIf(TDigestAlgorithm::Md5), true},
        {"SHA-1(&1)", checkedIf(TDigestAlgorithm::Sha1), true},
        {"SHA-256(&2)", checkedIf(TDigestAlgorithm::Sha256), true},
        {"SHA-512(&H)", checkedIf(TDigestAlgorithm::Sha512), true},
        {"CRC32(&R)", checkedIf(TDigestAlgorithm::Crc32), true},
        {"すべて(&W)", checkedIf(TDigestChoice::Every()), true},
    };
}

}  // namespace

TEST_F(DigestListMenuTest, TheMenuReplacesTheTextBoxsOwnAndGreysWhatHasNothingToActOn) {
    // With nothing dropped, Esc closes the menu, and every item that acts on the text or on
    // entries is grey.
    EXPECT_EQ(MenuByRightClick({VK_ESCAPE}), TheMenu(false, false, false));

    const std::string a = dir.File("a.txt", "abc");
    // One dropped file gives memo text and one entry, so the select, clear, copy-checksums and
    // save items are enabled. Copy stays grey because nothing is selected yet.
    SendDrop(form->Panel2->WindowHandle(), {a});
    Focus(form->memMD5Digest);
    // The Applications key opens the same menu from the keyboard, and 'A' selects the whole memo.
    EXPECT_EQ(OpenMenuAndPress([&] { SendKeys(VK_APPS); }, {'A'}), TheMenu(false, true, true));
    // すべて選択, then コピー from Shift+F10's menu.
    PutOnClipboard(L"before");
    // With the selection from the previous step in place, copy is enabled, and 'C' replaces the
    // seeded clipboard value with the whole memo.
    EXPECT_EQ(OpenMenuAndPress([&] { SendKeys(VK_F10, {VK_SHIFT}); }, {'C'}),
              TheMenu(true, true, true));
    EXPECT_EQ(ClipboardText(), MemoText());

    // 一覧を消去: an empty list, and the next drop lists from the top.
    EXPECT_EQ(MenuByRightClick({'L'}).size(), 23u);
    EXPECT_EQ(MemoText(), "");
    EXPECT_TRUE(form->DigestList->Entries().empty());
    // After clearing, this drop must produce only its own block, not text appended after the old
    // one.
    SendDrop(form->Panel2->WindowHandle(), {a});
    // One MD5 file is listed as its full path, CRLF, then the digest, with no line break after the
    // last line.
    EXPECT_EQ(MemoText(), a + "\r\n" + kAbcMd5);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each shortcut is pressed with focus on each of five controls in turn, and each must act on the
// list.
TEST_F(DigestListMenuTest, TheShortcutsWorkFromEveryControl) {
    const std::string a = dir.File("a.txt", "abc"), b = dir.File("b.txt", "");
    SendDrop(form->Panel2->WindowHandle(), {a, b});
    // In MD5, copy-checksums writes one line per entry: digest, space, asterisk, full path and
    // CRLF. The empty b.txt supplies the second value.
    const std::string checksums = std::string(kAbcMd5) + " *" + a + "\r\n" +
                                  "d41d8cd98f00b204e9800998ecf8427e *" + b + "\r\n";
    for (TWinControl* control :
         std::initializer_list<TWinControl*>{form->DateTimePicker1, form->DateTimePicker2,
                                             form->Button1, form->Button2, form->memMD5Digest}) {
        PutOnClipboard(L"before");
        Focus(control);
        Press('C', {VK_CONTROL, VK_SHIFT});
        EXPECT_EQ(ClipboardText(), checksums);
        Focus(control);
        // Ctrl+A from any control selects the list's text and moves focus to the list.
        Press('A', {VK_CONTROL});
        EXPECT_EQ(::GetFocus(), List());
        Focus(control);
        // Focus is moved away again first, so this shows that Ctrl+C from another control still
        // copies the list's whole selection.
        Press('C', {VK_CONTROL});
        EXPECT_EQ(ClipboardText(), MemoText()) << "the whole list was selected";
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Presses each algorithm key in turn. Each menu still shows the previous choice checked, and then
// the heading, the stored setting and the next drop all follow the new choice.
TEST_F(DigestListMenuTest, EachDigestIsChosenByItsKeyHeadsThePanelAndSurvivesARestart) {
    const std::string a = dir.File("a.txt", "abc");
    // heading is the name shown in Label2, and stored is the registry spelling, which has no
    // hyphen. digest is the value expected for the "abc" content.
    const struct {
        WORD key;
        TDigestAlgorithm algorithm;
        const char* heading;
        const char* stored;
        const char* digest;
    } choices[] = {
        {'1', TDigestAlgorithm::Sha1, "SHA-1", "SHA1", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {'2', TDigestAlgorithm::Sha256, "SHA-256", "SHA256", kAbcSha256},
        {'H', TDigestAlgorithm::Sha512, "SHA-512", "SHA512",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a"
         "3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {'R', TDigestAlgorithm::Crc32, "CRC32", "CRC32", "352441c2"},
        {'5', TDigestAlgorithm::Md5, "MD5", "MD5", kAbcMd5},
    };
    // The drop before the loop keeps entries present, so the entry items are enabled in every
    // expected menu.
    SendDrop(form->Panel2->WindowHandle(), {a});
    // Holds the choice in force when the menu opens. It starts at MD5 from SetUp and ends at MD5,
    // because the last row presses '5'.
    TDigestChoice before = TDigestAlgorithm::Md5;
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.heading);
        // The menu shows the choice in force, and its key makes the next one.
        EXPECT_EQ(MenuByRightClick({choice.key}), TheMenu(false, true, true, before));
        EXPECT_EQ(WindowText(form->Label2->WindowHandle()),
                  std::string("ドロップしたファイルの") + choice.heading + "ダイジェストを生成:");
        EXPECT_EQ(ReadSettingString(L"DigestAlgorithm"), choice.stored);
        SendDrop(form->Panel2->WindowHandle(), {a});
        // Earlier drops stay in the list, so only the newest entry is checked for the new
        // algorithm's value.
        EXPECT_EQ(form->DigestList->Entries().back().hex, choice.digest);
        // The memo holds every drop so far, so the search only confirms that the new digest
        // appears at the start of a line.
        EXPECT_NE(MemoText().find(std::string("\r\n") + choice.digest), std::string::npos);
        before = choice.algorithm;
    }

    // A new window reads the choice.
    MenuByRightClick({'R'});
    // Deleting and recreating the form makes the new window read CRC32 from the stored setting
    // when it is created.
    delete form;
    form = Application->CreateForm<TfrmVarrow>();
    form->Show();
    ::SetForegroundWindow(form->WindowHandle());
    RunLoopUntilIdle();
    EXPECT_EQ(WindowText(form->Label2->WindowHandle()),
              "ドロップしたファイルのCRC32ダイジェストを生成:");
    SendDrop(form->Panel2->WindowHandle(), {a});
    // CRC32 is listed as eight hex digits.
    EXPECT_EQ(MemoText(), a + "\r\n" + "352441c2");
    // The new window's menu shows CRC32 checked before '5' switches back, and the stored value
    // then confirms MD5.
    EXPECT_EQ(MenuByRightClick({'5'}), TheMenu(false, true, true, TDigestAlgorithm::Crc32));
    EXPECT_EQ(ReadSettingString(L"DigestAlgorithm"), "MD5");

    // A value the program never writes means MD5.
    for (const char* unknown : {"WHIRLPOOL", "sha1", ""}) {
        WriteSettingString(L"DigestAlgorithm", unknown);
        delete form;
        form = Application->CreateForm<TfrmVarrow>();
        form->Show();
        // Only Choice() is checked here, so the window is not brought to the foreground.
        EXPECT_EQ(form->DigestList->Choice(), TDigestChoice(TDigestAlgorithm::Md5)) << unknown;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// すべて: chosen by its key, stored and named in the heading; each dropped file listed under its
// name with one labelled line per algorithm, each an entry: copied and saved as tagged lines that
// verify, a clipboard value of any length marking its line, and two files compared as files.
TEST_F(DigestListMenuTest, EveryAlgorithmListsLabelledLinesThatCopySaveAndVerify) {
    // copyOfA has the same bytes as a, so the two-file comparison can report a match.
    const std::string a = dir.File("a.txt", "abc"), b = dir.File("b.txt", "");
    const std::string copyOfA = dir.File("copy of a.txt", "abc");
    // The values are in the fixed order MD5, SHA-1, SHA-256, SHA-512, CRC32, matching labels and
    // tags by index.
    const std::vector<std::string> abc = {
        kAbcMd5, "a9993e364706816aba3e25717850c26c9cd0d89d", kAbcSha256,
        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a"
        "3feebbd454d4423643ce80e2a9ac94fa54ca49f",
        "352441c2"};
    const std::vector<std::string> empty = {
        "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
        "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2"
        "877eec2f63b931bd47417a81a538327af927da3e",
        "00000000"};
    // labels prefix the memo lines in the all-algorithms mode, and tags prefix the copied and
    // saved lines.
    const char* const labels[] = {"MD5: ", "SHA-1: ", "SHA-256: ", "SHA-512: ", "CRC32: "};
    const char* const tags[] = {"MD5 (", "SHA1 (", "SHA256 (", "SHA512 (", "CRC32 ("};
    // A file's lines in the list, with a note after the line of the value's algorithm.
    const auto listed = [&](const std::string& name, const std::vector<std::string>& hexes,
                            int noteAfter = -1,
                            const std::string& note = "クリップボードの値と一致 (SHA-256)") {
        // noteAfter 2 puts the note after the SHA-256 line, while the default -1 adds no note.
        std::string text = name;
        for (int i = 0; i < 5; ++i) {
            text += std::string("\r\n") + labels[i] + hexes[static_cast<std::size_t>(i)];
            if (i == noteAfter)
                text += "\r\n" + note;
        }
        return text;
    };
    // Writes five lines per file, each of the form "TAG (name) = hex" followed by CRLF.
    const auto tagged = [&](const std::string& name, const std::vector<std::string>& hexes) {
        std::string text;
        for (int i = 0; i < 5; ++i)
            text += tags[i] + name + ") = " + hexes[static_cast<std::size_t>(i)] + "\r\n";
        return text;
    };

    // The returned menu is the one shown before 'W' took effect, so it still has MD5 checked.
    EXPECT_EQ(MenuByRightClick({'W'}), TheMenu(false, false, false));
    EXPECT_EQ(WindowText(form->Label2->WindowHandle()),
              "ドロップしたファイルのすべてのダイジェストを生成:");
    EXPECT_EQ(ReadSettingString(L"DigestAlgorithm"), "ALL");
    // Reopening the menu shows the all row checked, and with nothing listed the entry items stay
    // grey.
    EXPECT_EQ(MenuByRightClick({VK_ESCAPE}), TheMenu(false, false, false, TDigestChoice::Every()));

    // A 64-digit value on the clipboard marks the SHA-256 line of its file.
    PutOnClipboard(Utf8ToWide(kAbcSha256));
    SendDrop(form->Panel2->WindowHandle(), {a, b});
    // a's block gets the match note after its SHA-256 line, and b's block gets no note. With two
    // files dropped, a final line reports that their contents differ.
    EXPECT_EQ(MemoText(), listed(a, abc, 2) + "\r\n" + listed(b, empty) +
                              "\r\n2 つのファイルの内容は異なります");
    // Each file adds one entry per algorithm, so 2 × 5 = 10, ordered by file and then by
    // algorithm. Index 7 is therefore b's third entry, which is SHA-256.
    ASSERT_EQ(form->DigestList->Entries().size(), 10u);
    EXPECT_EQ(form->DigestList->Entries()[7].algorithm, TDigestAlgorithm::Sha256);
    EXPECT_EQ(form->DigestList->Entries()[7].hex, empty[2]);

    Press('C', {VK_CONTROL, VK_SHIFT});
    // The copy names each file by its full path.
    EXPECT_EQ(ClipboardText(), tagged(a, abc) + tagged(b, empty));
    const std::string sums = dir.Path("checksums.txt");
    {
        // The dialog is answered with sums, and the answer's seen fields report what the save
        // dialog showed.
        AnswerFileDialog answer(sums);
        Press('S', {VK_CONTROL});
        // In the all mode the suggested name ends in .txt, not in one algorithm's extension.
        EXPECT_EQ(answer.seen.suggestedName, "checksums.txt");
    }
    // The saved file names each file relative to the checksum file's folder, unlike the copy.
    EXPECT_EQ(ContentOf(sums), tagged("a.txt", abc) + tagged("b.txt", empty));
    // Clearing first means that, after verification, the memo ends with the totals line that is
    // checked.
    MenuByRightClick({'L'});
    {
        AnswerFileDialog answer(sums);
        Press('O', {VK_CONTROL});
    }
    // All ten tagged lines read back as matches.
    EXPECT_TRUE(MemoText().ends_with("検証結果: 一致 10 / 不一致 0 / 開けません 0 / 読めない行 0"))
        << MemoText();

    // Two files alike: one note, naming the first file's line.
    MenuByRightClick({'L'});
    // Replacing the SHA-256 value keeps this drop free of clipboard notes.
    PutOnClipboard(L"before");
    SendDrop(form->Panel2->WindowHandle(), {a, copyOfA});
    // Alike contents give a note naming the first file's line instead of the differ line.
    EXPECT_EQ(MemoText(), listed(a, abc) + "\r\n" + listed(copyOfA, abc) + "\r\n1 行目と同じ内容");
    // A value of another length is answered from the entries: a second read of the files would
    // add notes beneath the other algorithms' lines.
    form->DigestList->CompareWith({{TDigestAlgorithm::Sha512, abc[3]}, TValueSource::Typed},
                                  NoProgress());
    const std::string typed = "入力した値と一致 (SHA-512)";
    // Both files share the typed SHA-512 value, so each block gets the note at index 3. The
    // same-content line stays last.
    EXPECT_EQ(MemoText(), listed(a, abc, 3, typed) + "\r\n" + listed(copyOfA, abc, 3, typed) +
                              "\r\n1 行目と同じ内容");

    // A new window reads the choice.
    delete form;
    form = Application->CreateForm<TfrmVarrow>();
    form->Show();
    // The all choice, stored as "ALL", is read back by the new window.
    EXPECT_EQ(form->DigestList->Choice(), TDigestChoice::Every());
    EXPECT_EQ(WindowText(form->Label2->WindowHandle()),
              "ドロップしたファイルのすべてのダイジェストを生成:");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DigestListMenuTest, SaveThenVerifyGivesMatchesThenTheChangedFileMismatches) {
    const std::string a = dir.File("a.txt", "abc"), b = dir.File("b.txt", "");
    SendDrop(form->Panel2->WindowHandle(), {a, b});
    const std::string sums = dir.Path("sums.md5");
    {
        // The first save goes to a path that doesn't exist yet, so no overwrite question is asked.
        // The second save to the same path asks.
        AnswerFileDialog answer(sums);
        Press('S', {VK_CONTROL});
        EXPECT_EQ(answer.seen.suggestedName, "checksums.md5");
        EXPECT_EQ(answer.seen.caption, "チェックサム ファイルに保存");
        EXPECT_FALSE(answer.seen.askedToOverwrite);
    }
    // MD5 lines are the digest, space, asterisk and the name relative to the checksum file's
    // folder, each followed by CRLF.
    EXPECT_EQ(ContentOf(sums),
              std::string(kAbcMd5) + " *a.txt\r\n" + "d41d8cd98f00b204e9800998ecf8427e *b.txt\r\n");
    {
        AnswerFileDialog answer(sums);
        Press('S', {VK_CONTROL});
        EXPECT_TRUE(answer.seen.askedToOverwrite);
    }
    // Verification appends after the existing text, so the earlier memo is kept to check the exact
    // tail.
    const std::string listed = MemoText();
    {
        AnswerFileDialog answer(sums);
        Press('O', {VK_CONTROL});
        EXPECT_EQ(answer.seen.caption, "チェックサム ファイルを検証");
    }
    // The output is a heading with the checksum file's path, then each file's full path, then its
    // digest followed by two spaces and the result, then the totals.
    EXPECT_EQ(MemoText(), listed + "\r\nチェックサムファイルの検証: " + sums + "\r\n" + a + "\r\n" +
                              kAbcMd5 + "  一致\r\n" + b +
                              "\r\nd41d8cd98f00b204e9800998ecf8427e  一致\r\n" +
                              "検証結果: 一致 2 / 不一致 0 / 開けません 0 / 読めない行 0");
    // Verified lines are no entries.
    EXPECT_EQ(form->DigestList->Entries().size(), 2u);

    // New content for b.txt means its saved line no longer matches.
    dir.File("b.txt", "changed");
    MenuByRightClick({'L'});
    {
        AnswerFileDialog answer(sums);
        // The menu's 'O' item starts the same verification as Ctrl+O.
        MenuByRightClick({'O'});
    }
    const std::string text = MemoText();
    // The computed digest, and beside it the one the checksum file expects.
    EXPECT_NE(text.find(b + "\r\n8977dfac2f8e04cb96e66882235f5aba  不一致 (期待値 "
                            "d41d8cd98f00b204e9800998ecf8427e)\r\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("検証結果: 一致 1 / 不一致 1 / 開けません 0 / 読めない行 0"))
        << text;
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each algorithm is chosen, two files are dropped and saved, and the saved file must read back as
// two matches.
TEST_F(DigestListMenuTest, EveryAlgorithmSavesWithItsOwnNameAndLinesAndVerifiesBack) {
    const std::string a = dir.File("a.txt", "abc"), b = dir.File("b.txt", "");
    const struct {
        WORD key;
        const char* suggested;
        std::string content;  // of the saved file
    } choices[] = {
        {'1', "checksums.sha1",
         "a9993e364706816aba3e25717850c26c9cd0d89d *a.txt\r\n"
         "da39a3ee5e6b4b0d3255bfef95601890afd80709 *b.txt\r\n"},
        {'2', "checksums.sha256",
         std::string(kAbcSha256) +
             " *a.txt\r\n"
             "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 *b.txt\r\n"},
        {'H', "checksums.sha512",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a"
         "3feebbd454d4423643ce80e2a9ac94fa54ca49f *a.txt\r\n"
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2"
         "877eec2f63b931bd47417a81a538327af927da3e *b.txt\r\n"},
        {'R', "checksums.sfv", "a.txt 352441C2\r\nb.txt 00000000\r\n"},
        {'5', "checksums.md5",
         std::string(kAbcMd5) + " *a.txt\r\nd41d8cd98f00b204e9800998ecf8427e *b.txt\r\n"},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.suggested);
        MenuByRightClick({choice.key});
        SendDrop(form->Panel2->WindowHandle(), {a, b});
        const std::string sums = dir.Path(choice.suggested);
        {
            AnswerFileDialog answer(sums);
            Press('S', {VK_CONTROL});
            EXPECT_EQ(answer.seen.suggestedName, choice.suggested);
        }
        // Only the .sfv format puts the name first and writes the digest in upper case. The other
        // formats write the lower-case digest, then an asterisk and the name.
        EXPECT_EQ(ContentOf(sums), choice.content);
        // Clearing before verifying makes the totals line the memo's end. Clearing afterwards lets
        // the next algorithm's drop start from an empty list.
        MenuByRightClick({'L'});
        {
            AnswerFileDialog answer(sums);
            Press('O', {VK_CONTROL});
        }
        EXPECT_TRUE(
            MemoText().ends_with("検証結果: 一致 2 / 不一致 0 / 開けません 0 / 読めない行 0"))
            << MemoText();
        MenuByRightClick({'L'});
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The names the command line's lines are tested with, through the window's Save and verify: in
// every algorithm's file each reads back as its own file, which then fails once changed.
TEST_F(DigestListMenuTest, HostileNamesSaveAndVerifyBackAsTheirOwnFiles) {
    std::vector<std::wstring> files;  // wide, as the shell drops names outside the code page
    // Each file's content includes its own name, so the digests are distinct, and a line read back
    // against the wrong file would mismatch.
    for (const std::string& name : kHostileNames)
        files.push_back(Utf8ToWide(dir.File(name, "content of " + name)));
    const std::string count = std::to_string(kHostileNames.size());
    for (const auto& [key, suggested] :
         {std::pair{'5', "checksums.md5"}, std::pair{'1', "checksums.sha1"},
          std::pair{'2', "checksums.sha256"}, std::pair{'H', "checksums.sha512"},
          std::pair{'R', "checksums.sfv"}}) {
        SCOPED_TRACE(suggested);
        // The previous pass left every file changed, so the original content is restored before
        // this pass saves.
        for (std::size_t i = 0; i < files.size(); ++i)
            dir.File(kHostileNames[i], "content of " + kHostileNames[i]);
        MenuByRightClick({static_cast<WORD>(key)});
        SendWideDrop(form->Panel2->WindowHandle(), files);
        const std::string sums = dir.Path(suggested);
        {
            AnswerFileDialog answer(sums);
            Press('S', {VK_CONTROL});
        }
        // The first round verifies the fresh save, where all lines match. The files are then
        // rewritten, so the second round expects every line to mismatch.
        for (const std::string& expected :
             {"一致 " + count + " / 不一致 0", "一致 0 / 不一致 " + count}) {
            MenuByRightClick({'L'});
            {
                AnswerFileDialog answer(sums);
                Press('O', {VK_CONTROL});
            }
            EXPECT_TRUE(
                MemoText().ends_with("検証結果: " + expected + " / 開けません 0 / 読めない行 0"))
                << ContentOf(sums) << MemoText();
            for (std::size_t i = 0; i < files.size(); ++i)
                dir.File(kHostileNames[i], "changed " + kHostileNames[i]);
        }
        MenuByRightClick({'L'});
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// While a long verification runs, its share must show in the caption, Esc must stop it, and only
// the items that finished may be reported.
TEST_F(DigestListMenuTest, ALongVerificationShowsItsShareAndStopsOnEscWithWholeItemsOnly) {
    const std::string a = dir.File("a.txt", "abc");
    // An 8 GiB sparse file (8 << 30 bytes) makes hashing slow enough for the caption to be read
    // and Esc to arrive before the file is done.
    SparseFile(dir, "big.bin", 8LL << 30);
    const std::string sums = dir.File(
        "sums.md5", std::string(kAbcMd5) + " *a.txt\r\n" + std::string(32, '0') + " *big.bin\r\n");
    HWND window = form->WindowHandle();
    // Another thread reads the caption as another program would, and presses Esc once it shows
    // a share.
    std::string caption;
    // Polls at most 3000 times at 10 ms until the caption starts with "Varrow - ".
    // SMTO_ABORTIFHUNG with a 2-second timeout keeps a hung window from blocking a poll. Esc is
    // posted even if no share was seen, so the verification still ends.
    std::thread other([&] {
        for (int i = 0; i < 3000 && caption.rfind("Varrow - ", 0) != 0; ++i) {
            wchar_t text[64] = {};
            DWORD_PTR got = 0;
            if (::SendMessageTimeoutW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text),
                                      SMTO_ABORTIFHUNG, 2000, &got))
                caption = WideToUtf8(text);
            ::Sleep(10);
        }
        ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    });
    {
        AnswerFileDialog answer(sums);
        Press('O', {VK_CONTROL});
    }
    // Joining the thread before reading caption makes its last write visible here.
    other.join();
    EXPECT_TRUE(caption.ends_with("%")) << caption;
    // a.txt finished before the stop and is reported in full. The stop line counts 1 of 2 items,
    // and big.bin gets no result line.
    EXPECT_EQ(MemoText(), "チェックサムファイルの検証: " + sums + "\r\n" + a + "\r\n" + kAbcMd5 +
                              "  一致\r\n中止しました (2 個のうち 1 個)");
    // Once stopped, the caption no longer carries a share.
    EXPECT_EQ(WindowText(window), "Varrow");
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Names in subfolders are saved with forward slashes relative to the checksum file. On
// verification, each bad or unopenable line is reported at its place in the file.
TEST_F(DigestListMenuTest, SubfoldersAreSavedWithSlashesAndBadLinesAreShownInTheirPlaces) {
    dir.Folder("sub");
    dir.Folder("sub\\\xE6\xB7\xB1\xE3\x81\x84");  // sub\深い
    const std::string a = dir.File("a.txt", "abc");
    const std::string nested =
        dir.File("sub\\\xE6\xB7\xB1\xE3\x81\x84\\\xE3\x83\x8D\xE3\x82\xB9\xE3\x83\x88.txt", "");
    // The wide drop passes the non-ANSI names intact.
    SendWideDrop(form->Panel2->WindowHandle(), {Utf8ToWide(a), Utf8ToWide(nested)});
    const std::string sums = dir.Path("sums.md5");
    // The save and verify dialogs must both offer these two filters, in this order.
    const std::vector<std::string> fileTypes = {
        "チェックサム ファイル (*.md5;*.md5sum;*.sha1;*.sha1sum;*.sha256;*.sha256sum;*.sha512;"
        "*.sha512sum;*.sfv;*SUMS;*SUMS.txt)",
        "すべてのファイル (*.*)"};
    {
        AnswerFileDialog answer(sums);
        Press('S', {VK_CONTROL});
        EXPECT_EQ(answer.seen.fileTypes, fileTypes);
    }
    // The backslashes in the nested relative name are written as '/'.
    EXPECT_EQ(ContentOf(sums),
              std::string(kAbcMd5) +
                  " *a.txt\r\nd41d8cd98f00b204e9800998ecf8427e *sub/\xE6\xB7\xB1\xE3"
                  "\x81\x84/\xE3\x83\x8D\xE3\x82\xB9\xE3\x83\x88.txt\r\n");

    // The rewritten file has five lines: a malformed line, the two saved lines, a UNC path and a
    // drive-relative name.
    dir.File("sums.md5", "not a line\r\n" + ContentOf(sums) +
                             "900150983cd24fb0d6963f7d28e17f72 *\\\\server\\share\\a.txt\r\n" +
                             std::string(32, '0') + " *C:a.txt\r\n");
    MenuByRightClick({'L'});
    {
        AnswerFileDialog answer(sums);
        Press('O', {VK_CONTROL});
        EXPECT_EQ(answer.seen.fileTypes, fileTypes);
    }
    EXPECT_EQ(
        MemoText(),
        "チェックサムファイルの検証: " + sums +
            "\r\n1 行目\r\n読めない行: チェックサムの行の形ではありません\r\n" + a + "\r\n" +
            kAbcMd5 + "  一致\r\n" + nested + "\r\nd41d8cd98f00b204e9800998ecf8427e  一致\r\n" +
            "\\\\server\\share\\a.txt\r\n開けません: 別のコンピューター \"server\" のファイルは、"
            "チェックサムファイルが同じコンピューターにあるときだけ開きます\r\n5 行目\r\n"
            "読めない行: ドライブのカレントフォルダーからの名前 (\"C:名前\" の形) は使えません\r\n"
            "検証結果: 一致 2 / 不一致 0 / 開けません 1 / 読めない行 2");
    EXPECT_TRUE(boxes.Boxes().empty());
}
