#include "checksum/checksum_names.h"

#include <gtest/gtest.h>

TEST(ChecksumNames, NamesInTheSavedFilesFolderOrBelowAreWrittenRelativeWithSlashes) {
    const struct {
        const char* name;
        const char* folder;
        const char* written;
    } cases[] = {
        {R"(C:\data\a.iso)", R"(C:\data)", "a.iso"},
        // "/" between the parts, which md5sum on Unix reads as well as Windows does.
        {R"(C:\data\sub\a.iso)", R"(C:\data)", "sub/a.iso"},
        {"C:\\data\\sub\\\xE6\xB7\xB1\\n.txt", R"(C:\data)", "sub/\xE6\xB7\xB1/n.txt"},
        {R"(c:\DATA\Sub\a.iso)", R"(C:\data)", "Sub/a.iso"},  // the folder in another case
        {R"(C:\data\a.iso)", R"(C:\data\)", "a.iso"},
        {R"(C:\a.iso)", R"(C:\)", "a.iso"},
        {R"(C:/data/sub/a.iso)", R"(C:\data)", "sub/a.iso"},
        {R"(\\server\share\x\a.iso)", R"(\\server\share)", "x/a.iso"},
        // Beside or above the folder: the full name.
        {R"(C:\database\a.iso)", R"(C:\data)", R"(C:\database\a.iso)"},
        {R"(C:\a.iso)", R"(C:\data)", R"(C:\a.iso)"},
        {R"(D:\data\a.iso)", R"(C:\data)", R"(D:\data\a.iso)"},
        {R"(C:\data)", R"(C:\data)", R"(C:\data)"},
        {R"(\\other\share\x\a.iso)", R"(\\server\share)", R"(\\other\share\x\a.iso)"},
        // Letters outside ASCII are compared exactly here (the system's table is the Windows
        // side's): a miss writes the full name, which still names the file.
        {"C:\\\xC3\x84rger\\a.iso", "C:\\\xC3\xA4rger", "C:\\\xC3\x84rger\\a.iso"},
        {"C:\\\xC3\xA4rger\\a.iso", "C:\\\xC3\xA4rger", "a.iso"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameRelativeTo(c.name, c.folder), c.written) << c.name << " in " << c.folder;
}

TEST(ChecksumNames, AFolderComparisonMaySeeNamesOfOtherByteLengthsAsEqual) {
    // The system's table matches U+0250 (two bytes) with U+2C6F (three): the comparison is asked
    // about whole folder names, never about byte prefixes.
    const FolderNamesEqual tableLike = [](std::string_view a, std::string_view b) {
        const auto upper = [](std::string_view s) {
            return s == "\xC9\x90" ? std::string("\xE2\xB1\xAF") : std::string(s);
        };
        return upper(a) == upper(b);
    };
    EXPECT_EQ(NameRelativeTo("C:\\\xC9\x90\\f", "C:\\\xE2\xB1\xAF", tableLike), "f");
}

TEST(ChecksumNames, ListedNamesResolveToPlainFullNames) {
    const char* folder = R"(C:\sums)";
    const struct {
        const char* listed;
        const char* full;
    } cases[] = {
        {"a.iso", R"(C:\sums\a.iso)"},
        {"sub/a.iso", R"(C:\sums\sub\a.iso)"},
        {R"(sub\\a.iso)", R"(C:\sums\sub\a.iso)"},
        {R"(.\sub\.\a.iso)", R"(C:\sums\sub\a.iso)"},
        {R"(..\other\a.iso)", R"(C:\other\a.iso)"},
        {R"(..\..\..\..\Windows\win.ini)", R"(C:\Windows\win.ini)"},  // never above the drive
        {R"(D:\x\..\y\a.iso)", R"(D:\y\a.iso)"},
        {R"(d:/x/a.iso)", R"(d:\x\a.iso)"},
        {R"(\top\a.iso)", R"(C:\top\a.iso)"},  // rooted: the checksum file's drive
        {"/home/me/a.iso", R"(C:\home\me\a.iso)"},
        {R"(\\server\share\..\..\a.iso)", R"(\\server\share\a.iso)"},  // never above the share
        {R"(\\?\C:\x\a.iso)", R"(C:\x\a.iso)"},
        {R"(\\?\UNC\server\share\a.iso)", R"(\\server\share\a.iso)"},
        {R"(\\.\UNC\server\share\a.iso)", R"(\\server\share\a.iso)"},
        {R"(\??\UNC\server\share\a.iso)", R"(\\server\share\a.iso)"},
        {"a.iso.", R"(C:\sums\a.iso.)"},  // trailing dots and spaces are the name's own
        {"con", R"(C:\sums\con)"},
        {"...", R"(C:\sums\...)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveListedName(c.listed, folder).value_or("(none)"), c.full) << c.listed;

    EXPECT_EQ(ResolveListedName(R"(x\a.iso)", R"(\\server\share\sums)").value_or("(none)"),
              R"(\\server\share\sums\x\a.iso)");
    EXPECT_EQ(ResolveListedName(R"(\x\a.iso)", R"(\\server\share\sums)").value_or("(none)"),
              R"(\\server\share\x\a.iso)");
}

TEST(ChecksumNames, NamesNoChecksumFileCanMeanAreRefused) {
    for (const char* listed :
         {"", R"(C:a.iso)", R"(\\.\PhysicalDrive0)", R"(\\.\CON)", R"(\\?\GLOBALROOT\Device\x)",
          R"(\??\C:\a)", R"(\\server)", R"(\\server\)", R"(\\server\.\x)", R"(\\..\share\x)",
          R"(\\?\UNC)", "//./pipe/x", "a:b", R"(.\C:\x)", R"(\\?\C:\x\a:b)", R"(\\srv:1\share\x)",
          R"(\\srv\sh?re\x)", "a\x1F", "a>b"})
        EXPECT_FALSE(ResolveListedName(listed, R"(C:\sums)")) << listed;
}

TEST(ChecksumNames, ANameOnAnotherMachineIsToldInEverySpelling) {
    const char* local = R"(C:\sums\checksums.md5)";
    const char* onServer = R"(\\Server\share\checksums.md5)";
    const struct {
        const char* listed;
        const char* machine;  // "" for none
        bool fromLocal, fromServer;
    } cases[] = {
        {R"(\\server\share\x)", "server", true, false},
        {"//server/share/x", "server", true, false},
        {R"(\/server/share\x)", "server", true, false},
        {R"(\\?\UNC\server\share\x)", "server", true, false},
        {R"(//?/unc/server/share/x)", "server", true, false},
        {R"(\\.\UNC\server\share\x)", "server", true, false},
        {R"(\??\UNC\server\share\x)", "server", true, false},
        {R"(\\SERVER\other\x)", "SERVER", true, false},  // the same machine, another share
        {R"(\\evil\share\x)", "evil", true, true},
        {R"(\\server.example.com\share\x)", "server.example.com", true, true},
        // Local names, relative and absolute, reach no machine of their own.
        {"a.iso", "", false, false},
        {R"(sub\a.iso)", "", false, false},
        {R"(\top\a.iso)", "", false, false},
        {R"(D:\x\a.iso)", "", false, false},
        {R"(\\?\D:\x\a.iso)", "", false, false},
        {R"(\\.\PhysicalDrive0)", "", false, false},  // never opened anyway
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MachineOf(c.listed).value_or(""), c.machine) << c.listed;
        EXPECT_EQ(NamesAnotherMachine(c.listed, local), c.fromLocal) << c.listed;
        EXPECT_EQ(NamesAnotherMachine(c.listed, onServer), c.fromServer) << c.listed;
    }
    EXPECT_FALSE(NamesAnotherMachine(R"(\\server\share\x)", R"(\\?\UNC\server\s\sums.md5)"));
}
