// The engine on fake files: the order of what it reports, how failures end a run or do not,
// and that stopping leaves no worker running and no file open.
#include "digest/digest_engine.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <random>

#include "digest/digest_listing.h"
#include "hashes/digests.h"
#include "base/exceptions.h"
#include "tests/hashes/lane_configs.h"
#include "tests/support/memory_stream.h"

namespace {

// A gate a test opens once; streams may wait at it before their first byte.
class Gate {
  public:
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void Pass() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// What a fake name stands for.
struct FakeFile {
    std::string bytes;
    std::int64_t claimedSize = -1;  // more than bytes: the file ends early
    bool opens = true;
    Gate* waitAt = nullptr;               // before its first byte
    bool endless = false;                 // more bytes than anyone will read
    mutable std::atomic<int> openNow{0};  // opened with no sharing: a second open fails
};

// Every stream made from the fake files; counts how many are alive.
class FakeFiles {
  public:
    std::map<std::string, FakeFile> files;
    // Other names of a file: a link's or another spelling's, to the name in files.
    std::map<std::string, std::string> otherNames;
    std::atomic<int> alive{0};
    std::function<void(const std::string&)> onOpenFailure;

    StreamOpener Opener() {
        return [this](const std::string& name) -> std::unique_ptr<TStream> {
            const auto other = otherNames.find(name);
            const FakeFile& file = files.at(other == otherNames.end() ? name : other->second);
            if (!file.opens) {
                if (onOpenFailure)
                    onOpenFailure(name);
                throw EFOpenError("cannot open " + name, 2);
            }
            if (file.openNow.exchange(1) != 0)
                throw EFOpenError("sharing violation " + name, 32);
            return std::make_unique<Stream>(*this, file);
        };
    }
    // A file's key is its place among the files, whatever name reaches it.
    FileIdentifier Identifier() {
        return [this](const std::string& name) -> std::optional<TFileKey> {
            const auto other = otherNames.find(name);
            const auto file = files.find(other == otherNames.end() ? name : other->second);
            if (file == files.end())
                return std::nullopt;
            return TFileKey{1, static_cast<std::uint64_t>(std::distance(files.begin(), file))};
        };
    }

  private:
    class Stream : public MemoryStream {
      public:
        Stream(FakeFiles& owner, const FakeFile& file)
            : MemoryStream(file.bytes), owner_(owner), file_(file) {
            ++owner_.alive;
        }
        ~Stream() override {
            file_.openNow = 0;
            --owner_.alive;
        }
        std::int64_t Size() const override {
            if (file_.endless)
                return 1LL << 40;
            return file_.claimedSize >= 0 ? file_.claimedSize : MemoryStream::Size();
        }
        std::int32_t Read(void* buffer, std::int32_t count) override {
            if (file_.waitAt != nullptr && Position() == 0)
                file_.waitAt->Pass();
            if (file_.endless) {
                std::memset(buffer, 0, static_cast<std::size_t>(count));
                SetPosition(Position() + count);
                return count;
            }
            return MemoryStream::Read(buffer, count);
        }
        void RaiseReadError(std::uint32_t code) const override {
            throw EReadError("cannot read", code);
        }

      private:
        FakeFiles& owner_;
        const FakeFile& file_;
    };
};

std::string HexOf(const std::string& bytes) {
    MemoryStream stream(bytes);
    return Md5HexOfStream(stream);
}

// A listing's run on threads workers; with fake, telling its files apart as a run over files
// does.
TListingRun Threads(int threads, FakeFiles* fake = nullptr) {
    TListingRun how;
    how.options.threads = threads;
    if (fake != nullptr)
        how.options.identify = fake->Identifier();
    return how;
}

// Fifty names "0" to "49" of assorted sizes, with their entries.
struct FiftyFiles {
    FakeFiles fake;
    TStringList names;
    std::vector<std::string> entries;  // name, hex, name, hex, ...
    FiftyFiles() {
        std::mt19937 random(50);
        for (int i = 0; i < 50; ++i) {
            const std::string name = std::to_string(i);
            const auto size = std::uniform_int_distribution<std::size_t>(0, 20000)(random);
            fake.files[name].bytes = PatternBytes(size);
            names.Add(name);
            entries.push_back(name);
            entries.push_back(HexOf(fake.files[name].bytes));
        }
    }
    std::vector<std::string> EntriesBefore(int k) const {
        return {entries.begin(), entries.begin() + 2 * k};
    }
};

// Every item's outcome in item order, the run going on past failures: the digest (an item of
// every algorithm's each followed by a blank), or the failure's message and system code.
std::vector<std::string> OutcomesReportingEach(const std::vector<TDigestItem>& items,
                                               FakeFiles& fake, int threads) {
    TDigestRunOptions options;
    options.threads = threads;
    options.failures = TDigestFailures::ReportEach;
    options.identify = fake.Identifier();
    std::vector<std::string> seen;
    RunDigests(items, fake.Opener(), options, nullptr, NoProgress(), [&](TDigestEvent& e) {
        if (e.kind != TDigestEvent::TKind::Finished)
            return;
        if (e.outcome.kind != TDigestOutcome::TKind::Digest) {
            seen.push_back(e.outcome.message + " " + std::to_string(e.outcome.systemCode));
            return;
        }
        std::string digests = e.outcome.hex;
        for (const std::string& hex : e.outcome.hexes)
            digests += hex.empty() ? "" : hex + " ";
        seen.push_back(digests);
    });
    return seen;
}

// Waits until count of the fake files are open, for ten seconds at most: a missing one hangs no
// test.
void WaitForOpen(const FakeFiles& fake, int count) {
    for (int i = 0; i < 10'000 && fake.alive < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The digests of a run's items in item order, taken as they finish until the run is done.
std::vector<std::string> FinishedDigests(TDigestRun& run) {
    std::vector<std::string> finished;
    while (!run.Done()) {
        while (std::optional<TDigestEvent> event = run.Take())
            if (event->kind == TDigestEvent::TKind::Finished)
                finished.push_back(event->outcome.hex);
        run.WaitForNews(std::chrono::milliseconds(20));
    }
    return finished;
}

// Every test runs under each lane configuration: with lanes, files are digested several at once.
using DigestEngine = LaneConfigTest;

}  // namespace

TEST_P(DigestEngine, ManyThreadsListExactlyWhatOneThreadLists) {
    FakeFiles fake;
    TStringList names;
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        const std::string name = "file" + std::to_string(i);
        // Mostly small, some over several buffers, a few empty.
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        const std::size_t size =
            kind == 0  ? 0
            : kind < 7 ? std::uniform_int_distribution<std::size_t>(1, 5000)(random)
                       : std::uniform_int_distribution<std::size_t>(5000, 60000)(random);
        std::string bytes = PatternBytes(size);
        if (size > 0)
            bytes[size / 2] = static_cast<char>(i);
        fake.files[name].bytes = bytes;
        names.Add(name);
    }
    // The same file more than once, also one right after the other.
    for (const char* again : {"file3", "file3", "file299", "file3", "file3"})
        names.Add(again);
    TStringList one, eight;
    ListDigests(names, one, fake.Opener(), NoProgress(), Threads(1));
    ListDigests(names, eight, fake.Opener(), NoProgress(), Threads(8));
    ASSERT_EQ(one.Count(), 2 * names.Count());
    for (int i = 0; i < names.Count(); ++i) {
        ASSERT_EQ(one[2 * i], names[i]);
        ASSERT_EQ(one[2 * i + 1], HexOf(fake.files[names[i]].bytes)) << names[i];
    }
    EXPECT_EQ(eight.Lines(), one.Lines());
    EXPECT_EQ(fake.alive, 0);
}

TEST_P(DigestEngine, TheFirstFailureInOrderEndsTheListingWhateverTheWorkersFoundFirst) {
    enum class Failure { Open, Read };
    for (Failure failure : {Failure::Open, Failure::Read}) {
        for (int k : {0, 1, 17, 49}) {
            SCOPED_TRACE(::testing::Message()
                         << (failure == Failure::Open ? "open " : "read ") << k);
            FiftyFiles fifty;
            FakeFile& bad = fifty.fake.files[std::to_string(k)];
            if (failure == Failure::Open)
                bad.opens = false;
            else
                bad.claimedSize = static_cast<std::int64_t>(bad.bytes.size()) + 1;
            // A later failure that a worker meets first must not win.
            fifty.fake.files["49"].opens = k == 49 ? fifty.fake.files["49"].opens : false;
            // Everything after the failure is endless: only giving it up lets the run end.
            for (int i = k + 1; i < 49; ++i)
                fifty.fake.files[std::to_string(i)].endless = true;
            TStringList lines;
            try {
                ListDigests(fifty.names, lines, fifty.fake.Opener(), NoProgress(), Threads(4));
                ADD_FAILURE() << "no failure";
            } catch (const EFileError& e) {
                EXPECT_EQ(e.Message(), failure == Failure::Open ? "cannot open " + std::to_string(k)
                                                                : "cannot read");
            }
            std::vector<std::string> expected = fifty.EntriesBefore(k);
            if (failure == Failure::Read)
                expected.push_back(std::to_string(k));  // its name line stays
            EXPECT_EQ(lines.Lines(), expected);
            EXPECT_EQ(fifty.fake.alive, 0);
        }
    }
}

TEST_P(DigestEngine, AFailureFoundEarlyWaitsForTheLargeFilesBeforeIt) {
    FiftyFiles fifty;
    Gate failureFound;
    // The first ten are large and cannot start before the failure at 10 is known.
    for (int i = 0; i < 10; ++i) {
        fifty.fake.files[std::to_string(i)].bytes = PatternBytes(50000 + i);
        fifty.fake.files[std::to_string(i)].waitAt = &failureFound;
    }
    fifty.fake.files["10"].opens = false;
    fifty.fake.onOpenFailure = [&](const std::string&) { failureFound.Open(); };
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) {
        expected.push_back(std::to_string(i));
        expected.push_back(HexOf(fifty.fake.files[std::to_string(i)].bytes));
    }
    TStringList lines;
    // More threads than large files, so that one is free to meet the failure.
    EXPECT_THROW(ListDigests(fifty.names, lines, fifty.fake.Opener(), NoProgress(), Threads(12)),
                 EFOpenError);
    EXPECT_EQ(lines.Lines(), expected);
    EXPECT_EQ(fifty.fake.alive, 0);
}

TEST_P(DigestEngine, EachReportKeepsGoingPastFailuresInOrder) {
    FiftyFiles fifty;
    fifty.fake.files["3"].opens = false;
    fifty.fake.files["20"].claimedSize = 1LL << 20;
    std::vector<TDigestItem> items;
    for (int i = 0; i < 50; ++i)
        items.push_back({std::to_string(i), TDigestAlgorithm::Md5});
    TDigestRunOptions options;
    options.threads = 4;
    options.failures = TDigestFailures::ReportEach;
    std::vector<std::string> seen;
    RunDigests(items, fifty.fake.Opener(), options, nullptr, NoProgress(), [&](TDigestEvent& e) {
        const std::string& name = items[static_cast<std::size_t>(e.index)].name;
        if (e.kind == TDigestEvent::TKind::Opened) {
            seen.push_back("opened " + name);
            return;
        }
        switch (e.outcome.kind) {
            case TDigestOutcome::TKind::Digest:
                seen.push_back(e.outcome.hex);
                break;
            case TDigestOutcome::TKind::OpenFailed:
            case TDigestOutcome::TKind::ReadFailed:
                seen.push_back(e.outcome.message + " " + std::to_string(e.outcome.systemCode));
                break;
        }
    });
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i) {
        const std::string name = std::to_string(i);
        if (i == 3) {
            expected.push_back("cannot open 3 2");
            continue;
        }
        expected.push_back("opened " + name);
        expected.push_back(i == 20 ? "cannot read 38" : HexOf(fifty.fake.files[name].bytes));
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(fifty.fake.alive, 0);
}

TEST_P(DigestEngine, AStopLeavesWholeEntriesNoWorkerAndNoOpenFile) {
    // Stops at the nth turn; the files after the first few are endless, so the stop always
    // finds a file in hand.
    struct StopAtTurn : TProgress {
        int left;
        explicit StopAtTurn(int n) : left(n) {}
        void Advance(std::int64_t) override {
            if (--left == 0)
                throw EAbort();
        }
    };
    for (int stopAt : {1, 2, 5, 40}) {
        SCOPED_TRACE(stopAt);
        FiftyFiles fifty;
        for (int i = 3; i < 50; ++i)
            fifty.fake.files[std::to_string(i)].endless = true;
        StopAtTurn progress(stopAt);
        TStringList lines;
        EXPECT_THROW(ListDigests(fifty.names, lines, fifty.fake.Opener(), progress, Threads(4)),
                     EAbort);
        // Whole entries, a prefix of the listing.
        ASSERT_EQ(lines.Count() % 2, 0);
        ASSERT_LE(lines.Count(), 6);
        EXPECT_EQ(lines.Lines(), fifty.EntriesBefore(lines.Count() / 2));
        EXPECT_EQ(fifty.fake.alive, 0);
    }
}

TEST_P(DigestEngine, OneFileUnderSeveralNamesIsOpenedInTurnAndAnotherProgramsHoldIsReported) {
    // Large enough that a worker still holds it when the others try its other names.
    const std::string big = PatternBytes(600000), small = PatternBytes(100);
    const TStringList names{"big", "hard", "sym", "big", "BIG", "after"};
    for (int threads : {2, 4, 8}) {
        SCOPED_TRACE(threads);
        FakeFiles fake;
        fake.files["big"].bytes = big;
        fake.files["after"].bytes = small;
        fake.files["held"].bytes = small;
        for (const char* other : {"hard", "sym", "BIG"})
            fake.otherNames[other] = "big";
        // A drop: every name listed, the twins each in turn.
        TStringList lines;
        ListDigests(names, lines, fake.Opener(), NoProgress(), Threads(threads, &fake));
        std::vector<std::string> expected;
        for (const std::string& name : names.Lines()) {
            expected.push_back(name);
            expected.push_back(HexOf(name == "after" ? small : big));
        }
        EXPECT_EQ(lines.Lines(), expected);
        EXPECT_EQ(fake.alive, 0);

        // Another program holds a file: that one fails with the sharing violation, and the rest
        // are still digested.
        fake.files["held"].openNow = 1;
        std::vector<TDigestItem> items;
        for (const char* name : {"big", "hard", "held", "sym", "after"})
            items.push_back({name, TDigestAlgorithm::Md5});
        EXPECT_EQ(OutcomesReportingEach(items, fake, threads),
                  (std::vector<std::string>{HexOf(big), HexOf(big), "sharing violation held 32",
                                            HexOf(big), HexOf(small)}));
        EXPECT_EQ(fake.alive, 0);

        // A drop stops at it, with what came before listed.
        TStringList dropLines;
        EXPECT_THROW(ListDigests(TStringList{"big", "hard", "held", "after"}, dropLines,
                                 fake.Opener(), NoProgress(), Threads(threads, &fake)),
                     EFOpenError);
        EXPECT_EQ(dropLines.Lines(),
                  (std::vector<std::string>{"big", HexOf(big), "hard", HexOf(big)}));
        EXPECT_EQ(fake.alive, 0);
    }
}

TEST_P(DigestEngine, AnotherProgramsHoldFailsAtOnceWhileALaterFileIsStillInHand) {
    // "later" never ends, as a very large file keeps a worker busy: the held file between must
    // fail as soon as "first" is done, not once "later" is.
    for (int threads : {2, 3}) {
        SCOPED_TRACE(threads);
        FakeFiles fake;
        fake.files["first"].bytes = PatternBytes(70000);
        fake.files["held"].bytes = PatternBytes(10);
        fake.files["held"].openNow = 1;  // another program's open, with no sharing
        fake.files["later"].endless = true;
        std::vector<TDigestItem> items;
        for (const char* name : {"first", "held", "later"})
            items.push_back({name, TDigestAlgorithm::Md5});
        TDigestRunOptions options;
        options.threads = threads;
        options.identify = fake.Identifier();
        std::vector<std::string> seen;
        {
            TDigestRun run(items, fake.Opener(), options);
            // Ten seconds at most, so that a run that waits for "later" fails the test instead
            // of hanging it.
            for (int turn = 0; turn < 500 && !run.Done(); ++turn) {
                while (std::optional<TDigestEvent> event = run.Take()) {
                    if (event->kind == TDigestEvent::TKind::Finished)
                        seen.push_back(event->outcome.kind == TDigestOutcome::TKind::Digest
                                           ? event->outcome.hex
                                           : event->outcome.message);
                }
                run.WaitForNews(std::chrono::milliseconds(20));
            }
            EXPECT_TRUE(run.Done()) << "still waiting with \"later\" in hand";
        }
        EXPECT_EQ(seen, (std::vector<std::string>{HexOf(fake.files["first"].bytes),
                                                  "sharing violation held"}));
        EXPECT_EQ(fake.alive, 0);
    }
}

TEST(DigestEngineThreads, ThreadsFollowTheCoresUpToEightAndOneOnASeekingDisk) {
    EXPECT_EQ(DigestThreadCount(2, false, 100), 2);
    EXPECT_EQ(DigestThreadCount(32, false, 100), 8);
    EXPECT_EQ(DigestThreadCount(0, false, 100), 1);
    EXPECT_EQ(DigestThreadCount(8, true, 100), 1);
    EXPECT_EQ(DigestThreadCount(8, false, 3), 3);
    EXPECT_EQ(DigestThreadCount(2, true, 100, 4), 4);  // asked for by a benchmark
}

TEST(DigestEngineThreads, WorkersAddedToARunningRunTakeTheItemsStillWaiting) {
    // The first two files wait at a gate: one worker holds one of them, two hold both. SHA-512,
    // which a worker digests one file at a time (MD5, SHA-1 and SHA-256 may take several into
    // lanes).
    FakeFiles fake;
    Gate gate;
    std::vector<TDigestItem> items;
    for (int i = 0; i < 6; ++i) {
        const std::string name = std::to_string(i);
        fake.files[name].bytes = PatternBytes(1000 + i);
        if (i < 2)
            fake.files[name].waitAt = &gate;
        items.push_back({name, TDigestAlgorithm::Sha512});
    }
    TDigestRunOptions options;
    options.threads = 1;
    TDigestRun run(items, fake.Opener(), options);
    run.AddWorkers(2);
    run.AddWorkers(1);  // never fewer
    // Both gated files open at once only with the second worker.
    WaitForOpen(fake, 2);
    EXPECT_EQ(fake.alive, 2);
    gate.Open();
    const std::vector<std::string> finished = FinishedDigests(run);
    ASSERT_EQ(finished.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        MemoryStream stream(fake.files[items[i].name].bytes);
        EXPECT_EQ(finished[i], HexDigestOfStream(stream, TDigestAlgorithm::Sha512));
    }
}

TEST(DigestEngineThreads, AWorkerThatStartsAloneHoldsInLanesOnlyItsShareOfTheWorkersToCome) {
    // Eight MD5 files that wait at a gate before their first byte, in lanes any processor runs
    // (the one-message transform lane by lane, costed so that it is used). A run that starts
    // with one worker and may have two: the first holds half the files, and the one added takes
    // the other half, rather than finding every file in the first one's lanes.
    TLaneKernels kernels;
    kernels.kernel[kernels.count++] = {TLanesTransform::OneByOne, 0.5};
    ASSERT_TRUE(UseLaneKernels(TDigestAlgorithm::Md5, &kernels));
    struct TimedKernelsAgain {
        ~TimedKernelsAgain() { UseLaneKernels(TDigestAlgorithm::Md5, nullptr); }
    } timedAgain;

    FakeFiles fake;
    Gate gate;
    std::vector<TDigestItem> items;
    for (int i = 0; i < 8; ++i) {
        const std::string name = std::to_string(i);
        fake.files[name].bytes = PatternBytes(3000 + 70 * i);
        fake.files[name].waitAt = &gate;
        items.push_back({name, TDigestAlgorithm::Md5});
    }
    TDigestRunOptions options;
    options.threads = 1;
    options.mostThreads = 2;
    TDigestRun run(items, fake.Opener(), options);
    WaitForOpen(fake, 4);
    // The first worker waits at the gate with its files open; it takes no more meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(fake.alive, 4);
    run.AddWorkers(2);
    WaitForOpen(fake, 8);
    EXPECT_EQ(fake.alive, 8);
    gate.Open();
    const std::vector<std::string> finished = FinishedDigests(run);
    ASSERT_EQ(finished.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(finished[i], HexOf(fake.files[items[i].name].bytes)) << i;
}

TEST_P(DigestEngine, MixedAlgorithmsAndOneFileUnderTwoNamesListInOrderForAnyWorkerCount) {
    FakeFiles fake;
    std::vector<TDigestItem> items;
    std::vector<std::string> expected;
    std::mt19937 random(29);
    for (int i = 0; i < 60; ++i) {
        std::string name = "f";  // not "f" + ...: GCC 12's -Wrestrict false alarm on 32-bit
        name += std::to_string(i);
        const std::size_t sizes[] = {0, 55, 56, 63, 64, 65};
        const std::size_t size =
            i < 6 ? sizes[i] : std::uniform_int_distribution<std::size_t>(0, 70000)(random);
        fake.files[name].bytes = PatternBytes(size) + name;
        // Every algorithm in turn, as a verification of a mixed checksum file asks: those with
        // lanes in lanes of their own, the others aside.
        items.push_back({name, kDigestAlgorithms[static_cast<std::size_t>(i) % 5]});
        // f10's file again under other names, while f10 (MD5) may still be in a lane of the same
        // worker or in another's hand: opened with no sharing, the second open fails until the
        // first is closed, and then waits for it.
        if (i == 12) {
            items.push_back({"alias of f10", TDigestAlgorithm::Md5});
            items.push_back({"SHA-1 alias of f10", TDigestAlgorithm::Sha1});
        }
    }
    fake.otherNames["alias of f10"] = "f10";
    fake.otherNames["SHA-1 alias of f10"] = "f10";
    for (const TDigestItem& item : items) {
        MemoryStream stream(fake.files[fake.otherNames.count(item.name) ? "f10" : item.name].bytes);
        expected.push_back(HexDigestOfStream(stream, item.algorithm));
    }
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        const std::vector<std::string> seen = OutcomesReportingEach(items, fake, threads);
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], expected[i]) << items[i].name;
        EXPECT_EQ(fake.alive, 0);
    }
}

// Files of every algorithm among files in lanes never go into a lane: each is read once, aside,
// even while its file is in a lane under another name.
TEST_P(DigestEngine, EveryAlgorithmItemsAmongLaneItemsListInOrderForAnyWorkerCount) {
    FakeFiles fake;
    std::vector<TDigestItem> items;
    std::mt19937 random(31);
    for (int i = 0; i < 24; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        fake.files[name].bytes =
            PatternBytes(std::uniform_int_distribution<std::size_t>(0, 70000)(random)) + name;
        items.push_back(
            {name, i % 2 ? TDigestAlgorithm::Sha256 : TDigestAlgorithm::Md5, i % 3 == 0});
        if (i == 6)
            items.push_back({"every alias of f5", TDigestAlgorithm::Md5, true});
    }
    fake.otherNames["every alias of f5"] = "f5";
    std::vector<std::string> expected;
    for (const TDigestItem& item : items) {
        MemoryStream stream(fake.files[fake.otherNames.count(item.name) ? "f5" : item.name].bytes);
        std::string digests;
        if (!item.everyAlgorithm)
            digests = HexDigestOfStream(stream, item.algorithm);
        for (const std::string& hex :
             item.everyAlgorithm ? EveryHexDigestOfStream(stream) : TEveryHexDigest{})
            digests += hex.empty() ? "" : hex + " ";
        expected.push_back(digests);
    }
    for (const int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(OutcomesReportingEach(items, fake, threads), expected);
        EXPECT_EQ(fake.alive, 0);
    }
}

VARROW_INSTANTIATE_LANE_CONFIGS(DigestEngine);
