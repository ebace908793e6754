// Drops many photos on the stamping area of the real main window, with the pickers' moment and
// with 撮影日時 (Exif), taking turns, and prints the median time per photo of each and their
// ratio: what reading each photo's date costs beside setting a moment. Needs a display (Xvfb).
//   photo_stamp_bench ROUNDS COUNT PHOTO [SIZE_MIB]
// PHOTO is a photo with a date; each of the COUNT copies is that photo followed by zeros up to
// SIZE_MIB (4 by default; sparse where the file system allows), as a camera's file is mostly
// picture after its header.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "stamp/stamp_settings.h"
#include "tests/support/gui.h"

namespace {

std::string ReadWhole(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> MakePhotos(int count, const std::string& photo, long long size) {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "varrow-photo-bench-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        const std::string name = folder + "\\IMG_" + std::to_string(10000 + i) + ".jpg";
        HANDLE h = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        ::WriteFile(h, photo.data(), static_cast<DWORD>(photo.size()), &written, nullptr);
        LARGE_INTEGER end;
        end.QuadPart = std::max<long long>(size, static_cast<long long>(photo.size()));
        ::SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
        ::SetEndOfFile(h);
        ::CloseHandle(h);
        names.push_back(name);
    }
    return names;
}

// Seconds of one drop of names on a new window that stamps with source.
double SecondsOfDrop(TStampSourceKind kind, const std::vector<std::string>& names) {
    TStampSource source = LoadStampSource();
    source.kind = kind;
    SaveStampSource(source);
    TfrmVarrow* form = ShowMainWindowForBench();
    HDROP drop = MakeDrop(names);
    const auto start = std::chrono::steady_clock::now();
    ::SendMessageW(form->Panel1->WindowHandle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    delete form;
    return seconds.count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: photo_stamp_bench ROUNDS COUNT PHOTO [SIZE_MIB]\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    const std::string photo = ReadWhole(argv[3]);
    const long long size = (argc > 4 ? std::atoll(argv[4]) : 4) << 20;
    if (photo.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 2;
    }
    const TStampSource kept = LoadStampSource();
    const std::vector<std::string> names = MakePhotos(count, photo, size);
    std::vector<double> pickers, taken;
    for (int round = 0; round < rounds; ++round) {
        pickers.push_back(SecondsOfDrop(TStampSourceKind::Pickers, names));
        taken.push_back(SecondsOfDrop(TStampSourceKind::PhotoTaken, names));
    }
    SaveStampSource(kept);
    const double p = Median(pickers), t = Median(taken);
    std::printf(
        "photos=%d size_mib=%lld pickers_ms_per_photo=%.3f exif_ms_per_photo=%.3f "
        "exif/pickers=%.2f\n",
        count, size >> 20, p * 1000 / count, t * 1000 / count, t / p);
    for (const std::string& name : names)
        ::DeleteFileA(name.c_str());
    ::RemoveDirectoryA(names.front().substr(0, names.front().rfind('\\')).c_str());
    return 0;
}
