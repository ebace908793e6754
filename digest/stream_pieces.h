#pragma once
// Reads a stream from its position to its end in pieces, for a digest that takes its message in
// pieces of any size.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "files/stream.h"

// Hands take every byte from the stream's position to its size, in order, and leaves the stream
// at its end. A buffered stream lends its own buffer, so its bytes are not copied. Raises
// EReadError (ERROR_HANDLE_EOF) where the stream delivers less than its size says. Before each
// piece, keepGoing (when given) may say to give up: the function then returns false.
bool ForEachPieceOfStream(
    TStream& stream, const std::function<void(const std::uint8_t* bytes, std::size_t count)>& take,
    const std::function<bool()>& keepGoing = nullptr);
