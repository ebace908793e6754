// SHA-512 with its words in vector registers (sha512_vector_words.h), in SSE2 alone, for 32-bit
// programs on processors without AVX.
#include "hashes/sha2/sha512_transform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hashes/sha2/sha512_constants.h"

#pragma GCC push_options
#pragma GCC target("sse2")
#include "hashes/sha2/sha512_vector_words.h"

void Sha512BlocksSse2(TSha512State& state, const std::uint8_t* blocks, std::size_t count) {
    Sha512VectorBlocks(state, blocks, count);
}
#pragma GCC pop_options

#else

// Never chosen where the processor is not x86.
void Sha512BlocksSse2(TSha512State& state, const std::uint8_t* blocks, std::size_t count) {
    Sha512BlocksPortable(state, blocks, count);
}

#endif
