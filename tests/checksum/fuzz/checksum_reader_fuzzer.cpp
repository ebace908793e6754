// libFuzzer target for the checksum-file reader: any bytes must give a checklist or a refusal,
// never a crash; every checklist must hold only well-formed items; and writing the items out
// again must read back as the same items. Each input is read twice: as a file of sums and as an
// .sfv file, whose lines are tried in another order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "checksum/checksum_names.h"
#include "checksum/checksum_reader.h"
#include "checksum/checksum_writer.h"
#include "files/wtf8.h"

namespace {

constexpr std::string_view kSumsFiles[] = {R"(C:\sums\checksums.md5)", R"(C:\sums\checksums.sfv)"};

// Any bytes to UTF-8, as a single-byte code page does: every byte a character of its own.
std::string Latin1(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | byte >> 6);
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

void Require(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "requirement on line %d failed\n", line);
        std::abort();
    }
}

bool IsLowerHex(std::string_view hex) {
    for (char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool HasDotComponent(std::string_view name) {
    for (std::string_view dot : {"\\.\\", "\\..\\"})
        if (name.find(dot) != std::string_view::npos)
            return true;
    return name.ends_with("\\.") || name.ends_with("\\..") || name.find('/') != name.npos;
}

// A character that Windows forbids in a name part, past the drive's "C:".
bool HasForbiddenCharacter(std::string_view fullName) {
    const std::size_t from = fullName.size() > 1 && fullName[1] == ':' ? 2 : 0;
    for (char c : fullName.substr(from))
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view(":*?\"<>|").find(c) != std::string_view::npos)
            return true;
    return false;
}

void ReadWriteAndReadAgain(std::string_view bytes, std::string_view kSumsFile) {
    TChecklist checklist;
    try {
        checklist = ReadChecklist(bytes, kSumsFile, Latin1);
    } catch (const EChecksumFileError&) {
        return;
    }
    Require(!checklist.items.empty());
    Require(checklist.unreadable.size() ==
            std::min(checklist.unreadableLines, kMaxKeptUnreadableLines));
    for (std::size_t i = 0; i < checklist.unreadable.size(); ++i) {
        Require(!checklist.unreadable[i].reason.empty() && checklist.unreadable[i].lineNumber > 0);
        Require(i == 0 ||
                checklist.unreadable[i - 1].lineNumber < checklist.unreadable[i].lineNumber);
    }

    std::vector<TChecksumEntry> entries;
    for (const TChecklistItem& item : checklist.items) {
        Require(item.expectedHex.size() == HexLength(item.algorithm));
        Require(IsLowerHex(item.expectedHex));
        Require(item.fullName.find('\0') == std::string::npos);
        Require(Utf16FromWtf8(item.fullName).has_value());
        Require(item.fullName.starts_with("C:\\") || item.fullName.starts_with("\\\\") ||
                (item.fullName.size() > 2 && item.fullName[1] == ':' && item.fullName[2] == '\\'));
        Require(!HasDotComponent(item.fullName));
        Require(!HasForbiddenCharacter(item.fullName));
        entries.push_back({item.fullName, item.algorithm, item.expectedHex});
    }

    // A name read from an escaped line may come back longer (each "/" a "\\" when it is
    // escaped again) and pass the line limit; the writer's lines are checked within it.
    const std::string written = ChecksumFileText(entries, kSumsFile);
    for (std::size_t start = 0; start < written.size();) {
        const std::size_t end = written.find("\r\n", start);
        if (end - start > kMaxChecksumLineBytes)
            return;
        start = end + 2;
    }
    const TChecklist again = ReadChecklist(written, kSumsFile, Latin1);
    Require(again.unreadableLines == 0);
    Require(again.items.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A name in the checksum file's folder, spelt in another case, is written relative and
        // comes back in the folder's own spelling: the same file on Windows, not another.
        Require(again.items[i].fullName == entries[i].name ||
                AsciiFolderNamesEqual(again.items[i].fullName, entries[i].name));
        Require(again.items[i].algorithm == entries[i].algorithm);
        Require(again.items[i].expectedHex == entries[i].hex);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::string_view sumsFile : kSumsFiles)
        ReadWriteAndReadAgain(bytes, sumsFile);
    return 0;
}
