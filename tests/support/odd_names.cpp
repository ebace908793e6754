/*
 * Fills a test folder with names that Windows treats specially and records, for each name a test
 * opens, the real file it must reach. Every file's content comes from ContentOf, so a read shows
 * which file a name reached. A missing hard link fails the test, missing symbolic links are only
 * left out, and the destructor removes the folder link alone.
 */
#include "tests/support/odd_names.h"

#include <gtest/gtest.h>

#include "tests/support/links.h"

namespace {

// A few MiB, so that a worker still reads it while another opens its other names.
std::string BigContent() {
    // 3 MiB; byte 1 is 131.
    std::string bytes(3 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
    return bytes;
}

}  // namespace

OddNames::OddNames(const TempDir& dir, const std::string& folderName)
    : folder(dir.Folder(folderName)) {
    for (const char* real : {"x.", "x", "y ", "y", "nul.txt", "con.txt", "big.bin"})
        dir.File(folderName + "\\" + real, ContentOf(real));
    dir.Folder(folderName + "\\outside");
    dir.File(folderName + "\\outside\\secret.txt", ContentOf("outside\\secret.txt"));
    reals = {
        "x.", "x", "y ", "y", "nul.txt", "con.txt", "big.bin", "outside", "outside\\secret.txt"};
    namesakes = {"x", "y"};
    // Description, name opened, real file; BIG.BIN reaches big.bin because names are matched
    // without case.
    files = {
        {"a trailing dot", "x.", "x."},
        {"a trailing blank", "y ", "y "},
        {"the NUL device's name with an extension", "nul.txt", "nul.txt"},
        {"the CON device's name with an extension", "con.txt", "con.txt"},
        {"the file itself", "big.bin", "big.bin"},
        {"the same file in another case", "BIG.BIN", "big.bin"},
    };
    if (MakeHardLink(Path("hard.bin"), Path("big.bin")))
        files.push_back({"a hard link", "hard.bin", "big.bin"});
    else
        ADD_FAILURE() << "no hard link could be made";
    fileLinkKind = MakeFileLink(Path("sym.bin"), Path("big.bin"));
    if (fileLinkKind != nullptr) {
        fileLink = "sym.bin";
        files.push_back({"a symbolic link to a file", fileLink, "big.bin"});
    }
    folderLinkKind = MakeFolderLink(Path("toplink"), Path("outside"));
    if (folderLinkKind != nullptr)
        folderLink = "toplink";
}

OddNames::~OddNames() {
    if (!folderLink.empty())
        RemoveFolderLink(Path(folderLink));
}

std::string OddNames::ContentOf(const std::string& real) const {
    if (real == "big.bin")
        return BigContent();
    // Contents differ by name, so a read of x. that reached x is told apart.
    return "content of " + real + "|";
}
