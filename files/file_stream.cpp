/*
 * Supplies TBufferedReadStream's raw source from a Windows file handle, reporting each ReadFile to
 * a progress and turning every system failure into an EReadError that names the file.
 */
#include "files/file_stream.h"

#include "base/exceptions.h"
#include "files/open_existing.h"
#include "files/system_error.h"

// Read and write access for fmOpenReadWrite, read alone for any other mode; share mode 0 lets no
// other open in while this one lasts.
TFileStream::TFileStream(const std::string& name, int mode, DWORD flags)
    : name_(name),
      file_(OpenExisting(
          name, mode == fmOpenReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, 0, flags)) {}

TFileStream::TFileStream(UniqueFileHandle file, std::string name)
    : name_(std::move(name)), file_(std::move(file)) {}

std::int64_t TFileStream::Size() const {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file_.Get(), &size))
        RaiseReadError(::GetLastError());
    return size.QuadPart;
}

void TFileStream::SeekSource(std::int64_t offset) {
    LARGE_INTEGER target;
    target.QuadPart = offset;
    if (!::SetFilePointerEx(file_.Get(), target, nullptr, FILE_BEGIN)) {
        RaiseReadError(::GetLastError());
    }
}

std::int32_t TFileStream::ReadSource(char* dest, std::int32_t count) {
    DWORD got = 0;
    if (!::ReadFile(file_.Get(), dest, static_cast<DWORD>(count), &got, nullptr)) {
        RaiseReadError(::GetLastError());
    }
    // Called for every ReadFile, even one that got 0 bytes at the end.
    progress_->Advance(got);
    return static_cast<std::int32_t>(got);
}

void TFileStream::RaiseReadError(std::uint32_t systemCode) const {
    throw EReadError(FileErrorMessage(name_, systemCode, "は読み込めません"), systemCode);
}
