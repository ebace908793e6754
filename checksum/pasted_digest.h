#pragma once
// A digest that a user copied from somewhere else (a download page, a terminal, a mail) and now
// holds against the files: on the clipboard, pasted into the list, typed, or given on the
// command line. It comes from anywhere, so anything that is not exactly one digest is no value
// at all, never a guess.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "hashes/digest_algorithm.h"

// Text longer than this is no copied digest (a tagged line with a long name fits many times).
constexpr std::size_t kMaxPastedDigestBytes = 64u << 10;

// What a value must be, for the messages that refuse one asked for ("…の値を 1 つ入力して
// ください", "…コピーしてください").
inline constexpr char kPastedDigestForm[] =
    "16 進数で MD5 は 32 桁、SHA-1 は 40 桁、SHA-256 は 64 桁、SHA-512 は 128 桁、CRC32 は 8 桁の"
    "値を 1 つ";

struct TPastedDigest {
    TDigestAlgorithm algorithm = TDigestAlgorithm::Md5;
    std::string hex;  // lower case, HexLength(algorithm) digits

    bool operator==(const TPastedDigest&) const = default;
};

// The one digest text holds, in any of these forms, blanks and line breaks around it passed
// over:
//   hex                  8, 32, 40, 64 or 128 digits (the length tells the algorithm), any case,
//                        with blanks or colons between bytes ("d4 1d 8c ...", "D4:1D:8C:...")
//                        and "0x" before it
//   sha256:hex           a prefix naming the algorithm ("MD5:", "SHA-256 =", "crc32 "), whose
//                        length the digits must have
//   hex  name            a checksum line as ReadChecksumLine reads it, also "hex *name", tagged
//   SHA256 (name) = hex  lines and OpenSSL's; not .sfv's "name crc32", which prose can end in,
//                        and a "hex name" line with one blank only where the name is one word
// Several lines are one digest only when each holds the same one. None for anything else:
// prose, a digit too many or too few, a stray letter, two different digests, text longer than
// kMaxPastedDigestBytes.
std::optional<TPastedDigest> ReadPastedDigest(std::string_view text);
