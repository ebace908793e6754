// File names of any character and any length, from the drop handle to the file, the digest
// listing and the message, through the real window.
#include <gtest/gtest.h>

#include "app/Varrow.h"
#include "framework/application.h"
#include "files/text_encoding.h"
#include "tests/support/gui.h"
#include "tests/support/main_window_test.h"
#include "tests/support/moments.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kAbcMd5[] = "900150983cd24fb0d6963f7d28e17f72";
const ULONGLONG kOldTime = UtcFileTime(2001, 2, 3, 4, 5, 6);
// 10:15:36 on 29 February 2024 in Berlin's winter.
const ULONGLONG kStamped = UtcFileTime(2024, 2, 29, 9, 15, 36);

std::wstring Repeat(const std::wstring& part, std::size_t times) {
    std::wstring text;
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// The name in code page 932, or none when that code page cannot spell it exactly.
std::optional<std::string> InCodePage932(const std::wstring& name) {
    BOOL lossy = FALSE;
    const int size = static_cast<int>(name.size());
    const int length = ::WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, name.data(), size, nullptr,
                                             0, nullptr, &lossy);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, name.data(), size, bytes.data(), length,
                          nullptr, &lossy);
    if (lossy)
        return std::nullopt;
    return bytes;
}

// Makes the folders on the way to a path inside dir; those there already stay.
void MakeFoldersTo(const std::string& path) {
    for (std::size_t at = path.find('\\', 3); at != std::string::npos;
         at = path.find('\\', at + 1)) {
        ::CreateDirectoryW(SystemPath(path.substr(0, at)).c_str(), nullptr);
    }
}

enum class DropKind { Wide, Narrow };

std::string KindName(DropKind kind) {
    return kind == DropKind::Wide ? "wide" : "narrow";
}

class FileNamesTest : public MainWindowTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(::GetACP(), 932u) << "run with LANG=ja_JP.UTF-8";
        MainWindowTest::SetUp();
        form->DateTimePicker1->Model().Replace(At(2024, 2, 29, 23));
        form->DateTimePicker2->Model().Replace(At(2000, 1, 1, 10, 15, 37, 250));
    }
    // The folder's full path in UTF-16, ending in a backslash.
    std::wstring Folder() const { return *NameToWide(dir.Path("")); }

    // A file with old times: "abc" for a dropped one, other bytes for a namesake.
    static void Prepare(const std::string& path, const std::string& content) {
        MakeFoldersTo(path);
        HANDLE h = ::CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << path << ": " << ::GetLastError();
        DWORD written = 0;
        ::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        ::CloseHandle(h);
        SetTimesOf(path, kOldTime);
    }

    void Drop(TPanel* panel, DropKind kind, const std::vector<std::wstring>& names) {
        if (kind == DropKind::Wide) {
            SendWideDrop(panel->WindowHandle(), names);
            return;
        }
        std::vector<std::string> narrow;
        for (const std::wstring& name : names) {
            const std::optional<std::string> bytes = InCodePage932(name);
            ASSERT_TRUE(bytes) << "code page 932 cannot spell " << WideToUtf8(name);
            narrow.push_back(*bytes);
        }
        SendDrop(panel->WindowHandle(), narrow);
    }

    TempDir dir;
};

}  // namespace

TEST_F(FileNamesTest, EachNameStampsAndDigestsExactlyTheDroppedFileOnBothPanels) {
    const std::wstring folder = Folder();
    // Long paths: 300 and 1,000 UTF-16 units in all, Japanese on the way. Each part stays
    // within what a folder entry may hold.
    const std::wstring longFolder = L"長いフォルダ" + Repeat(L"d", 100);
    const std::wstring name300 = longFolder + L"\\表ソ" +
                                 Repeat(L"f", 300 - folder.size() - longFolder.size() - 1 - 2 - 4) +
                                 L".txt";
    std::wstring name1000;
    for (int i = 0; i < 5; ++i)
        name1000 += Repeat(L"k", 170) + L"能" + std::to_wstring(i) + L"\\";
    name1000 += L"表" + Repeat(L"f", 1000 - folder.size() - name1000.size() - 1 - 4) + L".txt";
    ASSERT_EQ(folder.size() + name300.size(), 300u);
    ASSERT_EQ(folder.size() + name1000.size(), 1000u);
    // A name cut to the plain form's 259 units lands in the same folder.
    const std::wstring name300Cut = name300.substr(0, 259 - folder.size());
    ASSERT_EQ(name300Cut.find(L'\\'), longFolder.size());
    const std::wstring longDotted = Repeat(L"L", 250) + L".";
    ASSERT_GT(folder.size() + longDotted.size(), 260u);

    const struct {
        const char* what;
        std::wstring name;
        std::vector<std::wstring> namesakes;  // what the code page would make of it, and the like
        bool narrowToo;                       // code page 932 spells it
    } cases[] = {
        {"accent beside its plain form", L"café.txt", {L"cafe.txt"}, false},
        {"yen sign beside a folder of that name", L"a¥b.txt", {L"a\\b.txt"}, false},
        {"Korean", L"한국어 파일.txt", {}, false},
        {"an emoji, a surrogate pair", L"\U0001F600.txt", {}, false},
        {"0x5C trail byte in 932", L"表.txt", {}, true},
        {"another 0x5C trail byte", L"ソース.txt", {}, true},
        {"spaces", L" 空白  入り .txt", {L"空白  入り .txt", L"空白 入り.txt"}, true},
        {"300 units", name300, {name300Cut}, true},
        {"1,000 units", name1000, {}, true},
        // Names Win32's plain-path rules read as another file or as a device.
        {"a trailing dot", L"report.", {L"report"}, true},
        {"a trailing blank", L"data.txt ", {L"data.txt"}, true},
        {"trailing dots and blanks", L"memo. .", {L"memo", L"memo. "}, true},
        {"NUL device name", L"nul.txt", {}, true},
        {"CON device name", L"con.txt", {}, true},
        {"AUX device name", L"aux.log", {}, true},
        {"COM1 device name in a folder with a trailing dot",
         L"sub.\\COM1.txt",
         {L"sub\\COM1.txt"},
         true},
        {"over 260 units, ending in a dot", longDotted, {longDotted.substr(0, 250)}, true},
    };
    std::string memo;
    for (const auto& c : cases) {
        const std::wstring dropped = folder + c.name;
        const std::string path = WideToUtf8(dropped);
        for (DropKind kind : {DropKind::Wide, DropKind::Narrow}) {
            if (kind == DropKind::Narrow && !c.narrowToo)
                continue;
            SCOPED_TRACE(c.what + (", " + KindName(kind)));
            for (TPanel* panel : {form->Panel1, form->Panel2}) {
                for (const std::wstring& namesake : c.namesakes)
                    Prepare(WideToUtf8(folder + namesake), "namesake");
                Prepare(path, "abc");
                RecordedBoxes boxes;
                Drop(panel, kind, {dropped});
                EXPECT_TRUE(boxes.Boxes().empty())
                    << (boxes.Boxes().empty() ? "" : boxes.Boxes()[0].text);

                const FileTimes times = TimesOf(path);
                if (panel == form->Panel1) {
                    EXPECT_EQ(times, (FileTimes{kStamped, kStamped, kStamped}));
                } else {
                    // Reading may move the access time, and nothing else.
                    EXPECT_EQ(times.creation, kOldTime);
                    EXPECT_EQ(times.write, kOldTime);
                }
                EXPECT_EQ(ContentOf(path), "abc");
                for (const std::wstring& namesake : c.namesakes) {
                    const std::string other = WideToUtf8(folder + namesake);
                    EXPECT_EQ(TimesOf(other), (FileTimes{kOldTime, kOldTime, kOldTime})) << other;
                    EXPECT_EQ(ContentOf(other), "namesake") << other;
                }
                // Every file holds "abc": each after the first is listed as the first's content.
                if (panel == form->Panel2 && memo.empty())
                    memo = path + "\r\n" + kAbcMd5;
                else if (panel == form->Panel2)
                    memo += "\r\n" + path + "\r\n" + kAbcMd5 + "\r\n1 行目と同じ内容";
                EXPECT_EQ(MemoText(), memo);
            }
        }
    }
}

TEST_F(FileNamesTest, AnOpenFailureNamesTheWholePathAndEndsTheDrop) {
    const std::wstring folder = Folder();
    const std::wstring good = folder + L"good.txt";
    Prepare(WideToUtf8(good), "abc");
    const struct {
        const char* what;
        std::wstring name;
    } cases[] = {
        {"a missing file with a long name, in folders that exist",
         folder + Repeat(L"m", 200) + L"\\" + Repeat(L"n", 200) + L"\\" +
             Repeat(L"見つからない", 10) + L".txt"},
        {"a path too long even for the extended-length form", folder + Repeat(L"z", 33'000)},
        {"a missing name that is the file's own with a dot after it", good + L"."},
        {"a missing name that is a device's with an extension", folder + L"nul.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFoldersTo(WideToUtf8(c.name));
        for (TPanel* panel : {form->Panel1, form->Panel2}) {
            const FileTimes before = TimesOf(WideToUtf8(good));
            RecordedBoxes boxes;
            SendWideDrop(panel->WindowHandle(), {c.name, good});
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            const std::string& text = boxes.Boxes()[0].text;
            const std::string head = "ファイル \"" + WideToUtf8(c.name) + "\". ";
            EXPECT_TRUE(text.starts_with(head)) << text.substr(0, 300);
            EXPECT_TRUE(text.ends_with(" は開けません."))
                << text.substr(text.size() > 300 ? text.size() - 300 : 0);
            EXPECT_GT(text.size(), head.size() + std::string(" は開けません.").size())
                << "no system text";
            // The stamp drop ends before the good file. A digest drop may have read it on
            // another worker meanwhile, which moves only its access time; the listing below
            // shows that nothing of it was listed.
            if (panel == form->Panel1) {
                EXPECT_EQ(TimesOf(WideToUtf8(good)), before);
            }
        }
        EXPECT_EQ(MemoText(), "");
    }
}

TEST_F(FileNamesTest, ANameHoldingUPlus0000IsRefusedNotCutShort) {
    // No drop carries such a name (its list ends each name at a U+0000); a list read from a
    // file could. The handlers get it as a drop would hand it over.
    const std::string folder = dir.Path("");
    const std::string cut = folder + "a", shown = folder + "a\uFFFDb.txt";
    Prepare(cut, "namesake");
    TStringList files{std::string(folder + "a") + '\0' + "b.txt", cut};
    for (TFileDrop* drop : {form->FileDrop1, form->FileDrop2}) {
        RecordedBoxes boxes;
        try {
            drop->OnFileDrop(drop, files.Count(), files, 10, 20);
            ADD_FAILURE() << "no refusal";
        } catch (...) {
            Application->HandleException(drop);
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // Wine's text for ERROR_INVALID_NAME.
        EXPECT_EQ(boxes.Boxes()[0].text,
                  "ファイル \"" + shown + "\". 名前は正しくありません。 は開けません.");
        EXPECT_EQ(TimesOf(cut).creation, kOldTime);
        EXPECT_EQ(TimesOf(cut).write, kOldTime);
        EXPECT_EQ(ContentOf(cut), "namesake");
    }
    EXPECT_EQ(MemoText(), "");
}

TEST_F(FileNamesTest, ALoneSurrogateOpensItsOwnFileAndShowsAsAReplacement) {
    // Legal in Windows names; Wine keeps no such name, so there the open fails, by the name
    // as dropped. Either way the file whose name has U+FFFD in that place is left alone.
    const std::wstring folder = Folder();
    const std::wstring lone = folder + L"\xD800x.txt", namesake = folder + L"\xFFFDx.txt";
    const std::string shown = WideToUtf8(folder) + "\uFFFDx.txt";
    HANDLE h = ::CreateFileW((L"\\\\?\\" + lone).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool exists = h != INVALID_HANDLE_VALUE;
    if (exists) {
        DWORD written = 0;
        ::WriteFile(h, "abc", 3, &written, nullptr);
        ::CloseHandle(h);
        SetTimesOf(WideToUtf8(lone), kOldTime);
    }
    for (TPanel* panel : {form->Panel1, form->Panel2}) {
        Prepare(WideToUtf8(namesake), "namesake");
        RecordedBoxes boxes;
        SendWideDrop(panel->WindowHandle(), {lone});
        if (exists) {
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_TRUE(boxes.Boxes()[0].text.starts_with("ファイル \"" + shown + "\". "))
                << boxes.Boxes()[0].text;
        }
        EXPECT_EQ(TimesOf(WideToUtf8(namesake)), (FileTimes{kOldTime, kOldTime, kOldTime}));
        EXPECT_EQ(ContentOf(WideToUtf8(namesake)), "namesake");
    }
    if (exists) {
        EXPECT_EQ(TimesOf(WideToUtf8(lone)).write, kStamped);
        EXPECT_EQ(MemoText(), shown + "\r\n" + kAbcMd5);
        EXPECT_EQ(form->memMD5Digest->Lines()[0], WideToUtf8(lone));
    }
}

TEST_F(FileNamesTest, TheDropListHoldsEveryNameExactlyTheMemoShowsItForTheScreen) {
    std::vector<std::string> reported;
    form->FileDrop2->OnFileDrop = [&](TObject*, int, TStrings& files, int, int) {
        for (int i = 0; i < files.Count(); ++i)
            reported.push_back(files[i]);
    };
    const std::wstring names[] = {L"C:\\café.txt", L"C:\\\U0001F600", L"C:\\\xD83D.txt",
                                  L"C:\\\xDE00", L"C:\\\xDE00\xD83D"};
    SendWideDrop(form->Panel2->WindowHandle(), {std::begin(names), std::end(names)});
    SendDrop(form->Panel2->WindowHandle(), {*InCodePage932(L"C:\\表\\ソ.txt")});
    const std::string expected[] = {
        "C:\\caf\xC3\xA9.txt", "C:\\\xF0\x9F\x98\x80",         "C:\\\xED\xA0\xBD.txt",
        "C:\\\xED\xB8\x80",    "C:\\\xED\xB8\x80\xED\xA0\xBD", "C:\\表\\ソ.txt",
    };
    EXPECT_EQ(reported, std::vector<std::string>(std::begin(expected), std::end(expected)));

    // The lines keep what they were given; the screen shows each lone surrogate as U+FFFD.
    for (const std::string& name : reported)
        form->memMD5Digest->Lines().Add(name);
    for (std::size_t i = 0; i < reported.size(); ++i)
        EXPECT_EQ(form->memMD5Digest->Lines()[static_cast<int>(i)], reported[i]);
    EXPECT_EQ(MemoText(),
              "C:\\café.txt\r\nC:\\\U0001F600\r\nC:\\\uFFFD.txt\r\nC:\\\uFFFD\r\n"
              "C:\\\uFFFD\uFFFD\r\nC:\\表\\ソ.txt");
}
