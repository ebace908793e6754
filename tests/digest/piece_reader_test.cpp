/*
 * Tests TPieceReader, which reads a stream into a fixed buffer and hands each full buffer to a
 * callback. The callback receives pieces no larger than that buffer, and a predicate is asked
 * whether to go on. The tests check three things: every byte arrives in order across many streams
 * on one reader; a short or failing stream raises EReadError only after the whole pieces before
 * the trouble; and giving up stops reading at the piece in hand.
 */
#include "digest/piece_reader.h"

#include <gtest/gtest.h>

#include "framework/exceptions.h"
#include "tests/support/memory_stream.h"

namespace {

// Delivers at most 100 bytes a read, as a device may; may claim more bytes than it has (a file
// cut short while it is read), and fails the read that would reach failAt.
class TestStream : public MemoryStream {
  public:
    // A claimed or failAt value of -1 turns that behaviour off. Position is never negative, so
    // failAt -1 can never fall inside a read.
    TestStream(std::string bytes, std::int64_t claimed = -1, std::int64_t failAt = -1)
        : MemoryStream(std::move(bytes)), claimed_(claimed), failAt_(failAt) {}
    std::int64_t Size() const override { return claimed_ >= 0 ? claimed_ : MemoryStream::Size(); }
    std::int32_t Read(void* buffer, std::int32_t count) override {
        // Capping reads at 100 bytes means a 256-byte piece takes three reads: 100, 100 and 56.
        count = std::min(count, 100);
        // The read fails when failAt lies within the bytes it would cover. For example, the read
        // starting at 1024 covers 1024 to 1123, so failAt 1024 and failAt 1100 both fail there.
        if (failAt_ >= Position() && failAt_ < Position() + count)
            RaiseReadError(23);
        ++reads;
        return MemoryStream::Read(buffer, count);
    }
    int reads = 0;

  private:
    std::int64_t claimed_;
    std::int64_t failAt_;
};

// A predicate that never asks the reader to give up.
const auto kAlways = [] { return true; };

}  // namespace

TEST(PieceReader, HandsOnEveryByteInOrderForManyFilesInARow) {
    // A small buffer, so that pieces end anywhere in the stream's reads.
    TPieceReader reader(256);
    // Lengths sit at, just under and just over multiples of the 256-byte buffer, plus the empty
    // stream.
    for (std::size_t length : {0u, 1u, 255u, 256u, 257u, 768u, 769u, 10000u}) {
        const std::string bytes = PatternBytes(length);
        TestStream stream(bytes);
        std::string seen;
        EXPECT_TRUE(reader.Read(
            stream, static_cast<std::int64_t>(length),
            [&](const std::uint8_t* p, std::size_t n) {
                EXPECT_LE(n, 256u);
                seen.append(reinterpret_cast<const char*>(p), n);
            },
            kAlways));
        EXPECT_EQ(seen, bytes) << length;
    }
}

TEST(PieceReader, AStreamThatEndsEarlyOrFailsRaisesAfterTheWholePiecesBeforeIt) {
    TPieceReader reader(256);
    struct Case {
        std::size_t bytes;
        std::int64_t claimed, failAt;
        std::size_t handedOn;
    };
    // A 100-byte stream claiming 200 fails in its first piece, so nothing is handed on. A
    // 2000-byte stream claiming 3000 hands on 7 whole pieces (1792 bytes) and holds back the short
    // 208. Failing at 1024 or 1100 both stop after 4 pieces (1024 bytes).
    for (const Case c : {Case{100, 200, -1, 0}, Case{2000, 3000, -1, 1792},
                         Case{5000, -1, 1024, 1024}, Case{5000, -1, 1100, 1024}}) {
        TestStream stream(PatternBytes(c.bytes), c.claimed, c.failAt);
        std::size_t handedOn = 0;
        EXPECT_THROW(reader.Read(
                         stream, stream.Size(),
                         [&](const std::uint8_t*, std::size_t n) { handedOn += n; }, kAlways),
                     EReadError);
        EXPECT_EQ(handedOn, c.handedOn) << c.bytes << " " << c.failAt;
    }
    // The reader is still fit for the next file.
    TestStream next(PatternBytes(1000));
    std::string seen;
    EXPECT_TRUE(reader.Read(
        next, 1000,
        [&](const std::uint8_t* p, std::size_t n) {
            seen.append(reinterpret_cast<const char*>(p), n);
        },
        kAlways));
    EXPECT_EQ(seen, PatternBytes(1000));
}

TEST(PieceReader, GivingUpReadsNoFurtherThanThePieceInHand) {
    TPieceReader reader(256);
    for (int stopAfter : {0, 1, 5}) {
        // The 64 KiB stream is far longer than the five pieces any case takes.
        TestStream stream(std::string(1 << 16, '\0'));
        int pieces = 0;
        EXPECT_FALSE(reader.Read(
            stream, stream.Size(), [&](const std::uint8_t*, std::size_t) { ++pieces; },
            [&] { return pieces < stopAfter; }));
        EXPECT_EQ(pieces, stopAfter);
        EXPECT_EQ(stream.reads, 3 * stopAfter);  // 100 + 100 + 56 bytes a piece
    }
}
