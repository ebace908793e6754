// Drops many small files on the real main window, first on the stamp panel, then on the digest
// panel, and prints the time per file of each and their ratio, beside the time per file of the
// same listing into a plain list (no text box). Needs a display (Xvfb).
//   drop_listing_bench COUNT [BYTES]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "digest/file_digests.h"
#include "framework/application.h"
#include "tests/support/gui.h"

namespace {

std::string MakeFolder() {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "varrow-drop-bench-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::vector<std::string> MakeFiles(const std::string& folder, int count, int bytes) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const std::string name = folder + "\\file" + std::to_string(i) + ".txt";
        const std::string content(static_cast<std::size_t>(bytes), static_cast<char>('a' + i % 26));
        HANDLE h = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        ::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        ::CloseHandle(h);
        names.push_back(name);
    }
    return names;
}

double SecondsOfDrop(HWND panel, const std::vector<std::string>& names) {
    HDROP drop = MakeDrop(names);
    const auto start = std::chrono::steady_clock::now();
    ::SendMessageW(panel, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return seconds.count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: drop_listing_bench COUNT [BYTES]\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int bytes = argc > 2 ? std::atoi(argv[2]) : 100;
    TfrmVarrow* form = ShowMainWindowForBench();

    const std::string folder = MakeFolder();
    const std::vector<std::string> names = MakeFiles(folder, count, bytes);
    // The listing without a window first, which also brings the files into the caches.
    TStringList files, plainLines;
    for (const std::string& name : names)
        files.Add(name);
    const auto start = std::chrono::steady_clock::now();
    ListFileDigests(files, plainLines);
    const std::chrono::duration<double> plain = std::chrono::steady_clock::now() - start;

    const double stamp = SecondsOfDrop(form->Panel1->WindowHandle(), names);
    const double listing = SecondsOfDrop(form->Panel2->WindowHandle(), names);
    const auto shownLines =
        ::SendMessageW(form->memMD5Digest->WindowHandle(), EM_GETLINECOUNT, 0, 0);
    PumpMessages();

    std::printf(
        "files=%d bytes=%d stamp_ms_per_file=%.3f listing_ms_per_file=%.3f ratio=%.2f "
        "no_text_box_ms_per_file=%.3f lines=%ld\n",
        count, bytes, stamp * 1000 / count, listing * 1000 / count, listing / stamp,
        plain.count() * 1000 / count, static_cast<long>(shownLines));
    for (const std::string& name : names)
        ::DeleteFileA(name.c_str());
    ::RemoveDirectoryA(folder.c_str());
    delete form;
    return shownLines == 2 * count ? 0 : 1;
}
