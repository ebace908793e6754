/*
 * Helpers for tests that touch real files. Each TempDir owns a uniquely named folder under the
 * system temp folder and deletes it, and everything in it, on destruction. Every path passes
 * through SystemPath, so UTF-8 names reach the wide API with the long-path prefix. Failures are
 * recorded with ADD_FAILURE and the helpers carry on, so the test is marked failed without being
 * stopped at that point.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>

#include "files/text_encoding.h"

// A name NameToWide rejects is reported, and the prefix alone is returned.
std::wstring SystemPath(const std::string& path) {
    const std::optional<std::wstring> wide = NameToWide(path);
    if (!wide)
        ADD_FAILURE() << "not a name: " << path;
    // The prefix turns off Win32's path parsing, so trailing dots and spaces and device names stay
    // as given, and MAX_PATH does not apply.
    return L"\\\\?\\" + wide.value_or(L"");
}

TempDir::TempDir() {
    // The process id plus a per-process counter keep folders apart, both for several TempDirs in
    // one process and for parallel test processes: the third TempDir in process 4242 is
    // varrow-test-4242-2.
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    path_ = WideToUtf8(temp) + "varrow-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
            std::to_string(counter++);
    // Clears anything left under the same name so that CreateDirectoryW below meets no existing
    // folder; when nothing is there, these calls simply fail.
    RemoveTree(path_);
    if (!::CreateDirectoryW(SystemPath(path_).c_str(), nullptr)) {
        ADD_FAILURE() << "cannot make " << path_ << ": " << ::GetLastError();
    }
}

TempDir::~TempDir() {
    RemoveTree(path_);
}

std::string TempDir::File(const std::string& name, const std::string& content) const {
    const std::string path = Path(name);
    // CREATE_ALWAYS replaces a file that is already there, so calling File twice with one name
    // leaves the second content.
    HANDLE h = ::CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot write " << path << ": " << ::GetLastError();
        // The path is returned even on failure, so callers still have a value to hand on; the test
        // is already marked failed.
        return path;
    }
    DWORD written = 0;
    ::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ::CloseHandle(h);
    return path;
}

std::string TempDir::Folder(const std::string& name) const {
    const std::string path = Path(name);
    if (!::CreateDirectoryW(SystemPath(path).c_str(), nullptr))
        ADD_FAILURE() << "cannot make " << path << ": " << ::GetLastError();
    return path;
}

// Depth first: children go before their folder, because RemoveDirectoryW removes only an empty
// folder.
void TempDir::RemoveTree(const std::string& path) {
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(SystemPath(path + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = WideToUtf8(found.cFileName);
            if (name == "." || name == "..")
                continue;
            const std::string child = path + "\\" + name;
            // Tested before the directory bit, since a folder link carries both bits and recursing
            // through it would empty the folder it points to. RemoveDirectoryW takes folder links,
            // and DeleteFileW takes file links.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                // A link goes, never what it points to.
                if (!::RemoveDirectoryW(SystemPath(child).c_str()))
                    ::DeleteFileW(SystemPath(child).c_str());
            } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                ::SetFileAttributesW(SystemPath(child).c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(SystemPath(child).c_str());
            }
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(SystemPath(path).c_str());
}

// With share 0, every later open of the file fails with a sharing violation while this object
// lives. OPEN_EXISTING never creates the file.
HeldOpen::HeldOpen(const std::string& path, DWORD share)
    : handle_(::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE)
        ADD_FAILURE() << "cannot hold " << path;
}

HeldOpen::~HeldOpen() {
    if (handle_ != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle_);
}

namespace {
ULONGLONG ToU64(const FILETIME& ft) {
    // FILETIME splits a count of 100-ns intervals since 1601 into two 32-bit halves; they are
    // joined here with the high half on top.
    return static_cast<ULONGLONG>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}
}  // namespace

FileTimes TimesOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A file that cannot be read gives all zeros, so comparing it against an expected FileTimes
    // fails visibly instead of throwing.
    if (!::GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data))
        return {};
    return {ToU64(data.ftCreationTime), ToU64(data.ftLastAccessTime), ToU64(data.ftLastWriteTime)};
}

void SetTimesOf(const std::string& path, ULONGLONG all) {
    SetTimesOf(path, FileTimes{all, all, all});
}

void SetTimesOf(const std::string& path, const FileTimes& times) {
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder as well, which OldFolder relies
    // on. FILE_WRITE_ATTRIBUTES is the access right that SetFileTime needs.
    HANDLE h = ::CreateFileW(SystemPath(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const auto toFileTime = [](ULONGLONG t) {
        // The inverse of ToU64: the low 32 bits go into dwLowDateTime and the high 32 bits into
        // dwHighDateTime.
        return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
    };
    const FILETIME creation = toFileTime(times.creation), access = toFileTime(times.access),
                   write = toFileTime(times.write);
    if (h == INVALID_HANDLE_VALUE || !::SetFileTime(h, &creation, &access, &write)) {
        ADD_FAILURE() << "cannot set the times of " << path;
    }
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
}

std::string ContentOf(const std::string& path) {
    HANDLE h = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    std::string content;
    char block[4096];
    DWORD got = 0;
    // Reads 4096 bytes at a time until ReadFile reports zero bytes, which marks the end of the
    // file. A read error also ends the loop, keeping what was read so far.
    while (::ReadFile(h, block, sizeof block, &got, nullptr) && got > 0)
        content.append(block, got);
    ::CloseHandle(h);
    return content;
}

ULONGLONG UtcFileTime(int y, int mo, int d, int h, int mi, int s) {
    // The fields are taken as UTC with no zone conversion. Milliseconds stay zero from the
    // value-initialised SYSTEMTIME, so the result is always a whole second.
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    FILETIME ft;
    ::SystemTimeToFileTime(&st, &ft);
    return ToU64(ft);
}
