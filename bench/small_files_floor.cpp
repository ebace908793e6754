// The least a Windows program can do for many small files: walks a folder tree with
// FindFirstFileW and, for each file, opens it with no sharing, reads it whole (read) or sets its
// three times (stamp), and closes it; nothing else. Prints the files and the seconds. What any
// program's per-file cost is measured against (scripts/bench-small).
//   small_files_floor read|stamp FOLDER
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

long long files = 0;
char buffer[1 << 16];

void Visit(const std::wstring& folder, bool stamp) {
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            Visit(path, stamp);
            continue;
        }
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | (stamp ? GENERIC_WRITE : 0), 0,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        if (stamp) {
            FILETIME now;
            ::GetSystemTimeAsFileTime(&now);
            ::SetFileTime(file, &now, &now, &now);
        } else {
            DWORD read = 0;
            while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read != 0) {
            }
        }
        ::CloseHandle(file);
        ++files;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argc != 3 || (std::wcscmp(argv[1], L"read") != 0 && std::wcscmp(argv[1], L"stamp") != 0)) {
        std::fprintf(stderr, "usage: small_files_floor read|stamp FOLDER\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    Visit(argv[2], std::wcscmp(argv[1], L"stamp") == 0);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("files=%lld seconds=%.3f\n", files, seconds.count());
    return 0;
}
