#include "files/buffered_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/memory_stream.h"

namespace {
// A source over bytes in memory that counts how often it is reached.
class CountingSource final : public TBufferedReadStream {
  public:
    explicit CountingSource(std::string bytes) : bytes_(std::move(bytes)) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    int reads = 0;

  private:
    void SeekSource(std::int64_t offset) override { offset_ = static_cast<std::size_t>(offset); }
    std::int32_t ReadSource(char* dest, std::int32_t count) override {
        ++reads;
        const std::size_t n = std::min(bytes_.size() - std::min(offset_, bytes_.size()),
                                       static_cast<std::size_t>(count));
        std::memcpy(dest, bytes_.data() + offset_, n);
        offset_ += n;
        return static_cast<std::int32_t>(n);
    }
    std::string bytes_;
    std::size_t offset_ = 0;
};
}  // namespace

TEST(BufferedReadStream, SmallReadsReachTheSourceOncePerBuffer) {
    const std::size_t size = 2 * TBufferedReadStream::kBufferSize + 100;
    const std::string content = PatternBytes(size);
    CountingSource s(content);
    std::string got;
    char block[64];
    std::int32_t n;
    while ((n = s.Read(block, 64)) > 0)
        got.append(block, static_cast<std::size_t>(n));
    EXPECT_EQ(got, content);
    // Three fills; then the short read at the end and the empty one after it each ask again.
    EXPECT_EQ(s.reads, 5);
}

TEST(BufferedReadStream, LargeReadsSeeksAndTheEnd) {
    const std::string content = PatternBytes(3 * TBufferedReadStream::kBufferSize + 7);
    CountingSource s(content);
    char small[10];
    ASSERT_EQ(s.Read(small, 10), 10);
    // Larger than the buffer: the buffered rest first, then straight from the source.
    std::string big(TBufferedReadStream::kBufferSize + 50, '\0');
    ASSERT_EQ(s.Read(big.data(), static_cast<std::int32_t>(big.size())),
              static_cast<std::int32_t>(big.size()));
    EXPECT_EQ(big, content.substr(10, big.size()));
    // Back into what was read before, and then past the end.
    s.SetPosition(3);
    ASSERT_EQ(s.Read(small, 10), 10);
    EXPECT_EQ(std::string(small, 10), content.substr(3, 10));
    s.SetPosition(static_cast<std::int64_t>(content.size()) - 4);
    EXPECT_EQ(s.Read(small, 10), 4);
    EXPECT_EQ(s.Position(), static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(s.Read(small, 10), 0);
    s.SetPosition(static_cast<std::int64_t>(content.size()) + 100);
    EXPECT_EQ(s.Read(small, 10), 0);
}

TEST(BufferedReadStream, PeekShowsTheBufferedBytesWithoutCopyingOrMoving) {
    const std::int32_t size = TBufferedReadStream::kBufferSize;
    const std::string content = PatternBytes(static_cast<std::size_t>(size) + 100);
    CountingSource s(content);
    std::int32_t count = -1;
    // Nothing buffered yet: one fill, the position stays.
    const char* bytes = s.Peek(count);
    ASSERT_EQ(count, size);
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(count)), content.substr(0, size));
    EXPECT_EQ(s.Position(), 0);
    // Further in: the rest of the same buffer, from the same fill, in place.
    s.SetPosition(size - 10);
    EXPECT_EQ(s.Peek(count), bytes + size - 10);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(s.reads, 1);
    // Past the buffer: the next fill; at and past the end: nothing.
    s.SetPosition(size);
    bytes = s.Peek(count);
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(count)), content.substr(size));
    for (std::int64_t end : {size + 100, size + 1000}) {
        s.SetPosition(end);
        s.Peek(count);
        EXPECT_EQ(count, 0) << end;
    }
    // Back before the buffer: filled again from there, and Read agrees with it.
    s.SetPosition(5);
    bytes = s.Peek(count);
    char first[4];
    ASSERT_EQ(s.Read(first, 4), 4);
    EXPECT_EQ(std::string(first, 4), std::string(bytes, 4));
    EXPECT_EQ(std::string(first, 4), content.substr(5, 4));
}
