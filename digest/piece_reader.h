#pragma once
// Reading a file for its digest on a worker thread: a buffer's worth at a time, into a buffer of
// the worker's own that the hash then finds in the same core's cache, with a chance to give up
// between pieces. One object serves one worker for many files, one after another; its memory is
// its buffer, whatever the size of the files.
//
// Reading ahead of the hash is the system's: the files are opened with the sequential-scan hint,
// so the system's cache fetches the next pieces from the disk while this one is hashed, and a
// file costs about the longer of its reading and its hashing. Rings of our own were slower:
// filled by a reader thread, the pieces were hashed on another core than the one that copied
// them; filled by overlapped reads, each read cost Wine two calls to its server.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/stream.h"

class TPieceReader {
  public:
    using Consumer = std::function<void(const std::uint8_t* bytes, std::size_t count)>;

    explicit TPieceReader(std::int32_t bufferSize);
    TPieceReader(const TPieceReader&) = delete;
    TPieceReader& operator=(const TPieceReader&) = delete;

    // Reads the length bytes of stream from where it stands and hands them to consume in order,
    // in pieces of at most the buffer's size. Before each piece, keepGoing may say to give up:
    // Read then returns false. Raises what the stream raised, or the stream's read error
    // (ERROR_HANDLE_EOF) when it ends before length bytes; consume has then had every whole
    // piece before it.
    bool Read(TStream& stream, std::int64_t length, const Consumer& consume,
              const std::function<bool()>& keepGoing);

  private:
    struct AlignedDelete {
        void operator()(std::uint8_t* p) const;
    };
    const std::int32_t bufferSize_;
    std::unique_ptr<std::uint8_t[], AlignedDelete> buffer_;
};
