#include "cmdline/console_output.h"

#include <algorithm>

#include "files/text_encoding.h"

TStandardStream::TStandardStream(HANDLE handle) : handle_(handle), kind_(Kind::None) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    ::SetLastError(NO_ERROR);
    const DWORD type = ::GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
        return;  // closed, or never a handle
    // A character device that is no console (NUL, a serial port) takes bytes like a file.
    DWORD mode;
    kind_ = type == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode) ? Kind::Console : Kind::Bytes;
}

std::optional<TFileIdentity> TStandardStream::File() const {
    // Only a file on a disk can be one of the names given; a pipe or a device is none.
    return kind_ == Kind::Bytes && ::GetFileType(handle_) == FILE_TYPE_DISK
               ? IdentityOfHandle(handle_)
               : std::nullopt;
}

bool TStandardStream::WriteLine(std::string_view line) {
    switch (kind_) {
        case Kind::None:
            return false;
        case Kind::Bytes: {
            std::string bytes;
            bytes.reserve(line.size() + 2);
            bytes.append(line).append("\r\n");
            return WriteBytes(bytes.data(), bytes.size());
        }
        case Kind::Console:
            break;
    }
    // A name goes to the screen unit for unit, a lone surrogate included; other text that is no
    // UTF-8 shows its bad bytes as U+FFFD.
    std::wstring wide = NameToWide(line).value_or(Utf8ToWide(line));
    wide += L"\r\n";
    // Consoles of older systems refuse a single write above 64 KiB.
    constexpr std::size_t kChunk = 8192;
    for (std::size_t at = 0; at < wide.size();) {
        const DWORD count = static_cast<DWORD>(std::min(kChunk, wide.size() - at));
        DWORD written = 0;
        if (!::WriteConsoleW(handle_, wide.data() + at, count, &written, nullptr) || written == 0)
            return false;
        at += written;
    }
    return true;
}

bool TStandardStream::WriteBytes(const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD count = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(handle_, data, count, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

TStandardOutput::TStandardOutput()
    : TStandardOutput(::GetStdHandle(STD_OUTPUT_HANDLE), ::GetStdHandle(STD_ERROR_HANDLE)) {}

std::vector<TFileIdentity> TStandardOutput::OutputFiles() const {
    std::vector<TFileIdentity> files;
    for (const TStandardStream* stream : {&out_, &err_}) {
        if (const std::optional<TFileIdentity> file = stream->File())
            files.push_back(*file);
    }
    return files;
}

void TStandardOutput::Write(TStandardStream& stream, std::string_view line) {
    if (!stream.Usable()) {
        undelivered_.emplace_back(line);
    } else if (!stream.WriteLine(line)) {
        writeFailed_ = true;
    }
}
