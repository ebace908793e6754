/*
 * Reads checksum files whole into memory and saves files so that the target is either fully
 * replaced or left untouched. ReadChecklistFile takes the bytes from ReadChecksumFileBytes and
 * hands them to ReadChecklist with AnsiCodePageText as the decoder for ANSI text. SaveChecksumFile
 * builds the text with ChecksumFileText and then uses SaveFileReplacing. That path converts the
 * name, creates a temporary file beside the target, writes and flushes it, and moves it over the
 * target. Internally, system error codes travel through DWORD out-parameters, and they become
 * exceptions only at the public functions.
 */
#include "checksum/checksum_file.h"

#include <windows.h>

#include "checksum/checksum_writer.h"
#include "files/file_names.h"
#include "files/handles.h"
#include "files/system_error.h"
#include "files/text_encoding.h"

namespace {

// The error out-parameter is the only sign of failure: an unconvertible name yields
// ERROR_INVALID_NAME and an empty string, so callers check error before using the result.
std::wstring WideName(const std::string& name, DWORD& error) {
    const std::optional<std::wstring> wide = NameToWide(name);
    error = wide ? ERROR_SUCCESS : ERROR_INVALID_NAME;
    return wide.value_or(std::wstring());
}

[[noreturn]] void RaiseSaveError(const std::string& name, DWORD code) {
    throw EFSaveError(FileErrorMessage(name, code, "は保存できません"));
}

// A file of our own beside target, which nobody else has asked for: created new, never opened
// over an existing one.
UniqueFileHandle CreateTemporaryBeside(const std::wstring& target, std::wstring& temporary,
                                       DWORD& error) {
    // The full path is needed to find the folder; an empty result, or one with no backslash, has
    // no folder to put the temporary in.
    const std::wstring full = FullPathOf(target);
    const std::size_t slash = full.find_last_of(L'\\');
    if (full.empty() || slash == std::wstring::npos) {
        error = ERROR_INVALID_NAME;
        return UniqueFileHandle();
    }
    const std::wstring folder = full.substr(0, slash + 1);
    // Each name adds attempt to the tick count, so retries within one tick still differ. Only
    // "already exists" retries; any other error, such as access denied, stops at once with its
    // code in error. After 100 collisions, error holds the last exists code.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + L"~varrow-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                    std::to_wstring(::GetTickCount() + attempt) + L".tmp";
        // CREATE_NEW fails rather than opening an existing file, and share mode 0 keeps others out
        // while the handle is held.
        UniqueFileHandle file(::CreateFileW(OpenablePath(temporary).c_str(), GENERIC_WRITE, 0,
                                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file)
            return file;
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    return UniqueFileHandle();
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD length, so bytes go in pieces of at most 1 MiB; 2.5 MiB is
        // written as 1, 1 and 0.5 MiB. Partial writes advance by what was written, and zero
        // written counts as failure so the loop cannot spin.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

// Names that do not convert to UTF-16 fall back to a byte-for-byte comparison.
bool SystemFolderNamesEqual(std::string_view a, std::string_view b) {
    const std::optional<std::wstring> wideA = NameToWide(a);
    const std::optional<std::wstring> wideB = NameToWide(b);
    if (!wideA || !wideB)
        return a == b;
    return ::CompareStringOrdinal(wideA->c_str(), static_cast<int>(wideA->size()), wideB->c_str(),
                                  static_cast<int>(wideB->size()), TRUE) == CSTR_EQUAL;
}

std::string AnsiCodePageText(std::string_view bytes) {
    return AnsiToUtf8(std::string(bytes));
}

std::string ReadChecksumFileBytes(const std::string& name) {
    DWORD error;
    const std::wstring wide = WideName(name, error);
    if (error != ERROR_SUCCESS)
        throw EFOpenError(FileErrorMessage(name, error, "は開けません"));
    const UniqueFileHandle file(::CreateFileW(OpenablePath(wide).c_str(), GENERIC_READ,
                                              FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        throw EFOpenError(FileErrorMessage(name, ::GetLastError(), "は開けません"));
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size))
        throw EReadError(FileErrorMessage(name, ::GetLastError(), "は読み込めません"));
    if (size.QuadPart > static_cast<LONGLONG>(kMaxChecksumFileBytes))
        RefuseOversizedChecksumFile(FullPathName(name));

    // Read to the end, not to the size seen: the file may grow meanwhile, and then is measured
    // against the limit again.
    std::string bytes(static_cast<std::size_t>(size.QuadPart) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // The buffer is one byte larger than the size seen, so an unchanged file of 100 bytes
        // fills 100 of 101 and the next read returns 0. Only a file that grew fills the buffer,
        // which then doubles.
        if (filled == bytes.size()) {
            if (filled > kMaxChecksumFileBytes)
                RefuseOversizedChecksumFile(FullPathName(name));
            // The cap of limit + 1 lets filled reach exactly one past the limit, so the check
            // above refuses the file on the next turn.
            bytes.resize(std::min(bytes.size() * 2, kMaxChecksumFileBytes + 1));
        }
        DWORD got = 0;
        if (!::ReadFile(file.Get(), bytes.data() + filled,
                        static_cast<DWORD>(bytes.size() - filled), &got, nullptr))
            throw EReadError(FileErrorMessage(name, ::GetLastError(), "は読み込めません"));
        if (got == 0)
            break;
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

TChecklist ReadChecklistFile(const std::string& name, TListedNamesFrom from) {
    const std::string bytes = ReadChecksumFileBytes(name);
    // Only CurrentFolder passes a base folder; the other choice uses the ReadChecklist form
    // without one.
    if (from == TListedNamesFrom::CurrentFolder)
        return ReadChecklist(bytes, FullPathName(name), AnsiCodePageText, CurrentFolder());
    return ReadChecklist(bytes, FullPathName(name), AnsiCodePageText);
}

void SaveFileReplacing(const std::string& name, std::string_view bytes) {
    DWORD error;
    const std::wstring target = WideName(name, error);
    if (error != ERROR_SUCCESS)
        RaiseSaveError(name, error);
    std::wstring temporary;
    UniqueFileHandle file = CreateTemporaryBeside(target, temporary, error);
    if (!file)
        RaiseSaveError(name, error);

    // Flushing before the move puts the bytes on disk before the target's name points at them.
    const bool written = WriteAll(file.Get(), bytes) && ::FlushFileBuffers(file.Get());
    error = written ? ERROR_SUCCESS : ::GetLastError();
    // The temporary was opened with no sharing, so it must be closed before MoveFileExW can move
    // it.
    file.Reset();
    if (written && ::MoveFileExW(OpenablePath(temporary).c_str(), OpenablePath(target).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return;
    // A failed write keeps its own error code; only a failed move takes the code left by
    // MoveFileExW.
    if (written)
        error = ::GetLastError();
    ::DeleteFileW(OpenablePath(temporary).c_str());
    RaiseSaveError(name, error);
}

void SaveChecksumFile(const std::string& name, const std::vector<TChecksumEntry>& entries) {
    SaveFileReplacing(name, ChecksumFileText(entries, FullPathName(name), SystemFolderNamesEqual));
}
