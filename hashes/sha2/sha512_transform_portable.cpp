// The portable transform, the shape that SHA-256's shares.
#include "hashes/sha2/sha2_portable.h"
#include "hashes/sha2/sha512_functions.h"
#include "hashes/sha2/sha512_transform.h"

void Sha512BlocksPortable(TSha512State& state, const std::uint8_t* blocks, std::size_t count) {
    sha2::Blocks<TSha512Functions>(state.H, blocks, count);
}
