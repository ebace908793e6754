/*
 * Makes files for drop tests: a run of numbered text files, and a file of a given size reached by
 * moving the end of a new empty file, with no data written.
 */
#include "tests/support/drop_watch.h"

#include <gtest/gtest.h>

#include "files/text_encoding.h"

std::vector<std::string> NumberedFiles(const TempDir& dir, int count,
                                       const std::function<std::string(int)>& content) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        name += ".txt";
        paths.push_back(dir.File(name, content(i)));
    }
    return paths;
}

std::string SparseFile(const TempDir& dir, const std::string& name, long long size) {
    const std::string path = dir.Path(name);
    // CREATE_NEW fails on an existing name, so a leftover file is reported rather than reused; the
    // path is returned either way.
    HANDLE h = ::CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    if (h == INVALID_HANDLE_VALUE || !::SetFilePointerEx(h, end, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(h)) {
        ADD_FAILURE() << "cannot make " << path << ": " << ::GetLastError();
    }
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
    return path;
}
