#include "checksum/checksum_file_patterns.h"

#include "hashes/digest_algorithm.h"

namespace {

// CRC32 lists go by ".sfv" alone; every other digest has its GNU "<extension>sum" tool.
bool HasGnuSumTool(TDigestAlgorithm algorithm) {
    return algorithm != TDigestAlgorithm::Crc32;
}

}  // namespace

std::string ChecksumFilePatterns() {
    std::string patterns;
    for (TDigestAlgorithm algorithm : kDigestAlgorithms) {
        const std::string extension(Facts(algorithm).extension);
        patterns += "*." + extension + ";";
        if (HasGnuSumTool(algorithm))
            patterns += "*." + extension + "sum;";
    }
    return patterns + "*SUMS;*SUMS.txt";
}
