#pragma once
// File names that a checksum line in its usual form would carry back as something else: a
// comment (";", "#"), another name (blanks at either end, a byte-order mark that opens a file),
// or another form (an .sfv digest at the end, hex and one blank at the start, a tagged line).
// Every writer of checksum lines is tested against the same table, UTF-8.
#include <string>
#include <vector>

inline const std::vector<std::string> kHostileNames = {
    ";semi.bin",
    "#hash.bin",
    " lead.bin",
    "trail ",
    "plain.bin",
    "x 0123ABCD",
    "0123abcd x.bin",
    "\xEF\xBB\xBF"
    "bom.bin",
    "a  b.bin",
    "MD5 (x) = 1.bin",
    "\xE5\x90\x8D\xE5\x89\x8D (1).bin",  // 名前
};
