#include "digest/digest_listing.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/exceptions.h"
#include "tests/support/memory_stream.h"

namespace {
// Names that open as memory streams; any other name fails to open.
struct FakeFiles {
    std::map<std::string, std::string> contents;
    int opened = 0;
    StreamOpener Opener() {
        return [this](const std::string& name) -> std::unique_ptr<TStream> {
            const auto it = contents.find(name);
            if (it == contents.end())
                throw EFOpenError("cannot open " + name);
            ++opened;
            return std::make_unique<MemoryStream>(it->second);
        };
    }
};
}  // namespace

TEST(DigestListing, NameThenLowerCaseDigestForEachNameInOrder) {
    FakeFiles files{{{"C:\\a.txt", "abc"}, {"C:\\empty", ""}}};
    TStringList lines{"earlier line"};
    ListDigests(TStringList{"C:\\a.txt", "C:\\empty", "C:\\a.txt"}, lines, files.Opener());
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{
                                 "earlier line", "C:\\a.txt", "900150983cd24fb0d6963f7d28e17f72",
                                 "C:\\empty", "d41d8cd98f00b204e9800998ecf8427e", "C:\\a.txt",
                                 "900150983cd24fb0d6963f7d28e17f72"}));
}

TEST(DigestListing, AnOpenFailureStopsTheDropWithNoLineForThatName) {
    FakeFiles files{{{"a", "abc"}, {"c", "c"}}};
    TStringList lines;
    EXPECT_THROW(ListDigests(TStringList{"a", "b", "c"}, lines, files.Opener()), EFOpenError);
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"a", "900150983cd24fb0d6963f7d28e17f72"}));
    EXPECT_EQ(files.opened, 1);
}

TEST(DigestListing, AReadFailureKeepsTheNameLineAndStops) {
    class FailingStream : public MemoryStream {
      public:
        FailingStream() : MemoryStream(PatternBytes(300)) {}
        std::int32_t Read(void* buffer, std::int32_t count) override {
            if (Position() >= 128)
                RaiseReadError(23);
            return MemoryStream::Read(buffer, count);
        }
    };
    TStringList lines;
    int opened = 0;
    const StreamOpener open = [&](const std::string&) -> std::unique_ptr<TStream> {
        ++opened;
        return std::make_unique<FailingStream>();
    };
    EXPECT_THROW(ListDigests(TStringList{"x", "y"}, lines, open), EReadError);
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(opened, 1);
}

TEST(DigestListing, AStopKeepsWholeEntriesOnlyTakingBackTheNameOfTheFileInHand) {
    // Tells progress of every read, as a file stream tells it of every read from the file.
    class ReportingStream : public MemoryStream {
      public:
        ReportingStream(std::string bytes, TProgress& progress)
            : MemoryStream(std::move(bytes)), progress_(progress) {}
        std::int32_t Read(void* buffer, std::int32_t count) override {
            const std::int32_t n = MemoryStream::Read(buffer, count);
            progress_.Advance(n);
            return n;
        }

      private:
        TProgress& progress_;
    };
    // Stops the work at its nth call.
    struct StopAtCall : TProgress {
        int left;
        explicit StopAtCall(int n) : left(n) {}
        void Advance(std::int64_t) override {
            if (--left == 0)
                throw EAbort();
        }
    };
    const std::string a = PatternBytes(100), b = PatternBytes(200);
    MemoryStream whole(a);
    const std::string aHex = Md5HexOfStream(whole);
    // Each 100-byte file is read in two calls (a block and the rest); each entry ends with one.
    const struct {
        int stopAt;
        std::vector<std::string> lines;
    } cases[] = {
        {1, {}},           // inside a
        {3, {"a", aHex}},  // between the entries
        {4, {"a", aHex}},  // inside b
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopAt);
        StopAtCall progress(c.stopAt);
        const StreamOpener open = [&](const std::string& name) -> std::unique_ptr<TStream> {
            return std::make_unique<ReportingStream>(name == "a" ? a : b, progress);
        };
        TStringList lines;
        EXPECT_THROW(ListDigests(TStringList{"a", "b"}, lines, open, progress), EAbort);
        EXPECT_EQ(lines.Lines(), c.lines);
    }
}

TEST(DigestListing, AnEmptyDropAppendsNothing) {
    FakeFiles files;
    TStringList lines{"kept"};
    ListDigests(TStringList{}, lines, files.Opener());
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"kept"}));
}
