/*
 * Probes once per process whether a creation time set on a file reads back unchanged.
 */
#include "tests/support/stamp_test.h"

#include <iostream>

bool StampTest::CreationTimeKept() {
    // The static lambda runs on the first call only, so the probe folder is made once and the note
    // is printed once.
    static const bool kept = [] {
        TempDir probe;
        const std::string file = probe.File("probe.txt");
        SetTimesOf(file, kOld);
        const bool result = TimesOf(file) == kOld;
        if (!result)
            std::cout << "note: this file system keeps no creation time of its own; the tests "
                         "compare the last-access and last-write times only\n";
        return result;
    }();
    return kept;
}
