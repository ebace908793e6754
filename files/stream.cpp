/*
 * The default read error has a fixed message, ignores the code and names no file.
 */
#include "files/stream.h"

#include "base/exceptions.h"

void TStream::RaiseReadError(std::uint32_t) const {
    throw EReadError("ストリームの読み込みエラーです");
}
