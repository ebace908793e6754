/*
 * Turns the bytes of a checksum file into a checklist. DecodeChecksumText picks the encoding from
 * a byte-order mark or a whole-text WTF-8 test, ReadChecklist splits the text at LF and drops a
 * trailing CR, and ParseLine tries the tagged, untagged and .sfv forms in an order set by the
 * file's kind. Names of entries then go through one TListedNameResolver, and a name on another
 * machine is kept with a refusal. The wholeTextChecked flag passes from decoding to parsing, so
 * lines already known to be WTF-8 are not checked again.
 */
#include "checksum/checksum_reader.h"

#include <optional>
#include <utility>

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

std::string Utf16ToWtf8(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    // One unit more than the pairs, for the U+FFFD an odd trailing byte adds.
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 41 00 give unit 0x0041 read little-endian and 0x4100 read big-endian.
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
        // A last line without LF ends the loop once it is checked; after a final LF the empty
        // remainder ends it through the loop test.
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return true;
}

using TParsedLine = TChecksumLineReading;

// Why a line is not read, in the user's words.
constexpr std::string_view kTooLong = "行が長すぎます (32 KiB まで)";
constexpr std::string_view kHasNul = "NUL 文字があります";
constexpr std::string_view kNotUtf8 = "UTF-8 として読めないバイトがあります";
constexpr std::string_view kNoForm = "チェックサムの行の形ではありません";
constexpr std::string_view kBrokenTagged = "\"タグ (名前) = 16進数\" の形が崩れています";
constexpr std::string_view kWrongHexLength =
    "ダイジェストの桁数がアルゴリズムに合いません (MD5 32、SHA-1 40、SHA-256 64、"
    "SHA-512 128、CRC32 8)";
constexpr std::string_view kBadEscape = "エスケープ (\\\\、\\n、\\r) が正しくありません";
constexpr std::string_view kNoName = "ファイル名がありません";

// kind already defaults to Unreadable, so only the reason is set.
TParsedLine Unreadable(std::string_view reason) {
    TParsedLine parsed;
    parsed.reason = reason;
    return parsed;
}

// hex stays a view into the line, so the result is only good while that text lives; name is copied
// because an escaped line replaces it.
TParsedLine Entry(TParsedLine::Form form, TDigestAlgorithm algorithm, std::string_view hex,
                  std::string_view name) {
    TParsedLine parsed;
    parsed.kind = TParsedLine::Entry;
    parsed.form = form;
    parsed.algorithm = algorithm;
    parsed.hex = hex;
    parsed.name = std::string(name);
    return parsed;
}

// Undoes GNU escapes: the listed text a\nb (backslash, n) becomes a, LF, b. A lone backslash at
// the end, or any other character after one, gives none, which ParseGnu reports as kBadEscape.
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

// Length of the leading run of hex digits: 0 when the text starts with anything else.
std::size_t HexRunLength(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && IsHexDigit(text[length]))
        ++length;
    return length;
}

bool IsHex(std::string_view text, TDigestAlgorithm algorithm) {
    return text.size() == HexLength(algorithm) && HexRunLength(text) == text.size();
}

// Each form reads a line it recognises as an entry or as unreadable, with the reason, and gives
// none for a line it does not recognise, which the next form may then read.

// "TAG (name) = hex", also "TAG(name)= hex": the name runs to the last ")", as it may hold
// parentheses of its own.
std::optional<TParsedLine> ParseTagged(std::string_view line) {
    struct TTag {
        std::string_view tag;
        TDigestAlgorithm algorithm;
    };
    // Built once, on the first call, from every algorithm's tag plus the two extra spellings; tags
    // are tried in this order.
    static const std::vector<TTag> kTags = [] {
        std::vector<TTag> tags;
        for (TDigestAlgorithm algorithm : kDigestAlgorithms)
            tags.push_back({AlgorithmTag(algorithm), algorithm});
        // OpenSSL 3's spellings.
        tags.push_back({"SHA2-256", TDigestAlgorithm::Sha256});
        tags.push_back({"SHA2-512", TDigestAlgorithm::Sha512});
        return tags;
    }();
    for (const auto& [tag, algorithm] : kTags) {
        if (!StartsWith(line, tag))
            continue;
        std::string_view rest = line.substr(tag.size());
        if (StartsWith(rest, " "))
            rest.remove_prefix(1);
        // A tag that matches only the start of a longer word falls through to the next tag,
        // because no "(" follows it.
        if (!StartsWith(rest, "("))
            continue;
        rest.remove_prefix(1);
        const std::size_t close = rest.rfind(')');
        // Once a tag and "(" have matched, the line counts as this form, so a broken shape is
        // reported here and is not handed to the untagged or .sfv forms.
        if (close == std::string_view::npos)
            return Unreadable(kBrokenTagged);
        std::string_view tail = rest.substr(close + 1);
        while (!tail.empty() && IsBlank(tail.front()))
            tail.remove_prefix(1);
        if (!StartsWith(tail, "="))
            return Unreadable(kBrokenTagged);
        tail.remove_prefix(1);
        while (!tail.empty() && IsBlank(tail.front()))
            tail.remove_prefix(1);
        // Anything other than hex after "=" is a broken shape; hex of a length that does not fit
        // the tag's algorithm gets its own reason.
        if (HexRunLength(tail) != tail.size() || tail.empty())
            return Unreadable(kBrokenTagged);
        if (!IsHex(tail, algorithm))
            return Unreadable(kWrongHexLength);
        // "MD5 (a (1).txt) = hex" gives the name "a (1).txt", which ends at the last ")".
        return Entry(TParsedLine::Tagged, algorithm, tail, rest.substr(0, close));
    }
    return std::nullopt;
}

// "hex *name", "hex  name", or "hex name" (BSD md5 -r and several Windows tools): recognised by
// a digest's worth of hex digits and a blank. As md5sum -c reads them, a "*" or a second blank
// after the first is the mode, and any other character starts the name.
std::optional<TParsedLine> ParseUntagged(std::string_view line) {
    const std::size_t length = HexRunLength(line);
    const std::optional<TDigestAlgorithm> algorithm = AlgorithmOfHexLength(length);
    // A run of 32 digits followed by a blank gives MD5. A run whose length fits no algorithm, or
    // hex that fills the whole line, is not this form.
    if (!algorithm || length == line.size() || !IsBlank(line[length]))
        return std::nullopt;
    std::size_t nameStart = length + 1;
    // Only one mode character is skipped, so in "hex  *name" the name is "*name".
    if (nameStart < line.size() && (line[nameStart] == '*' || line[nameStart] == ' '))
        ++nameStart;
    return Entry(TParsedLine::Untagged, *algorithm, line.substr(0, length), line.substr(nameStart));
}

// "name crc32", as .sfv files hold it: the name runs to the last blanks before the digest.
std::optional<TParsedLine> ParseSfv(std::string_view line) {
    const std::size_t hexLength = HexLength(TDigestAlgorithm::Crc32);
    // A blank is needed before the 8 digits, so a line of 8 characters or fewer is not this form;
    // this also keeps name.back() below in range.
    if (line.size() <= hexLength)
        return std::nullopt;
    const std::string_view hex = line.substr(line.size() - hexLength);
    std::string_view name = line.substr(0, line.size() - hexLength);
    if (!IsHex(hex, TDigestAlgorithm::Crc32) || !IsBlank(name.back()))
        return std::nullopt;
    // "a.bin  1A2B3C4D" gives the hex "1A2B3C4D" and the name "a.bin".
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    return Entry(TParsedLine::Sfv, TDigestAlgorithm::Crc32, hex, name);
}

// The GNU forms, on a line that may be escaped.
std::optional<TParsedLine> ParseGnu(std::string_view line,
                                    std::optional<TParsedLine> (*form)(std::string_view)) {
    // The backslash is removed before the form reads the line. Only an escaped line is unescaped,
    // so a plain line keeps its backslashes as they are, which Windows names need.
    const bool escaped = StartsWith(line, "\\");
    std::optional<TParsedLine> parsed = form(escaped ? line.substr(1) : line);
    if (!parsed || parsed->kind != TParsedLine::Entry || !escaped)
        return parsed;
    std::optional<std::string> name = Unescaped(parsed->name);
    if (!name)
        return Unreadable(kBadEscape);
    parsed->name = std::move(*name);
    return parsed;
}

// text is WTF-8 throughout when wholeTextChecked; otherwise each line is checked here.
TParsedLine ParseLine(std::string_view line, TChecksumFileKind kind, bool wholeTextChecked) {
    // The length is tested first, on the raw line, so an overlong line is not scanned further.
    if (line.size() > kMaxChecksumLineBytes)
        return Unreadable(kTooLong);
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    // A line of blanks becomes empty here and counts as a comment. A comment is returned before
    // the NUL and WTF-8 tests, so those never refuse it.
    if (line.empty() || line.front() == ';' || line.front() == '#') {
        TParsedLine comment;
        comment.kind = TParsedLine::Comment;
        return comment;
    }
    if (line.find('\0') != std::string_view::npos)
        return Unreadable(kHasNul);
    if (!wholeTextChecked && !Utf16FromWtf8(line))
        return Unreadable(kNotUtf8);

    // Tagged is tried first in every file. A .sfv file then tries .sfv before untagged, and other
    // files try .sfv last. So "0123abcd 0123ABCD" in a .sfv file is an entry named 0123abcd, and
    // elsewhere an untagged CRC32 entry named 0123ABCD.
    std::optional<TParsedLine> parsed = ParseGnu(line, ParseTagged);
    if (!parsed && kind == TChecksumFileKind::Sfv)
        parsed = ParseSfv(line);
    if (!parsed)
        parsed = ParseGnu(line, ParseUntagged);
    if (!parsed && kind != TChecksumFileKind::Sfv)
        parsed = ParseSfv(line);
    if (!parsed)
        return Unreadable(kNoForm);
    // Checked after every form has been tried: "hex *" with nothing after the mode reads as an
    // entry with an empty name.
    if (parsed->kind == TParsedLine::Entry && parsed->name.empty())
        return Unreadable(kNoName);
    return std::move(*parsed);
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

std::string DecodeChecksumText(std::string_view bytes, const AnsiDecoder& ansi,
                               bool& wholeTextChecked) {
    // Stays true only for UTF-16 text converted here, or for text without a mark that passes
    // IsWtf8.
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
    // A text that is all WTF-8 is kept byte for byte; one bad byte anywhere sends the whole file
    // to the ANSI decoder.
    if (IsWtf8(bytes))
        return std::string(bytes);
    // The decoder's promise, which a foreign decoder might not keep.
    wholeTextChecked = false;
    return ansi(bytes);
}

}  // namespace

// Public form; the flag is only needed inside ReadChecklist.
std::string DecodeChecksumText(std::string_view bytes, const AnsiDecoder& ansi) {
    bool wholeTextChecked;
    return DecodeChecksumText(bytes, ansi, wholeTextChecked);
}

// Compares only the last four characters, in any ASCII case: "X.SFV" is Sfv, while a shorter name
// or "list.sfv.txt" is Sums.
TChecksumFileKind ChecksumFileKindOf(std::string_view checksumFileName) {
    const std::string_view extension = ".sfv";
    if (checksumFileName.size() < extension.size())
        return TChecksumFileKind::Sums;
    const std::string_view end =
        checksumFileName.substr(checksumFileName.size() - extension.size());
    return AsciiFolderNamesEqual(end, extension) ? TChecksumFileKind::Sfv : TChecksumFileKind::Sums;
}

// Passes false, so each line gets its own WTF-8 test; the writer reads its own lines back through
// here.
TChecksumLineReading ReadChecksumLine(std::string_view line, TChecksumFileKind kind) {
    return ParseLine(line, kind, false);
}

void RefuseOversizedChecksumFile(std::string_view checksumFileName) {
    throw EChecksumFileError("チェックサムファイル " + Quoted(checksumFileName) +
                             " は 64 MiB を超えるため読みません");
}

TChecklist ReadChecklist(std::string_view bytes, std::string_view checksumFileName,
                         const AnsiDecoder& ansi, std::optional<std::string_view> lookupFolder) {
    // The size is tested before decoding, so an oversized file is refused whole without being
    // read.
    if (bytes.size() > kMaxChecksumFileBytes)
        RefuseOversizedChecksumFile(checksumFileName);
    bool wholeTextChecked;
    const std::string text = DecodeChecksumText(bytes, ansi, wholeTextChecked);
    // One resolver serves every line. Relative names are taken from lookupFolder when one is
    // given, while the other-machine test below still uses checksumFileName.
    const TListedNameResolver resolver(lookupFolder.value_or(FolderOf(checksumFileName)));
    const TChecksumFileKind kind = ChecksumFileKindOf(checksumFileName);

    TChecklist checklist;
    std::string_view rest = text;
    // Every line is counted, comments and blank lines included; a final LF does not add an empty
    // line.
    for (std::size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Drops the CR of a CRLF end; a CR anywhere else in the line is kept.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        const TParsedLine parsed = ParseLine(line, kind, wholeTextChecked);
        if (parsed.kind == TParsedLine::Comment)
            continue;
        // Starts from the parse's reason, so unreadable lines and refused names share one path
        // below.
        TResolvedName resolved{std::nullopt, parsed.reason};
        if (parsed.kind == TParsedLine::Entry)
            resolved = resolver.ResolveOrRefuse(parsed.name);
        if (!resolved.fullName) {
            // Past the cap, lines are only counted, so a file full of garbage keeps at most
            // kMaxKeptUnreadableLines entries.
            if (checklist.unreadable.size() < kMaxKeptUnreadableLines)
                checklist.unreadable.push_back({lineNumber, resolved.refusal});
            ++checklist.unreadableLines;
            continue;
        }
        std::string refusal;
        // Tested on the listed name, not the resolved one. Such an entry is still added to items,
        // with a non-empty refusal, and is not counted as unreadable.
        if (NamesAnotherMachine(parsed.name, checksumFileName))
            refusal =
                "別のコンピューター \"" + MachineOf(parsed.name).value_or("") +
                "\" のファイルは、チェックサムファイルが同じコンピューターにあるときだけ開きます";
        checklist.items.push_back({std::move(*resolved.fullName), parsed.algorithm,
                                   LowerHex(parsed.hex), lineNumber, parsed.name,
                                   std::move(refusal)});
    }
    // Only items count here: an empty file, or one holding only comments and unreadable lines, is
    // refused whole.
    if (checklist.items.empty())
        throw EChecksumFileError("チェックサムファイル " + Quoted(checksumFileName) +
                                 " に読める行がありません");
    return checklist;
}
