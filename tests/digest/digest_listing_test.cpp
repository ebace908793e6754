/*
 * Tests ListDigests, which appends a name line and then a lower-case digest line for each dropped
 * name to a string list, opening each file through a caller-supplied StreamOpener. FakeFiles
 * serves contents from memory and counts successful opens, so the tests can check how far a run
 * got. Local MemoryStream subclasses inject a read failure partway through a file, or count the
 * bytes read. The cases cover order and repeats, open and read failures that stop the run, an
 * empty drop, and the every-algorithm choice on one worker and on three.
 */
#include "digest/digest_listing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "hashes/digests.h"
#include "hashes/lanes/lane_kernels.h"
#include "base/exceptions.h"
#include "tests/support/memory_stream.h"

namespace {
// Names that open as memory streams; any other name fails to open.
struct FakeFiles {
    // Looked up by the exact name the opener receives; a name absent here makes the opener throw
    // EFOpenError before anything is counted.
    std::map<std::string, std::string> contents;
    int opened = 0;
    StreamOpener Opener() {
        return [this](const std::string& name) -> std::unique_ptr<TStream> {
            const auto it = contents.find(name);
            if (it == contents.end())
                throw EFOpenError("cannot open " + name);
            // Counted only after a successful lookup, so a failed open leaves opened unchanged,
            // which is how the open-failure test shows that c is never tried.
            ++opened;
            return std::make_unique<MemoryStream>(it->second);
        };
    }
};
}  // namespace

TEST(DigestListing, NameThenLowerCaseDigestForEachNameInOrder) {
    FakeFiles files{{{"C:\\a.txt", "abc"}, {"C:\\empty", ""}}};
    TStringList lines{"earlier line"};
    // The output is appended after the existing line, and a repeated name is digested and listed
    // again rather than merged.
    ListDigests(TStringList{"C:\\a.txt", "C:\\empty", "C:\\a.txt"}, lines, files.Opener());
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{
                                 "earlier line", "C:\\a.txt", "900150983cd24fb0d6963f7d28e17f72",
                                 "C:\\empty", "d41d8cd98f00b204e9800998ecf8427e", "C:\\a.txt",
                                 "900150983cd24fb0d6963f7d28e17f72"}));
}

TEST(DigestListing, AnOpenFailureStopsTheDropWithNoLineForThatName) {
    FakeFiles files{{{"a", "abc"}, {"c", "c"}}};
    TStringList lines;
    // b fails to open, so the throw leaves a's two lines, adds nothing for b, and c is never
    // opened.
    EXPECT_THROW(ListDigests(TStringList{"a", "b", "c"}, lines, files.Opener()), EFOpenError);
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"a", "900150983cd24fb0d6963f7d28e17f72"}));
    EXPECT_EQ(files.opened, 1);
}

TEST(DigestListing, AReadFailureKeepsTheNameLineAndStops) {
    class FailingStream : public MemoryStream {
      public:
        // Reads succeed for the first 128 bytes in 64-byte blocks, then the next read raises, well
        // before the 300 bytes are used up.
        FailingStream() : MemoryStream(PatternBytes(300)) {}
        std::int32_t Read(void* buffer, std::int32_t count) override {
            if (Position() >= 128)
                RaiseReadError(23);
            // A block at a time, so that the failure comes in the middle of the file.
            return MemoryStream::Read(buffer, std::min(count, 64));
        }
    };
    // One file at a time, and several at once in the lanes of one worker, where the file after
    // the failure may be open already, as with several workers, but is never listed.
    const TLaneKernels noLanes;
    // The first pass installs an empty TLaneKernels and the second passes null; the lines must
    // come out the same in both, and the open count is checked only in the pass with a non-null
    // lanes.
    for (const TLaneKernels* lanes : {&noLanes, static_cast<const TLaneKernels*>(nullptr)}) {
        UseLaneKernels(TDigestAlgorithm::Md5, lanes);
        TStringList lines;
        int opened = 0;
        const StreamOpener open = [&](const std::string&) -> std::unique_ptr<TStream> {
            ++opened;
            return std::make_unique<FailingStream>();
        };
        EXPECT_THROW(ListDigests(TStringList{"x", "y"}, lines, open), EReadError);
        // The name line for x is written before its read fails and stays; y is never listed, even
        // where it was opened.
        EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"x"}));
        if (lanes) {
            EXPECT_EQ(opened, 1);
        }
    }
}

TEST(DigestListing, AnEmptyDropAppendsNothing) {
    FakeFiles files;
    TStringList lines{"kept"};
    ListDigests(TStringList{}, lines, files.Opener());
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"kept"}));
}

// Every algorithm at once: each file opened and read through once, on any number of workers and
// beside lanes, its name then one labelled line per algorithm.
TEST(DigestListing, EveryAlgorithmReadsEachFileOnceAndListsFiveLabelledLines) {
    class CountingStream : public MemoryStream {
      public:
        CountingStream(std::string bytes, std::atomic<std::int64_t>& read)
            : MemoryStream(std::move(bytes)), read_(read) {}
        std::int32_t Read(void* buffer, std::int32_t count) override {
            const std::int32_t n = MemoryStream::Read(buffer, count);
            read_ += n;
            return n;
        }

      private:
        std::atomic<std::int64_t>& read_;
    };
    const std::map<std::string, std::string> contents = {
        {"a", "abc"}, {"big", PatternBytes(300'007)}, {"empty", ""}};
    std::vector<std::string> expected;
    // The reference lines digest each file once per algorithm with HexDigestOfStream, so the
    // listing's single pass must match separate whole-stream digests.
    for (const char* name : {"a", "big", "empty"}) {
        expected.push_back(name);
        for (const TDigestAlgorithm algorithm : kDigestAlgorithms) {
            MemoryStream stream(contents.at(name));
            expected.push_back(std::string(AlgorithmDisplayName(algorithm)) + ": " +
                               HexDigestOfStream(stream, algorithm));
        }
    }
    // Index 1 is a's first algorithm line and index 5 its fifth, which fixes MD5 first and CRC32
    // last in kDigestAlgorithms order.
    EXPECT_EQ(expected[1], "MD5: 900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(expected[5], "CRC32: 352441c2");
    // The same lines, opens and bytes are required on one worker and on three.
    for (const int threads : {1, 3}) {
        std::atomic<int> opened = 0;
        std::atomic<std::int64_t> read = 0;
        const StreamOpener open = [&](const std::string& name) -> std::unique_ptr<TStream> {
            ++opened;
            return std::make_unique<CountingStream>(contents.at(name), read);
        };
        TListingRun how;
        how.options.threads = threads;
        TStringList lines;
        ListDigests(TStringList{"a", "big", "empty"}, lines, open, NoProgress(), how,
                    TDigestChoice::Every());
        EXPECT_EQ(lines.Lines(), expected) << threads;
        EXPECT_EQ(opened, 3) << threads;
        // Each file is read through exactly once whatever the number of algorithms: 3 bytes of a,
        // plus 300'007 of big, plus 0 of empty.
        EXPECT_EQ(read, 3 + 300'007) << threads;
    }
}
