#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/application.h"
#include "base/exceptions.h"
#include "files/text_encoding.h"
#include "tests/support/gui.h"

namespace {

struct TopLevelWindows {
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectVisibleOf(HWND window, LPARAM p) {
    auto* search = reinterpret_cast<TopLevelWindows*>(p);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && ::IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

}  // namespace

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
    windows.found.clear();
    ::EnumWindows(CollectVisibleOf, reinterpret_cast<LPARAM>(&windows));

    ASSERT_EQ(windows.found.size(), 1u);
    HWND main = windows.found[0];
    EXPECT_EQ(WindowText(main), "Varrow");
    EXPECT_TRUE(::GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST);

    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

TEST(Startup, AnErrorEscapingStartUpIsShownInTheBoxAndEndsTheProgram) {
    RecordedBoxes boxes;
    const int exitCode =
        Application->Execute("Varrow", [] { throw EFOpenError("メインウィンドウを作れません"); });
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "メインウィンドウを作れません.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Varrow");
    EXPECT_EQ(boxes.Boxes()[0].flags, UINT{MB_OK | MB_ICONSTOP});
}
