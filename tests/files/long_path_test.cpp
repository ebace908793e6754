/*
 * Tests the path rules applied before a name is opened. ExtendedLengthPath prefixes full drive and
 * server paths, and IsExactFullPath decides which names count as exact. PathForOpening passes
 * exact full paths unresolved and other names as the system resolves them, while PathForMessages
 * picks the text to show. TypedNameFullPath resolves only the folder part of a typed name.
 * FakeSystem replaces the system's full-path call, so each case states the system's answer and the
 * tests can check whether the system was asked, and with what.
 */
#include "files/long_path.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps ASCII units and writes every other unit as '?', just enough to label a failing case
// readably; a surrogate pair becomes two '?'.
std::string Narrow(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text)
        bytes += c < 0x80 ? static_cast<char>(c) : '?';
    return bytes;
}

// Stands in for the system's full path: records what it was asked, and answers as Win32 would
// for the names below (a relative name under C:\work, the last part's trailing dots and blanks
// dropped, "." and ".." resolved, a device name taken for the device).
class FakeSystem {
  public:
    explicit FakeSystem(std::u16string answer) : answer_(std::move(answer)) {}
    // The returned function captures this, so the FakeSystem must outlive its calls; each call
    // logs the name asked and returns the same answer whatever the name, an empty answer meaning
    // no full path.
    FullPathMaker Maker() {
        return [this](std::u16string_view name) {
            asked.emplace_back(name);
            return answer_;
        };
    }
    std::vector<std::u16string> asked;

  private:
    std::u16string answer_;
};

}  // namespace

TEST(ExtendedLengthPath, DrivesAndServersTakeTheirPrefixesDeviceFormsStay) {
    const struct {
        std::u16string full, extended;
    } cases[] = {
        {u"C:\\a\\b.txt", u"\\\\?\\C:\\a\\b.txt"},
        {u"z:\\", u"\\\\?\\z:\\"},
        {u"\\\\server\\share\\a.txt", u"\\\\?\\UNC\\server\\share\\a.txt"},
        {u"\\\\?\\C:\\a.txt", u"\\\\?\\C:\\a.txt"},
        {u"\\\\?\\UNC\\server\\share", u"\\\\?\\UNC\\server\\share"},
        {u"\\\\.\\COM1", u"\\\\.\\COM1"},
        {u"\\??\\C:\\a.txt", u"\\??\\C:\\a.txt"},
        // Nothing the prefix would keep the meaning of.
        {u"C:", u"C:"},
        {u"\\\\", u"\\\\"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtendedLengthPath(c.full), c.extended) << Narrow(c.full);
}

TEST(PathForOpening, AFullPathGoesExactlyAsGivenAndOtherNamesAsTheSystemResolvesThem) {
    // fits is 243 units of folder (3 + 240), one separator and 259 - 244 = 15 file units, 259 in
    // all, one below kPlainPathLimit; tooLong adds one more unit.
    const std::u16string longPart(300, u'n');
    const std::u16string folder = u"C:\\" + std::u16string(240, u'd');
    const std::u16string fits = folder + u"\\" + std::u16string(259 - folder.size() - 1, u'f');
    const std::u16string tooLong = fits + u"g";
    ASSERT_EQ(fits.size(), kPlainPathLimit - 1);
    std::u16string roundabout = u"C:\\";
    for (int i = 0; i < 60; ++i)
        roundabout += u"d\\..\\";
    roundabout += u"a.txt";

    // Exact full paths open in the extended form with trailing dots, blanks and device-like parts
    // kept. Other names go as given while both name and answer are short, else as the extended
    // full path, e.g. a.txt resolving to 260 units. With no answer the name goes as given. An
    // empty opened value means refused.
    const struct {
        const char* what;
        std::u16string name;
        std::u16string systemFullPath;  // what the system would make of the name
        std::u16string opened;
        bool asksTheSystem;
    } cases[] = {
        // Exact full paths: the system's reading of them is never asked for.
        {"drive path", u"C:\\a\\b.txt", u"C:\\a\\b.txt", u"\\\\?\\C:\\a\\b.txt", false},
        {"lower-case drive", u"d:\\x", u"d:\\x", u"\\\\?\\d:\\x", false},
        {"trailing dot", u"C:\\a\\report.", u"C:\\a\\report", u"\\\\?\\C:\\a\\report.", false},
        {"trailing blank", u"C:\\a\\data.txt ", u"C:\\a\\data.txt", u"\\\\?\\C:\\a\\data.txt ",
         false},
        {"folder with a trailing dot", u"C:\\a.\\b", u"C:\\a\\b", u"\\\\?\\C:\\a.\\b", false},
        {"three dots are a name", u"C:\\...\\b", u"C:\\b", u"\\\\?\\C:\\...\\b", false},
        {"device name nul", u"C:\\a\\nul.txt", u"\\\\.\\nul", u"\\\\?\\C:\\a\\nul.txt", false},
        {"device name con", u"C:\\a\\con.txt", u"\\\\.\\con", u"\\\\?\\C:\\a\\con.txt", false},
        {"device name aux", u"C:\\a\\aux.log", u"\\\\.\\aux", u"\\\\?\\C:\\a\\aux.log", false},
        {"bare device name in a folder", u"C:\\a\\COM1", u"\\\\.\\COM1", u"\\\\?\\C:\\a\\COM1",
         false},
        {"drive root", u"C:\\", u"C:\\", u"\\\\?\\C:\\", false},
        {"forward slashes", u"C:/a/b.txt.", u"C:\\a\\b.txt", u"\\\\?\\C:\\a\\b.txt.", false},
        {"doubled separators", u"C:\\\\a\\/b", u"C:\\a\\b", u"\\\\?\\C:\\a\\b", false},
        {"trailing separator", u"C:\\a\\", u"C:\\a\\", u"\\\\?\\C:\\a\\", false},
        {"network path", u"\\\\server\\share\\report.", u"\\\\server\\share\\report",
         u"\\\\?\\UNC\\server\\share\\report.", false},
        {"network path, forward slashes", u"//server/share/nul.txt", u"\\\\.\\nul",
         u"\\\\?\\UNC\\server\\share\\nul.txt", false},
        {"long drive path", fits + u".", fits, u"\\\\?\\" + fits + u".", false},
        {"long network path", u"\\\\server\\share\\" + longPart + u".", u"",
         u"\\\\?\\UNC\\server\\share\\" + longPart + u".", false},
        // Forms that already say how the system reads them.
        {"extended-length form", u"\\\\?\\C:\\a.", u"\\\\?\\C:\\a.", u"\\\\?\\C:\\a.", false},
        {"extended network form", u"\\\\?\\UNC\\s\\h\\a", u"", u"\\\\?\\UNC\\s\\h\\a", false},
        {"device form", u"\\\\.\\COM1", u"\\\\.\\COM1", u"\\\\.\\COM1", false},
        {"NT form", u"\\??\\C:\\a", u"C:\\??\\C:\\a", u"\\??\\C:\\a", false},
        // Everything else: as the system resolves it, the extended form once it is long.
        {"relative", u"a\\b.txt", u"C:\\work\\a\\b.txt", u"a\\b.txt", true},
        {"relative with a trailing dot", u"report.", u"C:\\work\\report", u"report.", true},
        {"drive-relative", u"C:a.txt", u"C:\\work\\a.txt", u"C:a.txt", true},
        {"rooted", u"\\a.txt", u"C:\\a.txt", u"\\a.txt", true},
        {"dot part", u"C:\\a\\.\\b", u"C:\\a\\b", u"C:\\a\\.\\b", true},
        {"dot-dot part", u"C:\\a\\..\\b", u"C:\\b", u"C:\\a\\..\\b", true},
        {"dot-dot last", u"C:\\a\\..", u"C:\\", u"C:\\a\\..", true},
        {"dot-dot in a network path", u"\\\\server\\share\\..\\x", u"\\\\server\\share\\x",
         u"\\\\server\\share\\..\\x", true},
        {"server without a share", u"\\\\server", u"\\\\server", u"\\\\server", true},
        {"short relative name, long full path", u"a.txt", tooLong, u"\\\\?\\" + tooLong, true},
        {"long name that resolves short", roundabout, u"C:\\a.txt", u"\\\\?\\C:\\a.txt", true},
        {"long relative name", longPart, u"C:\\work\\" + longPart, u"\\\\?\\C:\\work\\" + longPart,
         true},
        {"no full path", longPart, u"", longPart, true},
        // U+0000 would cut the name short, to another file's name.
        {"U+0000", std::u16string(u"C:\\a\0b", 6), u"C:\\a", u"", false},
        {"U+0000 in a relative name", std::u16string(u"a\0", 2), u"C:\\work\\a", u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystem system(c.systemFullPath);
        const std::u16string opened = PathForOpening(c.name, system.Maker());
        EXPECT_EQ(opened, c.opened) << Narrow(opened);
        // Whether the system was asked must match the case, and every question must be the name
        // exactly as given.
        EXPECT_EQ(!system.asked.empty(), c.asksTheSystem);
        for (const std::u16string& asked : system.asked)
            EXPECT_EQ(asked, c.name);
    }
}

// Exact means a drive letter with a separator, or \\server\share, followed only by plain parts.
// Forward slashes count as separators, and trailing dots or blanks are allowed. A . or .. part, a
// missing share, a third leading backslash or any prefixed form makes a name not exact.
TEST(IsExactFullPath, OnlyDriveAndNetworkPathsOfPlainParts) {
    for (const std::u16string exact : {u"C:\\a.", u"c:/a ", u"\\\\s\\h", u"\\\\s\\h\\", u"C:\\"})
        EXPECT_TRUE(IsExactFullPath(exact)) << Narrow(exact);
    for (const std::u16string other :
         {u"", u"C:", u"C:a", u"a", u"\\a", u"\\\\", u"\\\\s", u"\\\\s\\", u"\\\\\\s\\h",
          u"\\\\s\\..\\h", u"\\\\.\\C:\\a", u"\\\\?\\C:\\a", u"C:\\.", u"C:\\a\\..\\"})
        EXPECT_FALSE(IsExactFullPath(other)) << Narrow(other);
}

// An exact full path is shown as typed, keeping what the system would rewrite; other names show
// the system's full path, or the name itself when there is none, and U+0000 shows as U+FFFD so the
// rest of the name stays visible.
TEST(PathForMessages, AnExactPathAsGivenOtherwiseTheSystemsFullPath) {
    const struct {
        const char* what;
        std::u16string name, systemFullPath, shown;
    } cases[] = {
        {"trailing dot", u"C:\\a\\report.", u"C:\\a\\report", u"C:\\a\\report."},
        {"device name", u"C:\\a\\nul.txt", u"\\\\.\\nul", u"C:\\a\\nul.txt"},
        {"network path", u"\\\\s\\h\\con.txt", u"\\\\.\\con", u"\\\\s\\h\\con.txt"},
        {"relative", u"a.txt", u"C:\\work\\a.txt", u"C:\\work\\a.txt"},
        {"dot-dot part", u"C:\\a\\..\\b", u"C:\\b", u"C:\\b"},
        {"no full path", u"zzz", u"", u"zzz"},
        {"U+0000 shows as a replacement", std::u16string(u"C:\\a\0b", 6), u"C:\\a",
         u"C:\\a\uFFFDb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystem system(c.systemFullPath);
        EXPECT_EQ(PathForMessages(c.name, system.Maker()), c.shown);
    }
}

TEST(TypedNameFullPath, TheFolderPartAsTheSystemResolvesItAndTheLastPartExactlyAsTyped) {
    const struct {
        const char* what;
        std::u16string name;
        // Empty where the system must not be consulted: exact full paths, prefixed forms and names
        // holding U+0000.
        std::u16string asked;  // what the system is asked for a full path of; none: nothing
        std::u16string systemFullPath;  // its answer
        std::u16string path;
    } cases[] = {
        {"trailing dot", u"x.", u".\\", u"C:\\work\\", u"C:\\work\\x."},
        {"trailing blank", u"y ", u".\\", u"C:\\work\\", u"C:\\work\\y "},
        {"device name with an extension", u"nul.txt", u".\\", u"C:\\work\\", u"C:\\work\\nul.txt"},
        {"dot part before it", u".\\con.txt", u".\\", u"C:\\work\\", u"C:\\work\\con.txt"},
        {"up a folder, forward slash", u"../sub/x.", u"../sub/", u"C:\\sub\\", u"C:\\sub\\x."},
        {"the drive's current folder", u"D:y ", u"D:", u"D:\\d", u"D:\\d\\y "},
        {"the root of the current drive", u"\\x.", u"\\", u"C:\\", u"C:\\x."},
        {"a wildcard stays for the listing", u"sub\\x*.", u"sub\\", u"C:\\work\\sub\\",
         u"C:\\work\\sub\\x*."},
        {"a folder by dots", u"sub\\..", u"sub\\..", u"C:\\work", u"C:\\work"},
        {"the current folder", u".", u".", u"C:\\work", u"C:\\work"},
        {"a folder ending in a separator", u"sub\\", u"sub\\", u"C:\\work\\sub\\",
         u"C:\\work\\sub\\"},
        {"no full path", u"x.", u".\\", u"", u"x."},
        {"an exact full path stays", u"C:\\a\\nul.txt", u"", u"", u"C:\\a\\nul.txt"},
        {"a device form stays", u"\\\\?\\C:\\a.", u"", u"", u"\\\\?\\C:\\a."},
        {"U+0000 stays, for the open to refuse", std::u16string(u"a\0b", 3), u"", u"",
         std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystem system(c.systemFullPath);
        EXPECT_EQ(TypedNameFullPath(c.name, system.Maker()), c.path);
        // At most one question, for the folder part with its trailing separator kept, e.g. ../sub/
        // for ../sub/x.; the answer then takes the last part as typed, so D:y with D:\d gives
        // D:\d\y.
        EXPECT_EQ(system.asked,
                  c.asked.empty() ? std::vector<std::u16string>{} : std::vector{c.asked});
        // What it makes opens as itself: an exact full path goes to the system unresolved.
        if (!c.systemFullPath.empty() && c.path.find(u'*') == std::u16string::npos) {
            EXPECT_TRUE(IsExactFullPath(c.path)) << Narrow(c.path);
        }
    }
}
