/*
 * Makes a digester for an algorithm behind the TDigester interface, and lower-cases hexadecimal
 * digits in place.
 */
#include "digest/digester.h"

#include <stdexcept>

#include "digest/md5_digester.h"

// Md5 gets the MD5 digester; Sha256, and any value the switch does not name, reaches the
// logic_error.
std::unique_ptr<TDigester> MakeDigester(TDigestAlgorithm algorithm) {
    switch (algorithm) {
        case TDigestAlgorithm::Md5:
            return std::make_unique<TMd5Digester>();
        case TDigestAlgorithm::Sha256:
            break;
    }
    throw std::logic_error("no digester for this algorithm yet");
}

void LowerHexDigits(std::string& hex) {
    for (char& c : hex) {
        // Adds the distance between the ASCII cases, so 'C' becomes 'c'; digits and any other
        // characters are left as they are.
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c + ('a' - 'A'));
    }
}
