/*
 * Connects the digest engine to files on Windows. It supplies sequential-read openers, a file key
 * that tells when two names reach one file, and the waits used on the caller's thread.
 * TFileDigestWorkers picks the thread counts: where more than one worker could help, the run
 * starts with the seeking-disk count while a background thread asks whether any file lies on a
 * seeking disk, and the Widening wait raises the run to the full count once the answer is no.
 * TWindowAliveWait has onSettled signal an event and waits on it while taking window messages.
 * RunFileDigests puts these together for one run.
 */
#include "digest/file_digest_run.h"

#include <thread>

#include "digest/seek_penalty.h"
#include "files/file_identity.h"
#include "files/file_names.h"
#include "files/file_stream.h"
#include "files/open_existing.h"
#include "files/text_encoding.h"
#include "framework/message_wait.h"

namespace {

// Often enough for the caller's progress to take its turns (Esc, the caption) on time.
constexpr DWORD kWaitSlice = 20;

int ThreadsAskedFor() {
    wchar_t value[16] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"VARROW_DIGEST_THREADS", value, 16);
    // An unset or empty value, or one of 16 or more characters (then the returned length is the
    // size needed), gives 0, meaning no override; _wtoi also gives 0 for text that is not a
    // number.
    return length > 0 && length < 16 ? _wtoi(value) : 0;
}

}  // namespace

StreamOpener SequentialFileOpener() {
    return [](const std::string& name) -> std::unique_ptr<TStream> {
        return std::make_unique<TFileStream>(name, fmOpenRead, FILE_FLAG_SEQUENTIAL_SCAN);
    };
}

// Sharing write access lets the file be opened while other programs hold it open for writing.
StreamOpener SequentialFileOpenerBesideWriters() {
    return [](const std::string& name) -> std::unique_ptr<TStream> {
        return std::make_unique<TFileStream>(
            OpenExisting(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         FILE_FLAG_SEQUENTIAL_SCAN),
            name);
    };
}

// Reads the size from the attributes without opening the file; a name that cannot be converted, an
// attribute query that fails, or a directory gives 0.
std::int64_t FileSizeBeforehand(const std::string& name) {
    const std::optional<std::wstring> wide = NameToWide(name);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!wide ||
        !::GetFileAttributesExW(OpenablePath(*wide).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return 0;
    }
    // The halves join as high shifted by 32: high 1 and low 5 give 4294967301.
    return static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// Volume serial and file index together make the key, so a hard link or another spelling of the
// same name gets an equal key; no identity gives none, which the engine counts as possibly held.
std::optional<TFileKey> FileKeyOfName(const std::string& name) {
    const std::optional<TFileIdentity> identity = IdentityOfName(name);
    if (!identity)
        return std::nullopt;
    return TFileKey{identity->volumeSerial, identity->fileIndex};
}

SeekingDiskQuestion SystemSeekingDiskQuestion() {
    return [](const std::vector<std::string>& names, const std::function<bool()>& keepAsking) {
        return AnyOnASeekingDisk(names, keepAsking);
    };
}

TFileDigestWorkers::TFileDigestWorkers(std::vector<std::string> names, SeekingDiskQuestion ask)
    : names_(std::move(names)) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int asked = ThreadsAskedFor();
    const int count = static_cast<int>(names_.size());
    withoutSeeking_ = DigestThreadCount(cores, false, count, asked);
    // Only worth asking when more than one file could be read at once.
    if (asked > 0 || withoutSeeking_ <= 1) {
        // With an explicit count, or a count of one or less, no disk question is asked: the run
        // starts with that count.
        atStart_ = withoutSeeking_;
        return;
    }
    // Starts cautiously until the answer comes: for example, 8 cores and 20 files start with 1
    // worker and may widen to 8.
    atStart_ = DigestThreadCount(cores, true, count);
    try {
        // keepAsking reads wanted_, so the destructor can end the question early by clearing
        // wanted_.
        asking_ = std::thread([this, ask = std::move(ask)] {
            // 1 when any file lies on a seeking disk, 0 when none does; only 0 lets Widening add
            // workers.
            answer_ = ask(names_, [this] { return wanted_.load(); }) ? 1 : 0;
        });
    } catch (const std::system_error&) {
        // No thread for the question: the run keeps the workers a seeking disk wants.
    }
}

void TFileDigestWorkers::Apply(TDigestRunOptions& options) const {
    options.threads = atStart_;
    options.mostThreads = withoutSeeking_;
    // Setting identify lets the engine tell another program's sharing violation from one caused by
    // this run's own open files.
    options.identify = FileKeyOfName;
}

TFileDigestWorkers::~TFileDigestWorkers() {
    // Cleared before the join, so that keepAsking returns false to a question that is still
    // running.
    wanted_ = false;
    if (asking_.joinable())
        asking_.join();
}

std::function<void(TDigestRun&)> TFileDigestWorkers::Widening(
    std::function<void(TDigestRun&)> wait) {
    return [this, wait = std::move(wait)](TDigestRun& run) {
        // Widens at most once, on the first wait after the answer is no seeking disk; until then
        // the run keeps its starting count.
        if (!widened_ && answer_ == 0) {
            widened_ = true;
            run.AddWorkers(withoutSeeking_);
        }
        wait(run);
    };
}

// A manual-reset event that starts unsignalled: once onSettled sets it, it stays set.
TWindowAliveWait::TWindowAliveWait() : settled_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

void TWindowAliveWait::Wire(TDigestRunOptions& options) {
    HANDLE event = settled_.Get();
    options.onSettled = [event] { ::SetEvent(event); };
}

std::function<void(TDigestRun&)> TWindowAliveWait::Wait() {
    HANDLE event = settled_.Get();
    return [event](TDigestRun& run) {
        // Without an event (none could be made) the wait is the run's own, and paints wait
        // for the next turn.
        if (event == nullptr)
            run.WaitForNews(std::chrono::milliseconds(kWaitSlice));
        else
            WaitTakingMessages(event, kWaitSlice);
    };
}

void RunFileDigests(std::vector<TDigestItem> items, TDigestFailures failures, TProgress& progress,
                    const std::function<void(TDigestEvent&)>& onEvent, StreamOpener open,
                    SeekingDiskQuestion ask) {
    std::vector<std::string> names;
    for (const TDigestItem& item : items)
        names.push_back(item.name);
    TFileDigestWorkers workers(std::move(names), std::move(ask));
    TWindowAliveWait waiting;
    TDigestRunOptions options;
    // Apply, the failures setting and Wire each set different fields of the options; all of them
    // must come before the options are moved into RunDigests.
    workers.Apply(options);
    options.failures = failures;
    waiting.Wire(options);
    // Before each wait on the settled event, the wait widens the run if the disk answer allows it.
    RunDigests(std::move(items), std::move(open), std::move(options),
               workers.Widening(waiting.Wait()), progress, onEvent);
}
