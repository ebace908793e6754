/*
 * Converts a WTF-8 name to UTF-16 and opens it with OPEN_EXISTING. TryOpenExisting hands back the
 * Windows error code. OpenExisting builds on it and raises EFOpenError, whose message names the
 * file.
 */
#include "files/open_existing.h"

#include "base/exceptions.h"
#include "files/file_names.h"
#include "files/system_error.h"
#include "files/text_encoding.h"

UniqueFileHandle TryOpenExisting(const std::string& name, DWORD access, DWORD share, DWORD flags,
                                 DWORD& code) {
    // Reset first, so that a successful open leaves the code at 0.
    code = 0;
    // Bytes that spell no name would have to be guessed at, and a guess may be another file.
    const std::optional<std::wstring> wide = NameToWide(name);
    if (!wide) {
        // A name that NameToWide refuses is reported as an ordinary system code, so the message
        // still carries the system's text.
        code = ERROR_INVALID_NAME;
        return UniqueFileHandle();
    }
    UniqueFileHandle file(::CreateFileW(OpenablePath(*wide).c_str(), access, share, nullptr,
                                        OPEN_EXISTING, flags, nullptr));
    if (!file)
        code = ::GetLastError();
    return file;
}

UniqueFileHandle OpenExisting(const std::string& name, DWORD access, DWORD share, DWORD flags) {
    DWORD code = 0;
    UniqueFileHandle file = TryOpenExisting(name, access, share, flags, code);
    if (!file)
        throw EFOpenError(FileErrorMessage(name, code, "は開けません"), code);
    return file;
}
