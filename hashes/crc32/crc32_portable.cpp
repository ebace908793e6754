/*
 * Computes CRC-32 by slicing by eight: each step folds eight message bytes into the register
 * through eight table lookups. The bytes left over are passed to Crc32Bytewise.
 */
#include "hashes/crc32/crc32_tables.h"
#include "hashes/crc32/crc32_transform.h"

namespace {

inline std::uint32_t LittleEndianWord(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

}  // namespace

std::uint32_t Crc32Portable(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
    const TCrc32Tables& t = kCrc32Tables;
    // The register runs inverted, so a crc of 0 (no bytes before) starts it at all ones.
    std::uint32_t reg = ~crc;
    for (; count >= 8; count -= 8, bytes += 8) {
        // The register's four bytes fall on the first four message bytes. The first byte uses
        // table 7 because seven more bytes follow it in the step.
        const std::uint32_t low = LittleEndianWord(bytes) ^ reg;
        const std::uint32_t high = LittleEndianWord(bytes + 4);
        reg = t[7][low & 0xFF] ^ t[6][low >> 8 & 0xFF] ^ t[5][low >> 16 & 0xFF] ^ t[4][low >> 24] ^
              t[3][high & 0xFF] ^ t[2][high >> 8 & 0xFF] ^ t[1][high >> 16 & 0xFF] ^
              t[0][high >> 24];
    }
    // This handles the 0 to 7 bytes left, then turns the register back to the uninverted value
    // callers pass and receive.
    return ~Crc32Bytewise(reg, bytes, count);
}
