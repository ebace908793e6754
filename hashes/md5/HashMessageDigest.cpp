/*
 * Computes MD4, and through THashMessageDigest5 MD5, of the bytes from a stream's position to its
 * end. DigestOfStream resets ChainState, feeds whole 64-byte blocks to the virtual CompressBlock,
 * then pads the final partial block with 0x80, zeros and the bit length. CompressBlock reads
 * Blocks(): BlockBuffer, unless CompressLentBlocks has set lentBlocks_ to a run of the stream's
 * own buffer for one call. The MD4 form runs CompressOneBlock per block; the MD5 form hands the
 * whole run to one transform call.
 */
#include "hashes/md5/HashMessageDigest.h"

#include <algorithm>
#include <cstring>

#include "hashes/md5/md5_transform.h"
#include "files/buffered_stream.h"

namespace {

inline std::uint32_t Rotl(std::uint32_t x, int s) {
    return x << s | x >> (32 - s);
}

// Message word j: bytes 4j to 4j+3, lowest first. Compiles to a plain load on x86.
inline void LoadWords(const std::uint8_t* block, std::uint32_t* words) {
    for (int j = 0; j < 16; ++j) {
        const std::uint8_t* p = block + 4 * j;
        words[j] = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                   std::uint32_t{p[3]} << 24;
    }
}

inline void StoreLittleEndian64(std::uint64_t value, std::uint8_t* out) {
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

TDigest THashMessageDigest4::DigestOfStream(TStream& stream) {
    const std::int64_t start = stream.Position();
    // A stream positioned past its end has nothing left to digest.
    const std::int64_t length = std::max<std::int64_t>(stream.Size() - start, 0);
    const std::int64_t end = start + length;
    ChainState = kMd5InitialState;

    // A buffered stream lends its buffer: whole blocks are digested where they lie.
    auto* const buffered = dynamic_cast<TBufferedReadStream*>(&stream);
    std::int64_t left;
    // left is recomputed each pass, since both branches move the position.
    while ((left = end - stream.Position()) >= 64) {
        std::int32_t ready = 0;
        const char* bytes = buffered ? buffered->Peek(ready) : nullptr;
        const auto wholeBlocks = static_cast<std::size_t>(std::min<std::int64_t>(ready, left) / 64);
        // Zero when the stream is not buffered or its buffer holds under 64 bytes.
        // CompressLentBlocks must not get zero blocks, since an empty lent span makes Blocks()
        // fall back to BlockBuffer.
        if (wholeBlocks > 0) {
            CompressLentBlocks(reinterpret_cast<const std::uint8_t*>(bytes), wholeBlocks);
            stream.SetPosition(stream.Position() + static_cast<std::int64_t>(wholeBlocks) * 64);
            continue;
        }
        // A short block would otherwise be digested as if it were whole.
        if (stream.Read(BlockBuffer, 64) != 64)
            stream.RaiseReadError(kErrorHandleEof);
        CompressBlock();
    }

    // The loop leaves remaining below 64, so tail[remaining] stays in bounds. The zero fill
    // supplies the padding's zeros.
    std::uint8_t tail[64] = {};
    const auto remaining = static_cast<std::int32_t>(end - stream.Position());
    if (stream.Read(tail, remaining) != remaining)
        stream.RaiseReadError(kErrorHandleEof);
    tail[remaining] = 0x80;
    // The 8-byte length needs bytes 56 to 63. With remaining 60 the 0x80 lands at byte 60, so that
    // block is digested and a second, zeroed one carries the length. With remaining 55 both fit in
    // one block.
    if (remaining + 1 > 56) {
        std::memcpy(BlockBuffer, tail, 64);
        CompressBlock();
        // Bytes 56 to 63 are overwritten by the length next.
        std::memset(tail, 0, 56);
    }
    // The bit count, lowest byte first: a 3-byte message stores 24.
    StoreLittleEndian64(static_cast<std::uint64_t>(length) * 8, tail + 56);
    std::memcpy(BlockBuffer, tail, 64);
    CompressBlock();
    return ChainState;
}

void THashMessageDigest4::CompressLentBlocks(const std::uint8_t* bytes, std::size_t count) {
    lentBlocks_ = {bytes, count * 64};
    CompressBlock();
    // Cleared so that later calls, such as the padding blocks, read BlockBuffer again.
    lentBlocks_ = {};
}

void THashMessageDigest4::CompressBlock() {
    const std::span<const std::uint8_t> blocks = Blocks();
    for (std::size_t offset = 0; offset < blocks.size(); offset += 64)
        CompressOneBlock(blocks.data() + offset);
}

void THashMessageDigest4::CompressOneBlock(const std::uint8_t* block) {
    std::uint32_t x[16];
    LoadWords(block, x);
    std::uint32_t a = ChainState.A, b = ChainState.B, c = ChainState.C, d = ChainState.D;

    auto r1 = [&](std::uint32_t& w, std::uint32_t p, std::uint32_t q, std::uint32_t r, int k,
                  int s) { w = Rotl(w + AuxF(p, q, r) + x[k], s); };
    auto r2 = [&](std::uint32_t& w, std::uint32_t p, std::uint32_t q, std::uint32_t r, int k,
                  int s) { w = Rotl(w + AuxG(p, q, r) + x[k] + 0x5A827999, s); };
    auto r3 = [&](std::uint32_t& w, std::uint32_t p, std::uint32_t q, std::uint32_t r, int k,
                  int s) { w = Rotl(w + AuxH(p, q, r) + x[k] + 0x6ED9EBA1, s); };

    for (int k = 0; k < 16; k += 4) {
        r1(a, b, c, d, k, 3);
        r1(d, a, b, c, k + 1, 7);
        r1(c, d, a, b, k + 2, 11);
        r1(b, c, d, a, k + 3, 19);
    }
    // Round two takes the words by column: 0, 4, 8, 12, then 1, 5, 9, 13, and so on.
    for (int k = 0; k < 4; ++k) {
        r2(a, b, c, d, k, 3);
        r2(d, a, b, c, k + 4, 5);
        r2(c, d, a, b, k + 8, 9);
        r2(b, c, d, a, k + 12, 13);
    }
    // Round three's word order traced: 0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15.
    for (int k : {0, 2, 1, 3}) {
        r3(a, b, c, d, k, 3);
        r3(d, a, b, c, k + 8, 9);
        r3(c, d, a, b, k + 4, 11);
        r3(b, c, d, a, k + 12, 15);
    }
    ChainState.A += a;
    ChainState.B += b;
    ChainState.C += c;
    ChainState.D += d;
}

void THashMessageDigest5::CompressBlock() {
    const std::span<const std::uint8_t> blocks = Blocks();
    // The count is 1 for BlockBuffer, or the whole run when blocks are lent.
    Md5Blocks()(ChainState, blocks.data(), blocks.size() / 64);
}
