#include "checksum/pasted_digest.h"

#include "checksum/checksum_entry.h"
#include "checksum/checksum_reader.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "sha256", "SHA-256", "sha2-256", "Crc32": the algorithm a word names, as tags and display
// names spell it, in any case, with or without the hyphen.
std::optional<TDigestAlgorithm> AlgorithmNamed(std::string_view word) {
    std::string bare;
    for (char c : word) {
        if (c == '-' || c == '_')
            continue;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        bare += c;
    }
    if (bare == "SHA2256")
        return TDigestAlgorithm::Sha256;
    if (bare == "SHA2512")
        return TDigestAlgorithm::Sha512;
    for (TDigestAlgorithm algorithm : kDigestAlgorithms) {
        if (bare == AlgorithmTag(algorithm))
            return algorithm;
    }
    return std::nullopt;
}

// Hex digits in groups of whole bytes, blanks or colons between the groups, "0x" before them.
std::optional<std::string> GroupedHex(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    std::string hex;
    std::size_t group = 0;  // digits since the last separator
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsHexDigit(text[i])) {
            hex += text[i];
            ++group;
            continue;
        }
        if (i < text.size() && !IsBlank(text[i]) && text[i] != ':')
            return std::nullopt;
        // A separator splits no byte, and stands only between digits.
        if (group == 0 || group % 2 != 0)
            return std::nullopt;
        group = 0;
        while (i + 1 < text.size() && IsBlank(text[i + 1]))
            ++i;
    }
    return hex;
}

// A bare value, perhaps after a word that names its algorithm and a ":" or "=".
std::optional<TPastedDigest> BareValue(std::string_view line) {
    std::optional<TDigestAlgorithm> named;
    const std::size_t wordEnd = line.find_first_of(":= \t");
    if (wordEnd != std::string_view::npos && wordEnd > 0) {
        named = AlgorithmNamed(line.substr(0, wordEnd));
        if (named) {
            line = Trimmed(line.substr(wordEnd));
            if (!line.empty() && (line.front() == ':' || line.front() == '='))
                line = Trimmed(line.substr(1));
        }
    }
    const std::optional<std::string> hex = GroupedHex(line);
    if (!hex)
        return std::nullopt;
    const std::optional<TDigestAlgorithm> algorithm = AlgorithmOfHexLength(hex->size());
    if (!algorithm || (named && *named != *algorithm))
        return std::nullopt;
    return TPastedDigest{*algorithm, LowerHex(*hex)};
}

// A checksum line's digest, where the line is one that a person would copy to show it.
std::optional<TPastedDigest> ChecksumLineDigest(std::string_view line) {
    const TChecksumLineReading reading = ReadChecksumLine(line, TChecksumFileKind::Sums);
    if (reading.kind != TChecksumLineReading::Entry || reading.form == TChecksumLineReading::Sfv)
        return std::nullopt;
    if (reading.form == TChecksumLineReading::Untagged) {
        // md5sum's "hex  name" and "hex *name" say what they are; after one blank, only a name
        // of one word: "deadbeef is the value" is a sentence.
        const std::string_view mode = line.substr(
            static_cast<std::size_t>(reading.hex.data() - line.data()) + reading.hex.size());
        if (!mode.starts_with("  ") && !mode.starts_with(" *") &&
            reading.name.find_first_of(" \t") != std::string::npos)
            return std::nullopt;
    }
    return TPastedDigest{reading.algorithm, LowerHex(reading.hex)};
}

// A value split into groups ("e3b0c442 98fc1c14 ...") would pass for a CRC32 line naming the
// rest, so the bare forms go first.
std::optional<TPastedDigest> DigestOfLine(std::string_view line) {
    std::optional<TPastedDigest> digest = BareValue(line);
    return digest ? digest : ChecksumLineDigest(line);
}

}  // namespace

std::optional<TPastedDigest> ReadPastedDigest(std::string_view text) {
    if (text.size() > kMaxPastedDigestBytes)
        return std::nullopt;
    std::optional<TPastedDigest> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty())
            continue;
        std::optional<TPastedDigest> digest = DigestOfLine(line);
        if (!digest || (found && *found != *digest))
            return std::nullopt;
        found = std::move(digest);
    }
    return found;
}
