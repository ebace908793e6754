// One action of the real main window over a folder of many small files, timed from the drop (or
// the undo, or the verification) to its end, and how soon the window first showed progress:
//   small_files_window digest FOLDER   a digest drop of the folder, with its files listed
//   small_files_window names FOLDER    a digest drop of every file of the folder, by name
//   small_files_window stamp FOLDER    a stamp drop of the folder with its contents, then its undo
//   small_files_window verify SUMS     a verification of the checksum file
// Prints seconds=, first_progress=, undo_seconds= (stamp), lines=, entries= and the most memory the action
// added, in MiB. Needs a display (Xvfb); keeps the user's choices as they were.
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/digest_list_menu.h"
#include "bench/bench_window.h"
#include "files/folder_walk.h"
#include "stamp/stamp_settings.h"
#include "tests/support/gui.h"

namespace {

using Clock = std::chrono::steady_clock;

double PeakMemoryMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / (1 << 20);
}

// Watches, from a thread of its own, for the first sign of progress a user sees: a share done in
// the caption or a line in the list. Its questions are answered only when the window's thread
// takes a turn, as a user's eye would find the window.
class FirstProgress {
  public:
    FirstProgress(HWND form, HWND list, int listLength)
        : start_(Clock::now()), thread_([=, this] { Watch(form, list, listLength); }) {}
    ~FirstProgress() { Seconds(); }
    // Seconds from the start to the first progress; -1 when none was seen.
    double Seconds() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return seconds_;
    }

  private:
    void Watch(HWND form, HWND list, int listLength) {
        while (!stop_) {
            wchar_t caption[128] = {};
            DWORD_PTR length = 0;
            ::SendMessageTimeoutW(form, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(caption),
                                  SMTO_NORMAL, 1000, nullptr);
            ::SendMessageTimeoutW(list, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 1000, &length);
            if (std::wcschr(caption, L'%') || static_cast<int>(length) > listLength) {
                seconds_ = std::chrono::duration<double>(Clock::now() - start_).count();
                return;
            }

            ::Sleep(2);
        }
    }

    Clock::time_point start_;
    std::atomic<bool> stop_ = false;
    double seconds_ = -1;
    std::thread thread_;
};

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<TWalkedObject> objects;
    WalkNamed(folder, true, objects);
    std::vector<std::string> names;
    for (const TWalkedObject& object : objects) {
        if (object.kind == TObjectKind::File)
            names.push_back(object.name);
    }
    return names;
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: small_files_window digest|names|stamp|verify PATH\n");
        return 2;
    }
    const std::string action = argv[1], path = argv[2];
    const DropChoices keptChoices = LoadDropChoices();
    const StampOptions keptOptions = LoadStampOptions();
    DropChoices choices = keptChoices;
    choices.digestFolderContents = action == "digest";
    SaveDropChoices(choices);
    StampOptions options = keptOptions;
    options.folderContents = true;
    SaveStampOptions(options);
    const std::vector<std::string> names =
        action == "names" ? FilesIn(path) : std::vector<std::string>{path};

    TfrmVarrow* form = ShowMainWindowForBench();
    const double peakBefore = PeakMemoryMiB();
    const HWND list = form->memMD5Digest->WindowHandle();
    const int listLength = ::GetWindowTextLengthW(list);
    const auto start = Clock::now();
    double firstProgress = -1, seconds = 0;
    {
        FirstProgress watch(form->WindowHandle(), list, listLength);
        if (action == "verify") {
            VerifyNamedChecksumFile(*form, *form->DigestList, path);
        } else {
            const HWND panel = (action == "stamp" ? form->Panel1 : form->Panel2)->WindowHandle();
            ::SendMessageW(panel, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(names)), 0);
        }
        seconds = Since(start);
        firstProgress = watch.Seconds();
    }
    std::printf("seconds=%.4f first_progress=%.4f\n", seconds, firstProgress);
    if (action == "stamp") {
        PumpMessages();
        const auto undoStart = Clock::now();
        form->UndoHistory.UndoLast();
        std::printf("undo_seconds=%.4f undone=%d\n", Since(undoStart),
                    form->UndoHistory.CanUndo() ? 0 : 1);
    }
    std::printf("lines=%d entries=%zu added_mib=%.1f\n", form->memMD5Digest->Lines().Count(),
                form->DigestList->Entries().size(), PeakMemoryMiB() - peakBefore);
    delete form;
    SaveDropChoices(keptChoices);
    SaveStampOptions(keptOptions);
    return 0;
}
