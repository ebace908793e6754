#include "checksum/checksum_writer.h"

namespace {

bool NeedsEscaping(std::string_view name) {
    return name.find_first_of("\r\n") != std::string_view::npos;
}

std::string Escaped(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string Lines(const std::vector<TChecksumEntry>& entries,
                  const std::function<std::string(const TChecksumEntry&)>& nameOf) {
    const TChecksumLineForm form = LineFormFor(entries);
    std::string text;
    for (const TChecksumEntry& entry : entries) {
        text += ChecksumLine(entry, nameOf(entry), form);
        text += "\r\n";
    }
    return text;
}

}  // namespace

TChecksumLineForm LineFormFor(const std::vector<TChecksumEntry>& entries) {
    for (const TChecksumEntry& entry : entries)
        if (entry.algorithm != entries.front().algorithm)
            return TChecksumLineForm::Tagged;
    return TChecksumLineForm::Binary;
}

std::string ChecksumLine(const TChecksumEntry& entry, std::string_view name,
                         TChecksumLineForm form) {
    const bool escaped = NeedsEscaping(name);
    const std::string written = escaped ? Escaped(name) : std::string(name);
    const std::string hex = LowerHex(entry.hex);
    std::string line = escaped ? "\\" : "";
    if (form == TChecksumLineForm::Tagged)
        line += std::string(AlgorithmTag(entry.algorithm)) + " (" + written + ") = " + hex;
    else
        line += hex + " *" + written;
    return line;
}

std::string ChecksumFileText(const std::vector<TChecksumEntry>& entries,
                             std::string_view savedFileName, const FolderNamesEqual& equal) {
    const std::string_view folder = FolderOf(savedFileName);
    return Lines(entries, [&](const TChecksumEntry& entry) {
        return NameRelativeTo(entry.name, folder, equal);
    });
}

std::string ChecksumClipboardText(const std::vector<TChecksumEntry>& entries) {
    return Lines(entries, [](const TChecksumEntry& entry) { return entry.name; });
}

std::string SuggestedChecksumFileName(const std::vector<TChecksumEntry>& entries) {
    bool allSha256 = !entries.empty();
    for (const TChecksumEntry& entry : entries)
        allSha256 = allSha256 && entry.algorithm == TDigestAlgorithm::Sha256;
    return allSha256 ? "checksums.sha256" : "checksums.md5";
}
