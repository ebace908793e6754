// Digests one file with the program's MD5 code, the way the digest listing reads it, and prints
// the transform, the time the digest took (wall clock and processor time), the throughput and the
// peak memory of the process.
//   md5_file_bench FILE [portable|avx512]
// Without a transform, the one the program would choose. Exits with 3 when the processor cannot
// run the transform asked for.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "digest/digest_listing.h"
#include "digest/md5_transform.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>

#include "framework/file_stream.h"

namespace {
std::unique_ptr<TStream> OpenFile(const char* name) {
    return std::make_unique<TFileStream>(name, fmOpenRead);
}
// The thread's processor time: on a machine shared with other work it does not count the time
// the thread waited for a processor.
double CpuSeconds() {
    FILETIME creation, exit, kernel, user;
    ::GetThreadTimes(::GetCurrentThread(), &creation, &exit, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>(std::uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}
double PeakMemoryMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / (1 << 20);
}
}  // namespace
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <stdexcept>

#include "framework/buffered_stream.h"

namespace {
// The same buffering as the Windows file stream, over a POSIX descriptor.
class PosixFileStream final : public TBufferedReadStream {
  public:
    explicit PosixFileStream(const char* name) : fd_(open(name, O_RDONLY)) {
        if (fd_ < 0)
            throw std::runtime_error(std::string("cannot open ") + name);
    }
    ~PosixFileStream() override { close(fd_); }
    std::int64_t Size() const override {
        struct stat st {};
        fstat(fd_, &st);
        return st.st_size;
    }

  private:
    void SeekSource(std::int64_t offset) override { lseek(fd_, offset, SEEK_SET); }
    std::int32_t ReadSource(char* dest, std::int32_t count) override {
        const ssize_t n = read(fd_, dest, static_cast<std::size_t>(count));
        if (n < 0)
            RaiseReadError(0);
        return static_cast<std::int32_t>(n);
    }
    int fd_;
};
std::unique_ptr<TStream> OpenFile(const char* name) {
    return std::make_unique<PosixFileStream>(name);
}
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}
}  // namespace
#endif

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: md5_file_bench FILE [portable|avx512]\n");
        return 2;
    }
    if (argc == 3) {
        const TMd5Transform asked =
            std::strcmp(argv[2], "avx512") == 0 ? TMd5Transform::Avx512 : TMd5Transform::Portable;
        if (std::strcmp(argv[2], Md5TransformName(asked)) != 0) {
            std::fprintf(stderr, "unknown transform %s\n", argv[2]);
            return 2;
        }
        if (!UseMd5Transform(asked)) {
            std::fprintf(stderr, "this processor cannot run the %s transform\n", argv[2]);
            return 3;
        }
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        const std::unique_ptr<TStream> stream = OpenFile(argv[1]);
        const std::int64_t size = stream->Size();
        const std::string hex = Md5HexOfStream(*stream);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        const double cpuSeconds = CpuSeconds() - cpuStart;
        std::printf("%s transform=%s seconds=%.4f cpu_seconds=%.4f MiB/s=%.1f peak_MiB=%.1f\n",
                    hex.c_str(), Md5TransformName(ActiveMd5Transform()), seconds.count(),
                    cpuSeconds, static_cast<double>(size) / (1 << 20) / seconds.count(),
                    PeakMemoryMiB());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
