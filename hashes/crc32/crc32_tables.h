#pragma once
// The lookup tables of the reflected CRC-32 (polynomial 0xEDB88320 in its bit-reversed form),
// made by the compiler. Table 0 advances the register by one byte; table k by one byte followed by
// k zero bytes, so that eight bytes can be looked up at once.
#include <array>
#include <cstdint>

using TCrc32Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr TCrc32Tables MakeCrc32Tables() {
    TCrc32Tables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? crc >> 1 ^ 0xEDB88320u : crc >> 1;
        tables[0][i] = crc;
    }
    for (std::size_t k = 1; k < 8; ++k) {
        for (std::size_t i = 0; i < 256; ++i)
            tables[k][i] = tables[k - 1][i] >> 8 ^ tables[0][tables[k - 1][i] & 0xFF];
    }
    return tables;
}

alignas(64) inline constexpr TCrc32Tables kCrc32Tables = MakeCrc32Tables();

// Advances the (inverted) register over count bytes, one at a time: for the few bytes that do not
// fill a step of a faster form.
inline std::uint32_t Crc32Bytewise(std::uint32_t reg, const std::uint8_t* bytes,
                                   std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        reg = kCrc32Tables[0][(reg ^ bytes[i]) & 0xFF] ^ reg >> 8;
    return reg;
}
