#pragma once
// One table of names that are hard to open exactly, made in a folder of a test's own: names
// that Win32's plain-path rules would read as another file or as a device, and names that reach
// a file another name reaches too (a hard link, another case, a symbolic link), beside a link
// to a folder outside. Every way into the program is tested against the same table.
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

struct OddName {
    const char* what;
    std::string name;     // inside the folder, as dropped or typed
    std::string reaches;  // the real file it opens, inside the folder
};

class OddNames {
  public:
    // Makes the files and links in dir's subfolder folderName.
    OddNames(const TempDir& dir, const std::string& folderName);
    // Removes the folder link, which not every system removes with the folder.
    ~OddNames();
    OddNames(const OddNames&) = delete;
    OddNames& operator=(const OddNames&) = delete;

    // The full path of a name inside the folder.
    std::string Path(const std::string& name) const { return folder + "\\" + name; }
    // What a real file holds.
    std::string ContentOf(const std::string& real) const;

    std::string folder;          // its full path
    std::vector<OddName> files;  // names that reach a file
    // Plain files that share a name with an odd one once Win32 has read it (x for "x.", y for
    // "y "): never to be touched through the odd ones.
    std::vector<std::string> namesakes;
    // The real files and folders, each once.
    std::vector<std::string> reals;
    // A symbolic link to big.bin, and a link to the folder "outside" (with "secret.txt" in
    // it); empty where the system makes no such link.
    std::string fileLink, folderLink;
    const char* fileLinkKind = nullptr;
    const char* folderLinkKind = nullptr;
};
