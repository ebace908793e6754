/*
 * Tests ForEachPieceOfStream, which hands a stream's bytes to a callback piece by piece. The
 * stream under it reads at most 100 bytes at a time, can claim more bytes than it holds, and can
 * fail at a chosen offset. The cases check three things: every byte arrives in order and leaves
 * the stream at its length; a short or failing stream raises EReadError after exactly the bytes
 * before the fault were handed on; and a stop predicate returning false ends the walk without
 * reading a further piece.
 */
#include "hashes/stream_pieces.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "tests/support/memory_stream.h"

namespace {

// Delivers at most 100 bytes a read, as a device may; may claim more bytes than it has (a file
// cut short while it is read), and fails the read that would reach failAt.
class TestStream : public MemoryStream {
  public:
    TestStream(std::string bytes, std::int64_t claimed = -1, std::int64_t failAt = -1)
        : MemoryStream(std::move(bytes)), claimed_(claimed), failAt_(failAt) {}
    std::int64_t Size() const override { return claimed_ >= 0 ? claimed_ : MemoryStream::Size(); }
    std::int32_t Read(void* buffer, std::int32_t count) override {
        count = std::min(count, 100);
        // A read fails when failAt falls inside the span it would cover. Reads start at 0, 100,
        // 200 and so on. With failAt 1024 the read from 1000 fails, leaving 1000 bytes handed on;
        // with failAt 1100 the read starting at 1100 fails, leaving 1100.
        if (failAt_ >= Position() && failAt_ < Position() + count)
            RaiseReadError(23);
        // Only successful reads are counted, so the give-up test can compare reads with pieces.
        ++reads;
        return MemoryStream::Read(buffer, count);
    }
    int reads = 0;

  private:
    std::int64_t claimed_;
    std::int64_t failAt_;
};

}  // namespace

TEST(StreamPieces, HandEveryByteOnInOrder) {
    for (std::size_t length : {0u, 1u, 99u, 100u, 101u, 10000u, 40000u}) {
        const std::string bytes = PatternBytes(length);
        TestStream stream(bytes);
        std::string seen;
        EXPECT_TRUE(ForEachPieceOfStream(stream, [&](const std::uint8_t* p, std::size_t n) {
            seen.append(reinterpret_cast<const char*>(p), n);
        }));
        EXPECT_EQ(seen, bytes) << length;
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(length));
    }
}

TEST(StreamPieces, AStreamThatEndsEarlyOrFailsRaisesAfterTheBytesBeforeIt) {
    struct Case {
        std::size_t bytes;
        std::int64_t claimed, failAt;
        std::size_t handedOn;
    };
    // The first two cases claim more than they hold, so every real byte passes before the source
    // runs dry; the last two fail at the offsets traced in Read.
    for (const Case c : {Case{100, 200, -1, 100}, Case{2000, 3000, -1, 2000},
                         Case{5000, -1, 1024, 1000}, Case{5000, -1, 1100, 1100}}) {
        TestStream stream(PatternBytes(c.bytes), c.claimed, c.failAt);
        std::size_t handedOn = 0;
        EXPECT_THROW(ForEachPieceOfStream(
                         stream, [&](const std::uint8_t*, std::size_t n) { handedOn += n; }),
                     EReadError);
        EXPECT_EQ(handedOn, c.handedOn) << c.bytes << " " << c.failAt;
    }
}

TEST(StreamPieces, GivingUpReadsNoFurtherThanThePieceInHand) {
    for (int stopAfter : {0, 1, 5}) {
        TestStream stream(std::string(1 << 16, '\0'));
        int pieces = 0;
        // With stopAfter 0 there are no pieces and no reads, so the predicate is consulted before
        // the first read as well; reads equal to pieces shows nothing is read ahead.
        EXPECT_FALSE(ForEachPieceOfStream(
            stream, [&](const std::uint8_t*, std::size_t) { ++pieces; },
            [&] { return pieces < stopAfter; }));
        EXPECT_EQ(pieces, stopAfter);
        EXPECT_EQ(stream.reads, stopAfter);
    }
}
