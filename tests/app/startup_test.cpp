/*
 * Starts varrow.exe from beside the tests as its own process and finds its visible top-level
 * windows by polling EnumWindows, with CollectVisibleOf keeping only that process's windows.
 * RunningProgram wraps one start: construct it, read ClientSize, then Close, which posts WM_CLOSE
 * and waits for the end, while the destructor only releases handles. The DPI test changes the
 * user's LogPixels and the kept WindowPlacement, which every later start reads, and puts both back
 * before its expectations run. The last test calls Application->Execute inside the test process
 * with a start-up that throws.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/settings.h"
#include "base/exceptions.h"
#include "files/text_encoding.h"
#include "tests/support/gui.h"

namespace {

struct TopLevelWindows {
    DWORD process;
    std::vector<HWND> found;
};

// EnumWindows passes the TopLevelWindows through p; returning TRUE keeps the walk going over all
// top-level windows. Matches are only appended, so a caller that enumerates again must clear found
// first.
BOOL CALLBACK CollectVisibleOf(HWND window, LPARAM p) {
    auto* search = reinterpret_cast<TopLevelWindows*>(p);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && ::IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

// The program started as a user starts it; its one visible window once it shows, null if none.
struct RunningProgram {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;

    RunningProgram() {
        std::wstring command = L"\"" + Utf8ToWide(BesideTheTests("varrow.exe")) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process)) {
            ADD_FAILURE() << "varrow.exe did not start";
            return;
        }
        TopLevelWindows windows{process.dwProcessId, {}};
        // Up to 200 tries 50 ms apart, about 10 seconds, stopping at the first visible window;
        // window stays null if none shows by then.
        for (int i = 0; i < 200 && windows.found.empty(); ++i) {
            ::Sleep(50);
            ::EnumWindows(CollectVisibleOf, reinterpret_cast<LPARAM>(&windows));
        }
        // With several visible windows the first one enumerated is taken.
        if (!windows.found.empty())
            window = windows.found[0];
    }
    SIZE ClientSize() const {
        RECT r{};
        ::GetClientRect(window, &r);
        return {r.right, r.bottom};
    }
    // Closed as the user closes it: the close button's message, then the program's end.
    void Close() {
        if (window != nullptr)
            ::PostMessageW(window, WM_CLOSE, 0, 0);
        // Waits up to 10 seconds; with no window found nothing is posted, and the wait needs the
        // program to end by itself.
        EXPECT_EQ(::WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    }
    ~RunningProgram() {
        // The handles are set only when CreateProcessW succeeded; otherwise process stays zeroed
        // and nothing is closed.
        if (process.hProcess != nullptr) {
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
    }
};

// The screen's dots per inch that programs started from now on take (Wine's LogPixels); nullopt
// takes the setting away.
void SetStartDpi(std::optional<DWORD> dpi) {
    HKEY key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                                KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // A value is written as REG_DWORD; nullopt deletes it, so a machine that had no value gets
    // none back.
    if (dpi)
        ::RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*dpi),
                         sizeof *dpi);
    else
        ::RegDeleteValueW(key, L"LogPixels");
    ::RegCloseKey(key);
}

std::optional<DWORD> StartDpi() {
    DWORD value = 0, size = sizeof value;
    // RRF_RT_REG_DWORD accepts only a DWORD; a missing value or one of another type reads as
    // nullopt.
    if (::RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels",
                       RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

}  // namespace

TEST(Startup, AWindowKeptAt144DpiOpensAt96AtTheDesignsSizeAndBackAt144AsItWas) {
    // Both are saved so the user's own settings can be restored after the four starts.
    const std::optional<DWORD> dpiBefore = StartDpi();
    const std::optional<std::string> placementBefore = ReadSettingString(L"WindowPlacement");
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", L"WindowPlacement");
    const auto startAt = [](DWORD dpi) {
        SetStartDpi(dpi);
        auto program = std::make_unique<RunningProgram>();
        EXPECT_NE(program->window, nullptr) << "at " << dpi << " dpi";
        return program;
    };

    // A first start at 144 dpi (a laptop at 150 %), closed at the design's size there; then at
    // 96 dpi with that kept, and at 144 again with what 96 kept.
    auto first = startAt(144);
    const SIZE design144 = first->ClientSize();
    first->Close();
    auto second = startAt(96);
    const SIZE kept96 = second->ClientSize();
    second->Close();
    auto third = startAt(144);
    const SIZE back144 = third->ClientSize();
    third->Close();
    // The design's size at 96 dpi, as a start with nothing kept gives it.
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", L"WindowPlacement");
    auto fresh = startAt(96);
    const SIZE design96 = fresh->ClientSize();
    fresh->Close();

    SetStartDpi(dpiBefore);
    if (placementBefore)
        WriteSettingString(L"WindowPlacement", *placementBefore);
    else
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", L"WindowPlacement");

    // 144 dpi is 150 % of 96, so a start that honoured it must be wider.
    EXPECT_GT(design144.cx, design96.cx) << "144 dpi did not take";
    // The size closed at 144 must come back as the 96 design, not as the same pixel count.
    EXPECT_EQ(kept96.cx, design96.cx);
    EXPECT_EQ(kept96.cy, design96.cy);
    // And the size kept at 96 must grow back to the 144 design, so nothing drifts over the round
    // trip.
    EXPECT_EQ(back144.cx, design144.cx);
    EXPECT_EQ(back144.cy, design144.cy);
}

TEST(Startup, TheProgramShowsOneAlwaysOnTopWindowTitledVarrowAndEndsWhenItCloses) {
    std::wstring command = L"\"" + Utf8ToWide(BesideTheTests("varrow.exe")) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process));
    TopLevelWindows windows{process.dwProcessId, {}};
    for (int i = 0; i < 200 && windows.found.empty(); ++i) {
        ::Sleep(50);
        ::EnumWindows(CollectVisibleOf, reinterpret_cast<LPARAM>(&windows));
    }
    ::Sleep(300);  // anything else it would show comes with the first window
    // Cleared so windows found while polling are not counted twice in the final pass.
    windows.found.clear();
    ::EnumWindows(CollectVisibleOf, reinterpret_cast<LPARAM>(&windows));

    ASSERT_EQ(windows.found.size(), 1u);
    HWND main = windows.found[0];
    EXPECT_EQ(WindowText(main), "Varrow");
    // The WS_EX_TOPMOST bit of the extended style marks an always-on-top window.
    EXPECT_TRUE(::GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST);

    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    // Preset to 99 so a failing GetExitCodeProcess cannot pass as a clean exit of 0.
    DWORD exitCode = 99;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

TEST(Startup, AnErrorEscapingStartUpIsShownInTheBoxAndEndsTheProgram) {
    RecordedBoxes boxes;
    // Runs inside the test process: Execute catches what the start-up throws and returns 1.
    const int exitCode =
        Application->Execute("Varrow", [] { throw EFOpenError("メインウィンドウを作れません"); });
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The shown text ends in a full stop that the thrown message does not have.
    EXPECT_EQ(boxes.Boxes()[0].text, "メインウィンドウを作れません.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Varrow");
    EXPECT_EQ(boxes.Boxes()[0].flags, UINT{MB_OK | MB_ICONSTOP});
}
