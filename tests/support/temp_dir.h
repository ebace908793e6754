#pragma once
// A fresh folder of files for one test, removed with everything in it afterwards.
#include <windows.h>

#include <string>
#include <vector>

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Full path of a name inside the folder. Paths here are UTF-8 (WTF-8) and may be of any
    // length the system allows.
    std::string Path(const std::string& name) const { return path_ + "\\" + name; }
    // Writes a file with the given content and returns its full path.
    std::string File(const std::string& name, const std::string& content = "x") const;
    std::string Folder(const std::string& name) const;

  private:
    static void RemoveTree(const std::string& path);
    std::string path_;
};

// A handle that holds a file open for reading, as another program might: with no sharing, or
// with the sharing given.
class HeldOpen {
  public:
    explicit HeldOpen(const std::string& path, DWORD share = 0);
    ~HeldOpen();
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

  private:
    HANDLE handle_;
};

// The three file times of a file, or zeros when it cannot be read.
struct FileTimes {
    ULONGLONG creation = 0, access = 0, write = 0;
    bool operator==(const FileTimes&) const = default;
};
FileTimes TimesOf(const std::string& path);
void SetTimesOf(const std::string& path, ULONGLONG all);
void SetTimesOf(const std::string& path, const FileTimes& times);
// A file's content; empty when it cannot be read.
std::string ContentOf(const std::string& path);

// A full path as the W functions take it at any length: "\\?\" before it.
std::wstring SystemPath(const std::string& path);

// A UTC file time from calendar fields.
ULONGLONG UtcFileTime(int y, int mo, int d, int h, int mi, int s);
