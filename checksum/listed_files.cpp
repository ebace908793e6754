#include "checksum/listed_files.h"

#include <windows.h>

#include "digest/digests.h"
#include "framework/buffered_stream.h"
#include "framework/file_names.h"
#include "framework/handles.h"
#include "framework/system_error.h"
#include "framework/text_encoding.h"

namespace {

// Why a listed file could not be read to its end.
struct TListedFileFailure {
    DWORD code;
};

// A listed file, read through the stream's buffer. Its failures carry their system code, which
// becomes the file's result line, instead of a message for the one error box.
class TListedFileStream final : public TBufferedReadStream {
  public:
    TListedFileStream(UniqueFileHandle file, TProgress& progress)
        : file_(std::move(file)), progress_(progress) {}

    std::int64_t Size() const override {
        LARGE_INTEGER size;
        if (!::GetFileSizeEx(file_.Get(), &size))
            RaiseReadError(::GetLastError());
        return size.QuadPart;
    }

    [[noreturn]] void RaiseReadError(std::uint32_t systemCode) const override {
        throw TListedFileFailure{systemCode};
    }

  private:
    void SeekSource(std::int64_t offset) override {
        LARGE_INTEGER target;
        target.QuadPart = offset;
        if (!::SetFilePointerEx(file_.Get(), target, nullptr, FILE_BEGIN))
            RaiseReadError(::GetLastError());
    }

    std::int32_t ReadSource(char* dest, std::int32_t count) override {
        DWORD got = 0;
        if (!::ReadFile(file_.Get(), dest, static_cast<DWORD>(count), &got, nullptr))
            RaiseReadError(::GetLastError());
        progress_.Advance(got);
        return static_cast<std::int32_t>(got);
    }

    UniqueFileHandle file_;
    TProgress& progress_;
};

TFileDigest Unreadable(DWORD code) {
    return {false, {}, SystemErrorText(code)};
}

// The size of a listed file without opening it; 0 when it has none to tell, which only makes
// the progress shown a little off.
std::int64_t SizeBeforehand(const std::string& fullName) {
    const std::optional<std::wstring> wide = NameToWide(fullName);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!wide ||
        !::GetFileAttributesExW(OpenablePath(*wide).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return 0;
    return static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

}  // namespace

TFileDigest DigestListedFile(const std::string& fullName, TDigestAlgorithm algorithm,
                             TProgress& progress) {
    const std::optional<std::wstring> wide = NameToWide(fullName);
    if (!wide)
        return Unreadable(ERROR_INVALID_NAME);
    UniqueFileHandle file(::CreateFileW(OpenablePath(*wide).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                                        nullptr));
    if (!file)
        return Unreadable(::GetLastError());
    TListedFileStream stream(std::move(file), progress);
    try {
        return {true, HexDigestOfStream(stream, algorithm), {}};
    } catch (const TListedFileFailure& failure) {
        return Unreadable(failure.code);
    }
}

TCheckTally VerifyListedFiles(const TChecklist& checklist, const CheckReporter& report,
                              TProgress& progress) {
    std::int64_t total = 0;
    for (const TChecklistItem& item : checklist.items) {
        total += SizeBeforehand(item.fullName);
        progress.Advance(0);
    }
    progress.SetTotal(total);
    const ListedFileDigester digest = [&progress](const std::string& fullName,
                                                  TDigestAlgorithm algorithm) {
        return DigestListedFile(fullName, algorithm, progress);
    };
    return VerifyChecklist(checklist, digest, report, progress);
}
