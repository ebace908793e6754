#pragma once
// A stream over a file opened by name, read through a buffer of its own.
#include <windows.h>

#include <string>

#include "files/buffered_stream.h"
#include "files/handles.h"
#include "base/progress.h"

// Open modes: an existing file, no sharing with anybody.
constexpr int fmOpenRead = 0;
constexpr int fmOpenReadWrite = 2;

class TFileStream : public TBufferedReadStream {
  public:
    // name is WTF-8 and reaches the system as the same UTF-16, in the extended-length form when
    // it is too long for the plain one. flags are CreateFile's attributes and flags
    // (FILE_FLAG_SEQUENTIAL_SCAN for a file read once from start to end). Raises EFOpenError.
    TFileStream(const std::string& name, int mode, DWORD flags = FILE_ATTRIBUTE_NORMAL);
    // A file the caller opened itself (with a sharing of its own, say); name is for messages.
    TFileStream(UniqueFileHandle file, std::string name);

    std::int64_t Size() const override;
    [[noreturn]] void RaiseReadError(std::uint32_t systemCode) const override;

    HANDLE Handle() const { return file_.Get(); }

    // Every read from the file, one per buffer's worth, advances progress by the bytes read.
    // An error that progress raises leaves the stream to be released.
    void ReportReadsTo(TProgress& progress) { progress_ = &progress; }

  private:
    void SeekSource(std::int64_t offset) override;
    std::int32_t ReadSource(char* dest, std::int32_t count) override;

    std::string name_;
    UniqueFileHandle file_;
    TProgress* progress_ = &NoProgress();
};
