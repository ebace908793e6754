// Opens the main window and drops a few system files and a large sparse file on its lower panel,
// so that the window can be watched, or photographed, in the middle of a long digest. After a
// few seconds another thread presses Esc, which stops the drop, and the program ends.
//   long_digest_demo [SECONDS]
#include <windows.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "app/Varrow.h"
#include "framework/application.h"
#include "tests/support/gui.h"

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 6;
    Application->Initialize();
    Application->SetTitle("Varrow");
    auto* form = Application->CreateForm<TfrmVarrow>();
    form->Show();
    PumpMessages();

    char temp[MAX_PATH], system[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    ::GetSystemDirectoryA(system, MAX_PATH);
    const std::string big = std::string(temp) + "DVD-image.iso";
    HANDLE h = ::CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = 9LL << 30;
    ::SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
    ::SetEndOfFile(h);
    ::CloseHandle(h);

    HWND window = form->WindowHandle();
    std::thread escape([window, seconds] {
        ::Sleep(static_cast<DWORD>(seconds) * 1000);
        ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    });
    const std::string folder = std::string(system) + "\\";
    SendDrop(form->Panel2->WindowHandle(),
             {folder + "kernel32.dll", folder + "user32.dll", folder + "notepad.exe", big});
    escape.join();
    ::DeleteFileA(big.c_str());
    delete form;
    return 0;
}
