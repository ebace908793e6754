#pragma once
// A digest computed piece by piece, as the bytes of a file arrive: every algorithm the program
// offers behind one interface, so that the digest engine reads once and hashes whatever was asked.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "digest/digest_algorithm.h"

class TDigester {
  public:
    virtual ~TDigester() = default;
    TDigester() = default;
    TDigester(const TDigester&) = delete;
    TDigester& operator=(const TDigester&) = delete;

    // The next count bytes of the message, in pieces of any size.
    virtual void Update(const std::uint8_t* bytes, std::size_t count) = 0;
    // Ends the message and gives its digest as lower-case hexadecimal digits; the object is
    // spent afterwards.
    virtual std::string FinishHex() = 0;
};

std::unique_ptr<TDigester> MakeDigester(TDigestAlgorithm algorithm);

// Lower-cases the hexadecimal digits A to F in place.
void LowerHexDigits(std::string& hex);
