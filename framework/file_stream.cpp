/*
 * Opens an existing file by name, read-only or read-write, and reads it in blocks, turning each
 * system failure into an exception whose message names the file. The share mode of 0 makes other
 * opens of the file fail while this handle is open. Each successful read reports the bytes it got
 * to the progress object.
 */
#include "framework/file_stream.h"

#include "framework/exceptions.h"
#include "framework/file_names.h"
#include "framework/system_error.h"
#include "framework/text_encoding.h"

TFileStream::TFileStream(const std::string& name, int mode, DWORD flags) : name_(name) {
    // Any mode other than fmOpenReadWrite opens for reading only.
    const DWORD access = mode == fmOpenReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    // Bytes that spell no name would have to be guessed at, and a guess may be another file.
    const std::optional<std::wstring> wide = NameToWide(name);
    if (!wide)
        throw EFOpenError(FileErrorMessage(name, ERROR_INVALID_NAME, "は開けません"),
                          ERROR_INVALID_NAME);
    // OPEN_EXISTING makes a missing file fail instead of being created.
    file_.Reset(::CreateFileW(OpenablePath(*wide).c_str(), access, 0, nullptr, OPEN_EXISTING, flags,
                              nullptr));
    if (!file_) {
        const DWORD code = ::GetLastError();
        throw EFOpenError(FileErrorMessage(name, code, "は開けません"), code);
    }
}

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
    progress_->Advance(got);
    // got may be less than count near the end of the file, and zero at it.
    return static_cast<std::int32_t>(got);
}

void TFileStream::RaiseReadError(std::uint32_t systemCode) const {
    throw EReadError(FileErrorMessage(name_, systemCode, "は読み込めません"), systemCode);
}
