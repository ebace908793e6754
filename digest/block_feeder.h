#pragma once
// Cuts a message handed over in pieces of any size into the 64-byte blocks of a block transform,
// and pads its end the way MD5 and SHA-256 both do: a 1 bit, zeros, and the message's length in
// bits as the block's last 8 bytes (lowest byte first for MD5, highest first for SHA-256).
#include <cstddef>
#include <cstdint>
#include <cstring>

enum class TLengthOrder { LittleEndian, BigEndian };

class TBlockFeeder {
  public:
    // Hands compress(blocks, count) every block that the new bytes complete. Runs of whole blocks
    // are handed where they lie in bytes, without copying.
    template <typename Compress>
    void Feed(const std::uint8_t* bytes, std::size_t count, Compress&& compress) {
        messageBytes_ += count;
        if (pendingLength_ > 0) {
            const std::size_t taken = count < 64 - pendingLength_ ? count : 64 - pendingLength_;
            std::memcpy(pending_ + pendingLength_, bytes, taken);
            pendingLength_ += taken;
            bytes += taken;
            count -= taken;
            if (pendingLength_ < 64)
                return;
            compress(pending_, std::size_t{1});
            pendingLength_ = 0;
        }
        if (count >= 64)
            compress(bytes, count / 64);
        pendingLength_ = count % 64;
        std::memcpy(pending_, bytes + count - pendingLength_, pendingLength_);
    }

    // Pads the message and hands compress its last one or two blocks; the feeder then stands at
    // the start of a new message.
    template <typename Compress>
    void Finish(TLengthOrder order, Compress&& compress) {
        PadMessage(pending_, pendingLength_, messageBytes_, order, compress);
        Reset();
    }

    // Hands compress the last one or two blocks of a message of messageBytes bytes whose last
    // pendingLength (< 64) bytes, those after its last whole block, are at pending.
    template <typename Compress>
    static void PadMessage(const std::uint8_t* pending, std::size_t pendingLength,
                           std::uint64_t messageBytes, TLengthOrder order, Compress&& compress) {
        const std::uint64_t bits = messageBytes * 8;
        std::uint8_t tail[128] = {};
        std::memcpy(tail, pending, pendingLength);
        tail[pendingLength] = 0x80;
        const std::size_t blocks = pendingLength + 1 + 8 > 64 ? 2 : 1;
        std::uint8_t* length = tail + 64 * blocks - 8;
        for (int i = 0; i < 8; ++i) {
            const int shift = order == TLengthOrder::LittleEndian ? 8 * i : 56 - 8 * i;
            length[i] = static_cast<std::uint8_t>(bits >> shift);
        }
        compress(static_cast<const std::uint8_t*>(tail), blocks);
    }

    // Drops what was fed since the last Finish.
    void Reset() {
        pendingLength_ = 0;
        messageBytes_ = 0;
    }

  private:
    std::uint8_t pending_[64] = {};
    std::size_t pendingLength_ = 0;
    std::uint64_t messageBytes_ = 0;
};
