#pragma once
// Cuts a message handed over in pieces of any size into the blocks of a block transform (64 bytes
// for MD5, SHA-1 and SHA-256, 128 for SHA-512), and pads its end the way they all do: a 1 bit,
// zeros, and the message's length in bits as the block's last eighth (8 bytes, lowest byte first
// for MD5, highest first for the others; SHA-512's 16-byte length has its upper half zero, since
// no stream here reaches 2^64 bits).
#include <cstddef>
#include <cstdint>
#include <cstring>

enum class TLengthOrder { LittleEndian, BigEndian };

template <std::size_t BlockSize>
class TBlockFeederOf {
  public:
    // Hands compress(blocks, count) every block that the new bytes complete. Runs of whole blocks
    // are handed where they lie in bytes, without copying.
    template <typename Compress>
    void Feed(const std::uint8_t* bytes, std::size_t count, Compress&& compress) {
        messageBytes_ += count;
        if (pendingLength_ > 0) {
            const std::size_t taken =
                count < BlockSize - pendingLength_ ? count : BlockSize - pendingLength_;
            std::memcpy(pending_ + pendingLength_, bytes, taken);
            pendingLength_ += taken;
            bytes += taken;
            count -= taken;
            if (pendingLength_ < BlockSize)
                return;
            compress(pending_, std::size_t{1});
            pendingLength_ = 0;
        }
        if (count >= BlockSize)
            compress(bytes, count / BlockSize);
        pendingLength_ = count % BlockSize;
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
    // pendingLength (< BlockSize) bytes, those after its last whole block, are at pending.
    template <typename Compress>
    static void PadMessage(const std::uint8_t* pending, std::size_t pendingLength,
                           std::uint64_t messageBytes, TLengthOrder order, Compress&& compress) {
        const std::uint64_t bits = messageBytes * 8;
        std::uint8_t tail[2 * BlockSize] = {};
        std::memcpy(tail, pending, pendingLength);
        tail[pendingLength] = 0x80;
        const std::size_t blocks = pendingLength + 1 + BlockSize / 8 > BlockSize ? 2 : 1;
        std::uint8_t* length = tail + BlockSize * blocks - 8;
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
    std::uint8_t pending_[BlockSize] = {};
    std::size_t pendingLength_ = 0;
    std::uint64_t messageBytes_ = 0;
};

using TBlockFeeder = TBlockFeederOf<64>;
