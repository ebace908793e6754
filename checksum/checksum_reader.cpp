#include "checksum/checksum_reader.h"

#include <optional>

#include "checksum/checksum_entry.h"
#include "checksum/checksum_names.h"
#include "files/wtf8.h"

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string Utf16ToWtf8(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    if (bytes.size() % 2 != 0)
        units += u'\uFFFD';  // half a unit: the last line ends in a character no name has
    return Wtf8FromUtf16(units);
}

// Line by line, so no more than one line is held twice: an LF byte is never part of a longer
// UTF-8 character.
bool IsWtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        if (!Utf16FromWtf8(line))
            return false;
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return true;
}

struct TParsedLine {
    enum Kind { Comment, Entry, Unreadable };
    explicit TParsedLine(Kind kind, TDigestAlgorithm algorithm = TDigestAlgorithm::Md5)
        : kind(kind), algorithm(algorithm) {}

    Kind kind;
    TDigestAlgorithm algorithm;
    std::string_view hex;
    std::string name;
    const char* reason = nullptr;  // for an unreadable line; none: not in any line form
};

const TParsedLine kUnreadable(TParsedLine::Unreadable);

constexpr char kNoLineForm[] = "チェックサムの行の形ではありません";
constexpr char kUnusableName[] = "チェックサムファイルからは開かない形のファイル名です";

TParsedLine Unreadable(const char* reason) {
    TParsedLine line(TParsedLine::Unreadable);
    line.reason = reason;
    return line;
}

std::optional<std::string> Unescaped(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        if (++i == name.size())
            return std::nullopt;
        switch (name[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

std::optional<TDigestAlgorithm> AlgorithmOfLength(std::size_t hexLength) {
    for (TDigestAlgorithm algorithm : {TDigestAlgorithm::Md5, TDigestAlgorithm::Sha256})
        if (HexLength(algorithm) == hexLength)
            return algorithm;
    return std::nullopt;
}

bool IsHex(std::string_view text, TDigestAlgorithm algorithm) {
    if (text.size() != HexLength(algorithm))
        return false;
    for (char c : text)
        if (!IsHexDigit(c))
            return false;
    return true;
}

// "TAG (name) = hex", also "TAG(name)= hex": the name runs to the last ")", as it may hold
// parentheses of its own.
std::optional<TParsedLine> ParseTagged(std::string_view line) {
    static constexpr struct {
        std::string_view tag;
        TDigestAlgorithm algorithm;
    } kTags[] = {{"MD5", TDigestAlgorithm::Md5},
                 {"SHA256", TDigestAlgorithm::Sha256},
                 {"SHA2-256", TDigestAlgorithm::Sha256}};
    for (const auto& [tag, algorithm] : kTags) {
        if (!StartsWith(line, tag))
            continue;
        std::string_view rest = line.substr(tag.size());
        if (StartsWith(rest, " "))
            rest.remove_prefix(1);
        if (!StartsWith(rest, "("))
            continue;
        rest.remove_prefix(1);
        const std::size_t close = rest.rfind(')');
        if (close == std::string_view::npos)
            return kUnreadable;
        TParsedLine parsed(TParsedLine::Entry, algorithm);
        parsed.name = std::string(rest.substr(0, close));
        std::string_view tail = rest.substr(close + 1);
        while (!tail.empty() && IsBlank(tail.front()))
            tail.remove_prefix(1);
        if (!StartsWith(tail, "="))
            return kUnreadable;
        tail.remove_prefix(1);
        while (!tail.empty() && IsBlank(tail.front()))
            tail.remove_prefix(1);
        if (!IsHex(tail, algorithm))
            return kUnreadable;
        parsed.hex = tail;
        return parsed;
    }
    return std::nullopt;
}

// "hex *name" or "hex  name".
TParsedLine ParseUntagged(std::string_view line) {
    std::size_t length = 0;
    while (length < line.size() && IsHexDigit(line[length]))
        ++length;
    const std::optional<TDigestAlgorithm> algorithm = AlgorithmOfLength(length);
    const std::string_view mode = line.substr(length, 2);
    if (!algorithm || (mode != " *" && mode != "  "))
        return kUnreadable;
    TParsedLine parsed(TParsedLine::Entry, *algorithm);
    parsed.hex = line.substr(0, length);
    parsed.name = std::string(line.substr(length + 2));
    return parsed;
}

// text is WTF-8 throughout when wholeTextChecked; otherwise each line is checked here.
TParsedLine ParseLine(std::string_view line, bool wholeTextChecked) {
    if (line.size() > kMaxChecksumLineBytes)
        return Unreadable("32 KiB を超える行です");
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return TParsedLine(TParsedLine::Comment);
    if (line.find('\0') != std::string_view::npos || (!wholeTextChecked && !Utf16FromWtf8(line)))
        return Unreadable("文字として読めないバイトを含みます");

    const bool escaped = line.front() == '\\';
    if (escaped)
        line.remove_prefix(1);
    std::optional<TParsedLine> parsed = ParseTagged(line);
    if (!parsed)
        parsed = ParseUntagged(line);
    if (parsed->kind != TParsedLine::Entry)
        return *parsed;
    if (escaped) {
        std::optional<std::string> name = Unescaped(parsed->name);
        if (!name)
            return Unreadable("\\ で始まる書き方 (エスケープ) が正しくありません");
        parsed->name = std::move(*name);
    }
    if (parsed->name.empty())
        return Unreadable("ファイル名がありません");
    return *parsed;
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

std::string DecodeChecksumText(std::string_view bytes, const AnsiDecoder& ansi,
                               bool& wholeTextChecked) {
    wholeTextChecked = true;
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        // The mark says UTF-8: lines that are not are unreadable, not another code page.
        wholeTextChecked = false;
        return std::string(bytes.substr(3));
    }
    if (StartsWith(bytes, "\xFF\xFE"))
        return Utf16ToWtf8(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"))
        return Utf16ToWtf8(bytes.substr(2), true);
    if (IsWtf8(bytes))
        return std::string(bytes);
    // The decoder's promise, which a foreign decoder might not keep.
    wholeTextChecked = false;
    return ansi(bytes);
}

}  // namespace

std::string DecodeChecksumText(std::string_view bytes, const AnsiDecoder& ansi) {
    bool wholeTextChecked;
    return DecodeChecksumText(bytes, ansi, wholeTextChecked);
}

void RefuseOversizedChecksumFile(std::string_view checksumFileName) {
    throw EChecksumFileError("チェックサムファイル " + Quoted(checksumFileName) +
                             " は 64 MiB を超えるため読みません");
}

TChecklist ReadChecklist(std::string_view bytes, std::string_view checksumFileName,
                         const AnsiDecoder& ansi, std::optional<std::string_view> lookupFolder) {
    if (bytes.size() > kMaxChecksumFileBytes)
        RefuseOversizedChecksumFile(checksumFileName);
    bool wholeTextChecked;
    const std::string text = DecodeChecksumText(bytes, ansi, wholeTextChecked);
    const TListedNameResolver resolver(lookupFolder.value_or(FolderOf(checksumFileName)));

    TChecklist checklist;
    std::string_view rest = text;
    for (std::size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        const TParsedLine parsed = ParseLine(line, wholeTextChecked);
        if (parsed.kind == TParsedLine::Comment)
            continue;
        std::optional<std::string> fullName;
        if (parsed.kind == TParsedLine::Entry)
            fullName = resolver.Resolve(parsed.name);
        if (!fullName) {
            ++checklist.unreadableLines;
            const char* reason = parsed.kind == TParsedLine::Entry ? kUnusableName
                                 : parsed.reason != nullptr        ? parsed.reason
                                                                   : kNoLineForm;
            checklist.unreadable.push_back({lineNumber, reason});
            continue;
        }
        std::string refusal;
        if (NamesAnotherMachine(parsed.name, checksumFileName))
            refusal =
                "別のコンピューター \"" + MachineOf(parsed.name).value_or("") +
                "\" のファイルは、チェックサムファイルが同じコンピューターにあるときだけ開きます";
        checklist.items.push_back({std::move(*fullName), parsed.algorithm, LowerHex(parsed.hex),
                                   lineNumber, parsed.name, std::move(refusal)});
    }
    if (checklist.items.empty())
        throw EChecksumFileError("チェックサムファイル " + Quoted(checksumFileName) +
                                 " に読める行がありません");
    return checklist;
}
