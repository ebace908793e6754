// How soon a run over files in many folders gives its window a turn and lists its first file,
// against how long asking each folder's volume whether it seeks takes on one thread, which a run
// once did before it started. Prints the medians and their ratios.
//   first_progress_bench [FOLDERS [ROUNDS]]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "digest/file_digest_run.h"
#include "digest/seek_penalty.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sorts its own copy and takes the element at size/2: with 5 rounds that is the third smallest,
// and with an even count such as 4 it is the upper of the two middle values (index 2).
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Puts each file in a folder of its own, root\dI\f.txt holding the 3 bytes "abc", so the run meets
// as many folders as files.
std::vector<std::string> MakeFiles(const std::string& root, int folders) {
    ::CreateDirectoryA(root.c_str(), nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < folders; ++i) {
        const std::string folder = root + "\\d" + std::to_string(i);
        ::CreateDirectoryA(folder.c_str(), nullptr);
        const std::string name = folder + "\\f.txt";
        HANDLE file = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        ::WriteFile(file, "abc", 3, &written, nullptr);
        ::CloseHandle(file);
        names.push_back(name);
    }
    return names;
}

void RemoveFiles(const std::string& root, const std::vector<std::string>& names) {
    // Each file goes before its folder (the name up to the last backslash), and the root goes
    // last, because a folder is removed only once it is empty.
    for (const std::string& name : names) {
        ::DeleteFileA(name.c_str());
        ::RemoveDirectoryA(name.substr(0, name.rfind('\\')).c_str());
    }
    ::RemoveDirectoryA(root.c_str());
}

// Records the moment of the first turn the run gives its caller.
struct FirstTurn : TProgress {
    Clock::time_point start;
    double at = -1;
    // Only the first call is kept: at stays -1 until Advance runs, then holds the milliseconds
    // from start to that first turn.
    void Advance(std::int64_t) override {
        if (at < 0)
            at = MillisecondsSince(start);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Without arguments: 2500 folders and 5 rounds.
    const int folders = argc > 1 ? std::atoi(argv[1]) : 2500;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root =
        std::string(temp) + "varrow-first-progress-" + std::to_string(::GetCurrentProcessId());
    const std::vector<std::string> names = MakeFiles(root, folders);
    std::vector<TDigestItem> items;
    for (const std::string& name : names)
        items.push_back({name, TDigestAlgorithm::Md5});

    std::vector<double> asking, firstTurn, firstFile;
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point askStart = Clock::now();
        // Timed on its own, on this thread, before the run, so each round yields the asking's time
        // beside the run's.
        AnyOnASeekingDisk(names);
        asking.push_back(MillisecondsSince(askStart));

        FirstTurn turn;
        double first = -1;
        turn.start = Clock::now();
        // The callback keeps the time of the first Finished event only, the first file listed;
        // first stays -1 if none comes.
        RunFileDigests(items, TDigestFailures::ReportEach, turn, [&](TDigestEvent& event) {
            if (event.kind == TDigestEvent::TKind::Finished && first < 0)
                first = MillisecondsSince(turn.start);
        });
        firstTurn.push_back(turn.at);
        firstFile.push_back(first);
    }
    RemoveFiles(root, names);

    const double ask = Median(asking), turnAt = Median(firstTurn), fileAt = Median(firstFile);
    std::printf("%d folders, one file each, %d rounds (medians)\n", folders, rounds);
    std::printf("  asking every folder's volume on one thread: %8.1f ms\n", ask);
    // A ratio below 1 means the run gave its turn sooner than asking every volume took.
    std::printf("  the run's first turn (Esc, paint):           %8.1f ms  (%.3fx the asking)\n",
                turnAt, turnAt / ask);
    std::printf("  the run's first file listed:                 %8.1f ms  (%.3fx the asking)\n",
                fileAt, fileAt / ask);
    return 0;
}
