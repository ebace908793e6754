// SHA-512 with its words in vector registers (sha512_vector_words.h) in AVX's three-operand forms,
// which save the copy that SSE2 makes before every shift: the fastest here in 32-bit programs.
// Only these functions are built for AVX; the program chooses this at run time.
#include "hashes/sha2/sha512_transform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hashes/sha2/sha512_constants.h"

#pragma GCC push_options
#pragma GCC target("avx")
#include "hashes/sha2/sha512_vector_words.h"

void Sha512BlocksAvx(TSha512State& state, const std::uint8_t* blocks, std::size_t count) {
    Sha512VectorBlocks(state, blocks, count);
}
#pragma GCC pop_options

#else

// Never chosen where the processor is not x86.
void Sha512BlocksAvx(TSha512State& state, const std::uint8_t* blocks, std::size_t count) {
    Sha512BlocksPortable(state, blocks, count);
}

#endif
