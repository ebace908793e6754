/*
 * Tests ListDigestsGoingOn, which keeps going past failures: each name is tried in order, and a
 * failed open, or a name that arrives already failed, is listed as a reason line under its name.
 * At the end one EFailuresError gives the first failure's message and a line counting the names
 * and the failures. Lines records what the TListingLines sink receives, Failed builds a name that
 * failed before listing, and FailuresMessage turns the error into a string for comparison. Further
 * cases cover a run with nothing failed, an EAbort stop during a later read, and the
 * every-algorithm choice.
 */
#include "digest/going_on_listing.h"

#include <gtest/gtest.h>

#include <map>

#include "base/exceptions.h"
#include "framework/failure_tally.h"
#include "tests/support/memory_stream.h"

namespace {

constexpr char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";
constexpr char kMd5Empty[] = "d41d8cd98f00b204e9800998ecf8427e";

// Names that open as memory streams; any other name fails to open with code 2.
StreamOpener Opener(const std::map<std::string, std::string>& contents) {
    // Captures contents by value, so the returned opener outlives the map passed in.
    return [contents](const std::string& name) -> std::unique_ptr<TStream> {
        const auto it = contents.find(name);
        if (it == contents.end())
            throw EFOpenError("cannot open " + name, 2);
        return std::make_unique<MemoryStream>(it->second);
    };
}

// The lines as the text box would show them, a failure as "! <message> (<code>)".
class Lines final : public TListingLines {
  public:
    void Name(const std::string& name) override { lines.push_back(name); }
    void Digest(TDigestAlgorithm algorithm, const std::string& hex) override {
        lines.push_back(hex);
        algorithms.push_back(algorithm);
    }
    void Failure(const TDigestOutcome& outcome) override {
        lines.push_back("! " + outcome.message + " (" + std::to_string(outcome.systemCode) + ")");
    }
    // Drops the last line, the name of an entry abandoned by a stop.
    void TakeBackName() override { lines.pop_back(); }
    std::vector<std::string> lines;
    std::vector<TDigestAlgorithm> algorithms;  // of each digest line
};

TListedName Failed(const std::string& name, const std::string& message) {
    TDigestOutcome outcome;
    outcome.kind = TDigestOutcome::TKind::OpenFailed;
    outcome.message = message;
    // A fixed code, apart from the opener's 2, so that a name failed beforehand can be told from a
    // failed open in the lines.
    outcome.systemCode = 3;
    return {name, outcome};
}

std::string FailuresMessage(const std::function<void()>& list) {
    try {
        list();
    } catch (const EFailuresError& e) {
        return e.Message();
    }
    // Returned when the call raises nothing, so a missing error shows up as a mismatch.
    return "(none)";
}

}  // namespace

TEST(GoingOnListing, EveryNameIsTriedInOrderAndOneErrorNamesTheFirstFailureAndCountsThem) {
    // a appears twice and is listed twice; folder arrives already failed and is listed with its
    // reason without being opened.
    const std::vector<TListedName> names = {
        {"a", std::nullopt},     {"gone", std::nullopt}, Failed("folder", "folder unlisted"),
        {"empty", std::nullopt}, {"a", std::nullopt},
    };
    for (const int threads : {1, 3}) {
        Lines lines;
        TListingRun how;
        how.options.threads = threads;
        EXPECT_EQ(FailuresMessage([&] {
                      ListDigestsGoingOn(names, lines, Opener({{"a", "abc"}, {"empty", ""}}),
                                         NoProgress(), how);
                  }),
                  "cannot open gone\n全 5 個のうち 2 個のダイジェストを計算できませんでした");
        EXPECT_EQ(lines.lines, (std::vector<std::string>{
                                   "a", kMd5Abc, "gone", "! cannot open gone (2)", "folder",
                                   "! folder unlisted (3)", "empty", kMd5Empty, "a", kMd5Abc}))
            << threads << " threads";
    }
}

TEST(GoingOnListing, NothingFailedRaisesNothingAndOnlyFailedNamesStillShow) {
    Lines lines;
    ListDigestsGoingOn({{"a", std::nullopt}}, lines, Opener({{"a", "abc"}}));
    EXPECT_EQ(lines.lines, (std::vector<std::string>{"a", kMd5Abc}));

    Lines failedOnly;
    EXPECT_EQ(
        FailuresMessage([&] {
            // Neither name is opened, since both arrive failed; the opener serves nothing.
            ListDigestsGoingOn({Failed("x", "m1"), Failed("y", "m2")}, failedOnly, Opener({}));
        }),
        "m1\n全 2 個のうち 2 個のダイジェストを計算できませんでした");
    EXPECT_EQ(failedOnly.lines, (std::vector<std::string>{"x", "! m1 (3)", "y", "! m2 (3)"}));
}

TEST(GoingOnListing, AStopAfterAFailureTellsTheFailuresSoFarAndTakesBackTheFileInHand) {
    // Stops at the first turn after the failure has been listed.
    class StopLater final : public TProgress {
      public:
        explicit StopLater(const Lines& lines) : lines_(lines) {}
        void Advance(std::int64_t) override {
            // Once the four lines for a and gone are in, the next turn aborts, while big is still
            // being read.
            if (lines_.lines.size() >= 4)
                throw EAbort();
        }

      private:
        const Lines& lines_;
    };
    Lines lines;
    StopLater stop(lines);
    // 8 MiB takes many reads, so a progress turn comes while big is still open.
    const std::string big(8 << 20, 'x');  // still being read at the stop
    // Only the two names finished before the stop are counted, and the message gains a suffix for
    // the stop.
    EXPECT_EQ(FailuresMessage([&] {
                  ListDigestsGoingOn({{"a", std::nullopt},
                                      {"gone", std::nullopt},
                                      {"big", std::nullopt},
                                      {"a", std::nullopt}},
                                     lines, Opener({{"a", "abc"}, {"big", big}}), stop);
              }),
              "cannot open gone\n全 2 個のうち 1 個のダイジェストを計算できませんでした"
              " (残りは中止しました)");
    // Whole entries only: no name without its digest or its reason.
    ASSERT_GE(lines.lines.size(), 4u);
    // An even count shows that big's name was taken back rather than left without a digest.
    EXPECT_EQ(lines.lines.size() % 2, 0u);
    EXPECT_EQ(lines.lines[3], "! cannot open gone (2)");

    // With nothing failed, the stop is a stop.
    Lines quiet;
    class StopNow final : public TProgress {
        void Advance(std::int64_t) override { throw EAbort(); }
    } now;
    // With nothing failed, EAbort propagates as itself and not as EFailuresError.
    EXPECT_THROW(ListDigestsGoingOn({{"a", std::nullopt}}, quiet, Opener({{"a", "abc"}}), now),
                 EAbort);
    EXPECT_EQ(quiet.lines.size() % 2, 0u);
}

// Every algorithm: a file's digests come in turn, each named by its algorithm; a failure is still
// one line, and counts as one name.
TEST(GoingOnListing, EveryAlgorithmGivesEachFilesDigestsInTurnAndAFailureItsOneLine) {
    Lines lines;
    EXPECT_EQ(FailuresMessage([&] {
                  ListDigestsGoingOn({{"gone", std::nullopt}, {"a", std::nullopt}}, lines,
                                     Opener({{"a", "abc"}}), NoProgress(), {},
                                     TDigestChoice::Every());
              }),
              "cannot open gone\n全 2 個のうち 1 個のダイジェストを計算できませんでした");
    // The failure stays one line under five algorithms, and a's five digests follow its name in
    // kDigestAlgorithms order.
    EXPECT_EQ(
        lines.lines,
        (std::vector<std::string>{
            "gone", "! cannot open gone (2)", "a", kMd5Abc,
            "a9993e364706816aba3e25717850c26c9cd0d89d",
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c"
            "23a3feebbd454d4423643ce80e2a9ac94fa54ca49f",
            "352441c2"}));
    EXPECT_EQ(lines.algorithms,
              (std::vector<TDigestAlgorithm>(kDigestAlgorithms.begin(), kDigestAlgorithms.end())));
}
