// The program's SHA-256 against the sha256sum command over files of random lengths, with each
// transform the processor runs. Natively only: the Windows build has no sha256sum to ask.
#include <gtest/gtest.h>

#include <random>

#include "digest/digests.h"
#include "digest/sha256_transform.h"
#include "tests/digest/buffered_memory_streams.h"

#ifndef _WIN32
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// std::system returns 0 only when the shell ran the command and it exited with 0. Its output is
// discarded.
bool HaveSha256sum() {
    return std::system("sha256sum --version >/dev/null 2>&1") == 0;
}

// sha256sum's digest of each file, by name.
std::map<std::string, std::string> Sha256sumOf(const std::vector<std::string>& files) {
    // With --binary, sha256sum marks each name with " *", which the parser below expects. Each
    // file name is wrapped in single quotes for the shell.
    std::string command = "sha256sum --binary --";
    for (const std::string& file : files)
        command += " '" + file + "'";
    std::map<std::string, std::string> digests;
    FILE* const output = popen(command.c_str(), "r");
    // If popen fails, the map comes back empty, and the caller's size check reports it.
    if (!output)
        return digests;
    char line[4096];
    while (fgets(line, sizeof line, output)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        // "hex *name"
        if (text.size() > 66 && text.compare(64, 2, " *") == 0)
            digests[text.substr(66)] = text.substr(0, 64);
    }
    pclose(output);
    return digests;
}

}  // namespace

// Random files are hashed once by sha256sum. Their in-memory contents are then hashed by the
// program under each SHA-256 transform the processor can run, and the results are compared.
TEST(Sha256sum, AgreesOverRandomLengthsWithEveryTransform) {
    if (!HaveSha256sum())
        GTEST_SKIP() << "no sha256sum on this system to compare with";
    // mkdtemp replaces the XXXXXX in place, so folderTemplate then names the new folder.
    char folderTemplate[] = "/tmp/varrow-sha256sum.XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::filesystem::path folder(folderTemplate);

    std::mt19937 random(256);
    std::vector<std::string> files, contents;
    for (int i = 0; i < 60; ++i) {
        // Most lengths short, where the padding's cases are; some across several buffers.
        const std::size_t n = i % 4 == 0 ? random() % (3 << 20) : random() % 2000;
        contents.push_back(RandomBytes(n, random));
        files.push_back((folder / ("f" + std::to_string(i))).string());
        // The temporary stream closes at the end of the statement, so each file is complete before
        // sha256sum reads it.
        std::ofstream(files.back(), std::ios::binary) << contents.back();
    }
    const std::map<std::string, std::string> expected = Sha256sumOf(files);
    // The files are needed only by sha256sum. The program hashes the copies kept in contents.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(expected.size(), files.size()) << "sha256sum did not digest every file";

    // The active transform is saved so that later tests run under the transform they had before.
    const TSha256Transform before = ActiveSha256Transform();
    for (const TSha256Transform transform : {TSha256Transform::Portable, TSha256Transform::ShaNi}) {
        // UseSha256Transform returns false for a transform this processor cannot run, and that
        // transform is skipped.
        if (!UseSha256Transform(transform)) {
            std::cout << "[  SKIPPED ] " << Sha256TransformName(transform)
                      << ": this processor cannot run it\n";
            continue;
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            PiecewiseStream stream(contents[i], TBufferedReadStream::kBufferSize);
            EXPECT_EQ(HexDigestOfStream(stream, TDigestAlgorithm::Sha256), expected.at(files[i]))
                << contents[i].size() << " bytes, " << Sha256TransformName(transform);
        }
    }
    // Restores the transform saved before the loop.
    UseSha256Transform(before);
}

#else

// The same test name exists on Windows, so that the test reports as skipped rather than being
// absent.
TEST(Sha256sum, AgreesOverRandomLengthsWithEveryTransform) {
    GTEST_SKIP() << "natively only: there is no sha256sum in the Windows build's world";
}

#endif
