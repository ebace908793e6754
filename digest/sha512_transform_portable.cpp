// The portable transform, the shape that SHA-256's shares.
#include "digest/sha2_portable.h"
#include "digest/sha512_functions.h"
#include "digest/sha512_transform.h"

void Sha512BlocksPortable(TSha512State& state, const std::uint8_t* blocks, std::size_t count) {
    sha2::Blocks<TSha512Functions>(state.H, blocks, count);
}
