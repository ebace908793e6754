#include "checksum/checksum_writer.h"

#include <optional>
#include <vector>

#include "checksum/checksum_reader.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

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

std::string UpperHex(std::string_view hex) {
    std::string out(hex);
    for (char& c : out)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Whether two full names, as the resolver gives them, name the same file: part by part.
bool SameFullName(std::string_view a, std::string_view b, const FolderNamesEqual& equal) {
    while (true) {
        const std::size_t aEnd = a.find('\\');
        const std::size_t bEnd = b.find('\\');
        const std::string_view aPart = a.substr(0, aEnd), bPart = b.substr(0, bEnd);
        if (aPart.empty() || bPart.empty() ? aPart != bPart : !equal(aPart, bPart))
            return false;
        if (aEnd == std::string_view::npos || bEnd == std::string_view::npos)
            return aEnd == bEnd;
        a.remove_prefix(aEnd + 1);
        b.remove_prefix(bEnd + 1);
    }
}

// Where a written line is read back: its relative names are looked up from folder, and it is
// read by the rules of each of kinds. A line that goes out on its own may land first in a file,
// where the reader takes a leading U+FEFF for a byte-order mark.
struct TReadBack {
    std::string_view folder;
    std::vector<TChecksumFileKind> kinds;
    bool mayStartAFile = false;
};

// Writes lines that read back as their entries.
class TLineWriter {
  public:
    TLineWriter(const TReadBack& readBack, const FolderNamesEqual& equal)
        : resolver_(readBack.folder),
          kinds_(readBack.kinds),
          mayStartAFile_(readBack.mayStartAFile),
          equal_(equal) {}

    // The first of: the usual line with name, the tagged line with name, the same two with the
    // entry's own name, that reads back as the entry.
    std::string Line(const TChecksumEntry& entry, std::string_view name,
                     TChecksumLineForm form) const {
        const std::optional<std::string> target = resolver_.Resolve(entry.name);
        if (target) {
            for (const std::string_view candidate : {name, std::string_view(entry.name)}) {
                for (const TChecksumLineForm candidateForm : {form, TChecksumLineForm::Tagged}) {
                    std::string line = ChecksumLine(entry, candidate, candidateForm);
                    if (ReadsBackAs(line, entry, *target))
                        return line;
                }
            }
        }
        throw EUnwritableChecksumName("\"" + entry.name +
                                      "\" はチェックサムファイルに読み返せる形で書けない名前です");
    }

  private:
    bool ReadsBackAs(std::string_view line, const TChecksumEntry& entry,
                     std::string_view target) const {
        if (mayStartAFile_ && line.starts_with(kUtf8ByteOrderMark))
            return false;
        for (const TChecksumFileKind kind : kinds_) {
            const TChecksumLineReading read = ReadChecksumLine(line, kind);
            if (read.kind != TChecksumLineReading::Entry || read.algorithm != entry.algorithm ||
                LowerHex(read.hex) != LowerHex(entry.hex))
                return false;
            const std::optional<std::string> fullName = resolver_.Resolve(read.name);
            if (!fullName || !SameFullName(*fullName, target, equal_))
                return false;
        }
        return true;
    }

    TListedNameResolver resolver_;
    std::vector<TChecksumFileKind> kinds_;
    bool mayStartAFile_;
    FolderNamesEqual equal_;
};

// The lines of a file saved under checksumFileName.
TLineWriter SavedFileWriter(std::string_view checksumFileName, const FolderNamesEqual& equal) {
    return TLineWriter({FolderOf(checksumFileName), {ChecksumFileKindOf(checksumFileName)}}, equal);
}

std::string Lines(const std::vector<TChecksumEntry>& entries, const TLineWriter& writer,
                  const std::function<std::string(const TChecksumEntry&)>& nameOf) {
    const TChecksumLineForm form = LineFormFor(entries);
    std::string text;
    for (const TChecksumEntry& entry : entries) {
        text += writer.Line(entry, nameOf(entry), form);
        text += "\r\n";
    }
    return text;
}

}  // namespace

TChecksumLineForm LineFormOf(TDigestAlgorithm algorithm) {
    return algorithm == TDigestAlgorithm::Crc32 ? TChecksumLineForm::Sfv
                                                : TChecksumLineForm::Binary;
}

TChecksumLineForm LineFormFor(const std::vector<TChecksumEntry>& entries) {
    for (const TChecksumEntry& entry : entries)
        if (entry.algorithm != entries.front().algorithm)
            return TChecksumLineForm::Tagged;
    return entries.empty() ? TChecksumLineForm::Binary : LineFormOf(entries.front().algorithm);
}

std::string ChecksumLine(const TChecksumEntry& entry, std::string_view name,
                         TChecksumLineForm form) {
    if (form == TChecksumLineForm::Sfv)
        return std::string(name) + " " + UpperHex(entry.hex);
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
    std::string text = Lines(
        entries, SavedFileWriter(savedFileName, equal),
        [&](const TChecksumEntry& entry) { return NameRelativeTo(entry.name, folder, equal); });
    // A file whose first line begins with U+FEFF (an .sfv name can) would lose that character to
    // the reader as a byte order mark; a mark of our own in front keeps it part of the name.
    if (text.starts_with(kUtf8ByteOrderMark))
        text.insert(0, kUtf8ByteOrderMark);
    return text;
}

std::string ChecksumClipboardText(const std::vector<TChecksumEntry>& entries) {
    return Lines(entries, SavedFileWriter("", AsciiFolderNamesEqual),
                 [](const TChecksumEntry& entry) { return entry.name; });
}

std::string StandaloneChecksumLine(const TChecksumEntry& entry, std::string_view name,
                                   std::string_view lookupFolder, const FolderNamesEqual& equal) {
    const TLineWriter writer(
        {lookupFolder, {TChecksumFileKind::Sums, TChecksumFileKind::Sfv}, true}, equal);
    return writer.Line(entry, name, LineFormOf(entry.algorithm));
}

std::string SuggestedChecksumFileName(const std::vector<TChecksumEntry>& entries) {
    if (entries.empty())
        return "checksums.md5";
    if (LineFormFor(entries) == TChecksumLineForm::Tagged)
        return "checksums.txt";
    return "checksums." + std::string(Facts(entries.front().algorithm).extension);
}
