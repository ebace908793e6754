#include "digest/read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>

#include "framework/exceptions.h"
#include "tests/support/memory_stream.h"

namespace {

// Delivers at most `most` bytes per read, and raises once it stands at failAt.
class StingyStream : public MemoryStream {
  public:
    StingyStream(std::string bytes, std::int32_t most, std::int64_t failAt = -1)
        : MemoryStream(std::move(bytes)), most_(most), failAt_(failAt) {}
    std::int32_t Read(void* buffer, std::int32_t count) override {
        if (Position() == failAt_)
            RaiseReadError(23);
        return MemoryStream::Read(buffer, std::min(count, most_));
    }

  private:
    std::int32_t most_;
    std::int64_t failAt_;
};

// Claims more bytes than it has: a file cut short while it is read.
class ShortStream : public MemoryStream {
  public:
    ShortStream(std::string bytes, std::int64_t claimed)
        : MemoryStream(std::move(bytes)), claimed_(claimed) {}
    std::int64_t Size() const override { return claimed_; }

  private:
    std::int64_t claimed_;
};

const auto kAlways = [] { return true; };

}  // namespace

TEST(ReadAhead, HandsOnEveryByteInOrderForManyFilesInARow) {
    // Small buffers, so that the ring goes round many times and pieces end anywhere.
    TReadAhead reader(256, 3);
    for (std::size_t length : {0u, 1u, 255u, 256u, 257u, 768u, 769u, 10000u}) {
        const std::string bytes = PatternBytes(length);
        StingyStream stream(bytes, 100);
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

TEST(ReadAhead, AStreamThatEndsEarlyOrFailsRaisesAfterTheBytesBeforeIt) {
    TReadAhead reader(256, 3);
    for (bool small : {true, false}) {
        ShortStream stream(PatternBytes(small ? 100 : 2000), small ? 200 : 3000);
        std::size_t handedOn = 0;
        EXPECT_THROW(reader.Read(
                         stream, stream.Size(),
                         [&](const std::uint8_t*, std::size_t n) { handedOn += n; }, kAlways),
                     EReadError);
        // Whole pieces only reach the consumer: all but the last, short one.
        EXPECT_EQ(handedOn, small ? 0u : 1792u);
    }
    StingyStream failing(PatternBytes(5000), 256, 1024);
    std::size_t handedOn = 0;
    EXPECT_THROW(
        reader.Read(
            failing, 5000, [&](const std::uint8_t*, std::size_t n) { handedOn += n; }, kAlways),
        EReadError);
    EXPECT_EQ(handedOn, 1024u);
    // The reader is still fit for the next file.
    MemoryStream next(PatternBytes(1000));
    std::string seen;
    EXPECT_TRUE(reader.Read(
        next, 1000,
        [&](const std::uint8_t* p, std::size_t n) {
            seen.append(reinterpret_cast<const char*>(p), n);
        },
        kAlways));
    EXPECT_EQ(seen, PatternBytes(1000));
}

TEST(ReadAhead, GivingUpReturnsWithTheStreamLetGoAndMemoryBounded) {
    TReadAhead reader(256, 4);
    // A long stream that counts how far it was read.
    class Counting : public ZeroStream {
      public:
        using ZeroStream::ZeroStream;
        std::int32_t Read(void* buffer, std::int32_t count) override {
            ++reads;
            return ZeroStream::Read(buffer, count);
        }
        std::atomic<int> reads{0};
    };
    for (int stopAfter : {0, 1, 5}) {
        Counting stream(1LL << 40);
        int pieces = 0;
        EXPECT_FALSE(reader.Read(
            stream, stream.Size(), [&](const std::uint8_t*, std::size_t) { ++pieces; },
            [&] { return pieces < stopAfter; }));
        EXPECT_EQ(pieces, stopAfter);
        // The reader runs at most a ring ahead, and has stopped: the count no longer moves.
        const int reads = stream.reads;
        EXPECT_LE(reads, stopAfter + 4);
        EXPECT_EQ(stream.reads, reads);
    }
}
