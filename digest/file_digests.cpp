#include "digest/file_digests.h"

#include <windows.h>

#include "digest/file_digest_run.h"
#include "framework/file_names.h"
#include "framework/text_encoding.h"

namespace {

// The size of a named file, looked up without opening it; 0 when it cannot be read, which only
// makes the progress shown a little off.
std::int64_t SizeBeforehand(const std::string& name) {
    const std::optional<std::wstring> wide = NameToWide(name);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!wide ||
        !::GetFileAttributesExW(OpenablePath(*wide).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return 0;
    }
    return static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

}  // namespace

void ListFileDigests(const TStrings& files, TStrings& lines, TProgress& progress,
                     TDigestAlgorithm algorithm) {
    std::int64_t total = 0;
    for (int i = 0; i < files.Count(); ++i) {
        total += SizeBeforehand(files[i]);
        progress.Advance(0);
    }
    progress.SetTotal(total);
    std::vector<std::string> names;
    for (int i = 0; i < files.Count(); ++i)
        names.push_back(files[i]);
    TWindowAliveWait waiting;
    TListingRun how;
    how.options.threads = FileDigestThreads(names);
    waiting.Wire(how.options);
    how.wait = waiting.Wait();
    ListDigests(files, lines, SequentialFileOpener(), progress, how, algorithm);
}
