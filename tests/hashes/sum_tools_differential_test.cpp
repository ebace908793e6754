// The program's SHA-1, SHA-256 and SHA-512 against the sha1sum, sha256sum and sha512sum commands
// over files of random lengths, with each transform the processor runs. Natively only: the
// Windows build has no sum tools to ask.
#include <gtest/gtest.h>

#include <random>

#include "hashes/digests.h"
#include "hashes/sha1/sha1_transform.h"
#include "hashes/sha2/sha256_transform.h"
#include "hashes/sha2/sha512_transform.h"
#include "tests/hashes/buffered_memory_streams.h"

#ifndef _WIN32
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// A tool counts as present when running it with --version exits with status 0; its output is
// discarded.
bool Have(const std::string& tool) {
    return std::system((tool + " --version >/dev/null 2>&1").c_str()) == 0;
}

// The tool's digest of each file, by name.
std::map<std::string, std::string> SumsOf(const std::string& tool, std::size_t hexLength,
                                          const std::vector<std::string>& files) {
    // --binary makes each line read "hex *name", which the parse below expects; "--" keeps a name
    // starting with a dash from being taken as an option; each name is single-quoted for the
    // shell.
    std::string command = tool + " --binary --";
    for (const std::string& file : files)
        command += " '" + file + "'";
    std::map<std::string, std::string> digests;
    // popen runs the command through the shell; if it cannot start, the map comes back empty and
    // the caller's size check fails.
    FILE* const output = popen(command.c_str(), "r");
    if (!output)
        return digests;
    char line[4096];
    // For sha1sum, hexLength is 40: a line is 40 digits, a space, an asterisk and the path, so the
    // key is everything from index 42 on and the value is the first 40 characters.
    while (fgets(line, sizeof line, output)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        // "hex *name"
        if (text.size() > hexLength + 2 && text.compare(hexLength, 2, " *") == 0)
            digests[text.substr(hexLength + 2)] = text.substr(0, hexLength);
    }
    // The tool's exit status is not read; a file it could not digest shows up as a missing map
    // entry.
    pclose(output);
    return digests;
}

}  // namespace

// A transform of the algorithm: its name and how to force it (false where it cannot run here).
struct TTransformToForce {
    const char* name;
    // Returns what the matching Use...Transform call returns; false makes the test skip that
    // transform with a message.
    bool (*force)();
};

TEST(SumTools, AgreeOverRandomLengthsWithEveryTransform) {
    const struct {
        const char* tool;
        TDigestAlgorithm algorithm;
        std::vector<TTransformToForce> transforms;
        // Puts back the transform chosen for this processor once every forced one has been tried,
        // so later tests see the usual choice.
        void (*restore)();
    } tools[] = {
        {"sha1sum",
         TDigestAlgorithm::Sha1,
         {{"portable", [] { return UseSha1Transform(TSha1Transform::Portable); }},
          {"shani", [] { return UseSha1Transform(TSha1Transform::ShaNi); }}},
         [] { UseSha1Transform(ChosenSha1Transform()); }},
        {"sha256sum",
         TDigestAlgorithm::Sha256,
         {{"portable", [] { return UseSha256Transform(TSha256Transform::Portable); }},
          {"shani", [] { return UseSha256Transform(TSha256Transform::ShaNi); }}},
         [] { UseSha256Transform(ChosenSha256Transform()); }},
        {"sha512sum",
         TDigestAlgorithm::Sha512,
         {{"portable", [] { return UseSha512Transform(TSha512Transform::Portable); }},
          {"avx2", [] { return UseSha512Transform(TSha512Transform::Avx2); }},
          {"sse2", [] { return UseSha512Transform(TSha512Transform::Sse2); }},
          {"avx", [] { return UseSha512Transform(TSha512Transform::Avx); }}},
         [] { UseSha512Transform(ChosenSha512Transform()); }},
    };

    // mkdtemp rewrites the six X characters in place and creates the folder, so the array must be
    // writable; a nullptr means no folder was made.
    char folderTemplate[] = "/tmp/varrow-sums.XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::filesystem::path folder(folderTemplate);
    std::mt19937 random(256);
    std::vector<std::string> files, contents;
    for (int i = 0; i < 60; ++i) {
        // Most lengths short, where the padding's cases are; some across several buffers.
        const std::size_t n = i % 4 == 0 ? random() % (3 << 20) : random() % 2000;
        // Every fourth file (i = 0, 4, 8, ...) draws a length up to 3 MiB, and the rest stay under
        // 2000 bytes; one seeded generator draws both lengths and bytes, so the files repeat from
        // run to run.
        contents.push_back(RandomBytes(n, random));
        files.push_back((folder / ("f" + std::to_string(i))).string());
        // The temporary ofstream closes at the end of the statement, so each file is complete
        // before any tool reads it.
        std::ofstream(files.back(), std::ios::binary) << contents.back();
    }

    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        if (!Have(t.tool)) {
            std::cout << "[  SKIPPED ] no " << t.tool << " on this system to compare with\n";
            continue;
        }
        // Each tool runs once over all 60 files; its digests then serve every transform of that
        // algorithm.
        const std::map<std::string, std::string> expected =
            SumsOf(t.tool, HexLength(t.algorithm), files);
        // If the tool missed any file, the test stops here rather than comparing against a partial
        // map.
        ASSERT_EQ(expected.size(), files.size()) << t.tool << " did not digest every file";
        for (const TTransformToForce& transform : t.transforms) {
            if (!transform.force()) {
                std::cout << "[  SKIPPED ] " << t.tool << " " << transform.name
                          << ": this processor cannot run it\n";
                continue;
            }
            for (std::size_t i = 0; i < files.size(); ++i) {
                // The digest reads the contents from memory in whole-buffer pieces, not from the
                // files, so only the hashing is compared with the tool.
                PiecewiseStream stream(contents[i], TBufferedReadStream::kBufferSize);
                EXPECT_EQ(HexDigestOfStream(stream, t.algorithm), expected.at(files[i]))
                    << contents[i].size() << " bytes, " << transform.name;
            }
        }
        t.restore();
    }
    // Removes the generated files and the folder itself.
    std::filesystem::remove_all(folder);
}

#else

TEST(SumTools, AgreeOverRandomLengthsWithEveryTransform) {
    // Keeps the test's name in the Windows build's list, reported as skipped.
    GTEST_SKIP() << "natively only: there are no sum tools in the Windows build's world";
}

#endif
