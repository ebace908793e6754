// Drops files on the digest panel of the real main window and prints how long each drop took,
// from the drop to its last line, and the lines it listed. Needs a display (Xvfb). The worker
// count is the program's own unless VARROW_DIGEST_THREADS says otherwise.
//   digest_drop_bench ROUNDS FILE...   (a file "@LIST" names a file that lists names, one a line)
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "hashes/lanes/lane_kernels.h"
#include "framework/application.h"
#include "tests/support/gui.h"

namespace {

// The most memory the process has held at once, in MiB.
double PeakMemoryMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / (1 << 20);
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
    TfrmVarrow* form = ShowMainWindowForBench();
    // What the window holds before any drop, so that what the drops add can be told apart.
    const double peakBefore = PeakMemoryMiB();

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
    std::printf("peak_mib_before=%.1f peak_mib=%.1f\n", peakBefore, PeakMemoryMiB());
    // The lane transforms the timing chose for each algorithm with lanes, and their cost per call
    // in units of the algorithm's one-message transform's time for a block.
    std::printf("lanes=");
    for (const TDigestAlgorithm algorithm : kDigestAlgorithms) {
        if (!HasLanes(algorithm))
            continue;
        const TLaneKernels lanes = ChosenLaneKernels(algorithm);
        std::printf("%s%s ", algorithm == TDigestAlgorithm::Md5 ? "" : "; ",
                    AlgorithmDisplayName(algorithm).data());
        for (int i = 0; i < lanes.count; ++i)
            std::printf("%s%s:%.2f", i ? "," : "", LanesTransformName(lanes.kernel[i].transform),
                        lanes.kernel[i].relativeCost);
        std::printf("%s", lanes.count ? "" : "none");
    }
    std::printf("\n");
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
