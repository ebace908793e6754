// Digests one file with the program's code for one algorithm, the way the digest listing reads
// it, and prints the transform, the time the digest took (wall clock and processor time), the
// throughput, the peak memory of the process, and how long choosing the transform took.
//   digest_file_bench FILE md5|sha1|sha256|sha512|crc32 [TRANSFORM]
// TRANSFORM is portable or avx512 for MD5, portable or shani for SHA-1 and SHA-256, portable,
// avx2, sse2 or avx for SHA-512, portable, clmul or avx512clmul for CRC32; without it, the one the
// program chooses by timing them, as users get it (the timing is part of the time measured).
// Exits with 3 when the processor cannot run the transform asked for.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "hashes/crc32/crc32_transform.h"
#include "hashes/digests.h"
#include "hashes/md5/md5_transform.h"
#include "hashes/sha1/sha1_transform.h"
#include "hashes/sha2/sha256_transform.h"
#include "hashes/sha2/sha512_transform.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>

#include "files/file_stream.h"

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

#include "files/buffered_stream.h"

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

namespace {

// One algorithm's transforms, as the bench knows them: each one's name, whether forcing it worked.
struct TTransforms {
    std::vector<std::pair<std::string, bool (*)()>> each;
    const char* (*active)();
};

// The algorithm's transforms, each with the call that forces it, and the name of the one in use.
TTransforms TransformsOf(TDigestAlgorithm algorithm) {
    switch (algorithm) {
        case TDigestAlgorithm::Md5:
            return {{{"portable", [] { return UseMd5Transform(TMd5Transform::Portable); }},
                     {"avx512", [] { return UseMd5Transform(TMd5Transform::Avx512); }}},
                    [] { return Md5TransformName(ActiveMd5Transform()); }};
        case TDigestAlgorithm::Sha1:
            return {{{"portable", [] { return UseSha1Transform(TSha1Transform::Portable); }},
                     {"shani", [] { return UseSha1Transform(TSha1Transform::ShaNi); }}},
                    [] { return Sha1TransformName(ActiveSha1Transform()); }};
        case TDigestAlgorithm::Sha256:
            return {{{"portable", [] { return UseSha256Transform(TSha256Transform::Portable); }},
                     {"shani", [] { return UseSha256Transform(TSha256Transform::ShaNi); }}},
                    [] { return Sha256TransformName(ActiveSha256Transform()); }};
        case TDigestAlgorithm::Sha512:
            return {{{"portable", [] { return UseSha512Transform(TSha512Transform::Portable); }},
                     {"avx2", [] { return UseSha512Transform(TSha512Transform::Avx2); }},
                     {"sse2", [] { return UseSha512Transform(TSha512Transform::Sse2); }},
                     {"avx", [] { return UseSha512Transform(TSha512Transform::Avx); }}},
                    [] { return Sha512TransformName(ActiveSha512Transform()); }};
        case TDigestAlgorithm::Crc32:
            return {
                {{"portable", [] { return UseCrc32Transform(TCrc32Transform::Portable); }},
                 {"clmul", [] { return UseCrc32Transform(TCrc32Transform::Clmul); }},
                 {"avx512clmul", [] { return UseCrc32Transform(TCrc32Transform::Avx512Clmul); }}},
                [] { return Crc32TransformName(ActiveCrc32Transform()); }};
    }
    return {};
}

// Forces the transform named, or says why it cannot: 0, or the exit code.
int UseTransform(TDigestAlgorithm algorithm, const std::string& name) {
    for (const auto& [known, use] : TransformsOf(algorithm).each) {
        if (known != name)
            continue;
        if (use())
            return 0;
        std::fprintf(stderr, "this processor cannot run the %s transform\n", name.c_str());
        return 3;
    }
    std::fprintf(stderr, "unknown transform %s\n", name.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string algorithmName = argc >= 3 ? argv[2] : "";
    // The algorithm by its tag in lower case, as the sum tools are named.
    const TDigestAlgorithm* found = nullptr;
    for (const TDigestAlgorithm& a : kDigestAlgorithms) {
        std::string name(AlgorithmTag(a));
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (algorithmName == name)
            found = &a;
    }
    if (argc < 3 || argc > 4 || !found) {
        std::fprintf(stderr,
                     "usage: digest_file_bench FILE md5|sha1|sha256|sha512|crc32 [TRANSFORM]\n");
        return 2;
    }
    const TDigestAlgorithm algorithm = *found;
    if (argc == 4) {
        if (const int refused = UseTransform(algorithm, argv[3]))
            return refused;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        const char* const transform = TransformsOf(algorithm).active();
        const std::chrono::duration<double> choosing = std::chrono::steady_clock::now() - start;
        const std::unique_ptr<TStream> stream = OpenFile(argv[1]);
        const std::int64_t size = stream->Size();
        const std::string hex = HexDigestOfStream(*stream, algorithm);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        const double cpuSeconds = CpuSeconds() - cpuStart;
        std::printf(
            "%s transform=%s seconds=%.4f cpu_seconds=%.4f MiB/s=%.1f peak_MiB=%.1f "
            "choosing_ms=%.3f\n",
            hex.c_str(), transform, seconds.count(), cpuSeconds,
            static_cast<double>(size) / (1 << 20) / seconds.count(), PeakMemoryMiB(),
            choosing.count() * 1000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
