// Drops files on the digest panel of the real main window and prints how long each drop took,
// from the drop to its last line, and the lines it listed. Needs a display (Xvfb). The worker
// count is the program's own unless VARROW_DIGEST_THREADS says otherwise.
//   digest_drop_bench ROUNDS FILE...   (a file "@LIST" names a file that lists names, one a line)
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/Varrow.h"
#include "framework/application.h"
#include "tests/support/gui.h"

namespace {

int WINAPI PrintBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
    std::fwprintf(stderr, L"message box: %ls\n", text);
    return IDOK;
}

std::vector<std::string> Names(int argc, char** argv) {
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        if (argv[i][0] != '@') {
            names.push_back(argv[i]);
            continue;
        }
        std::ifstream list(argv[i] + 1);
        for (std::string line; std::getline(list, line);) {
            if (!line.empty())
                names.push_back(line);
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: digest_drop_bench ROUNDS FILE...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::vector<std::string> names = Names(argc, argv);
    Application->Initialize();
    Application->SetTitle("Varrow");
    Application->MessageBoxFunction = PrintBox;
    auto* form = Application->CreateForm<TfrmVarrow>();
    form->Show();
    PumpMessages();

    int listed = 0;
    for (int round = 0; round < rounds; ++round) {
        const int before = form->memMD5Digest->Lines().Count();
        HDROP drop = MakeDrop(names);
        const auto start = std::chrono::steady_clock::now();
        ::SendMessageW(form->Panel2->WindowHandle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop),
                       0);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        listed = form->memMD5Digest->Lines().Count() - before;
        std::printf("seconds=%.4f\n", seconds.count());
        std::fflush(stdout);
        PumpMessages();
    }
    const int expected = 2 * static_cast<int>(names.size());
    if (listed != expected)
        std::fprintf(stderr, "listed %d lines of %d\n", listed, expected);
    // The last digest, for the script to compare with md5sum's.
    if (listed > 0)
        std::printf("last=%s\n",
                    form->memMD5Digest->Lines()[form->memMD5Digest->Lines().Count() - 1].c_str());
    delete form;
    return listed == expected ? 0 : 1;
}
