// Checksum files between Varrow and the sum tools: what the writer saves, md5sum -c, sha1sum -c,
// sha256sum -c and sha512sum -c verify, and what the tools write, the reader reads as the same
// digests. Natively only: the Windows build has no sum tools to ask.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "checksum/checksum_reader.h"
#include "checksum/checksum_writer.h"
#include "hashes/digests.h"
#include "tests/support/hostile_names.h"

namespace {

struct TFile {
    std::string name;  // UTF-8
    std::string content;
};

std::string DigestOf(const std::string& content, TDigestAlgorithm algorithm) {
    const std::unique_ptr<TIncrementalDigest> digest = NewIncrementalDigest(algorithm);
    digest->Update(content.data(), content.size());
    return digest->FinalHex();
}

std::string ToolOf(TDigestAlgorithm algorithm) {
    std::string tool(AlgorithmTag(algorithm));
    for (char& c : tool)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return tool + "sum";
}

// The command's standard output, and whether it exited with 0.
bool RunShell(const std::string& command, std::string& output) {
    FILE* const pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    return pclose(pipe) == 0;
}

}  // namespace

TEST(ChecksumFilesWithSumTools, SavedFilesVerifyWithTheToolsAndTheToolsFilesReadBack) {
    char pattern[] = "/tmp/varrow-sums-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir(pattern);
    std::string every256;
    for (int i = 0; i < 256; ++i)
        every256 += static_cast<char>(i);
    const std::vector<TFile> files = {
        {"a.txt", "alpha\n"},
        {"b c.bin", every256},
        {"\xE8\xA1\xA8 (1).txt", std::string(100000, 'x')},
        {"empty", ""},
    };
    std::string names;
    for (const TFile& file : files) {
        std::ofstream(dir / file.name, std::ios::binary) << file.content;
        names += " '" + file.name + "'";
    }
    const std::string inDir = "cd '" + dir.string() + "' && ";

    for (TDigestAlgorithm algorithm : {TDigestAlgorithm::Md5, TDigestAlgorithm::Sha1,
                                       TDigestAlgorithm::Sha256, TDigestAlgorithm::Sha512}) {
        const std::string tool = ToolOf(algorithm);
        const std::string saved = "checksums." + std::string(Facts(algorithm).extension);
        std::vector<TChecksumEntry> entries;
        for (const TFile& file : files)
            entries.push_back(
                {"C:\\data\\" + file.name, algorithm, DigestOf(file.content, algorithm)});
        std::ofstream(dir / saved, std::ios::binary)
            << ChecksumFileText(entries, "C:\\data\\" + saved);
        std::string verified;
        EXPECT_TRUE(RunShell(inDir + tool + " -c --strict " + saved + " 2>&1", verified))
            << tool << ": " << verified;

        // The tool's own file, text and binary mode, under the name projects give it.
        for (const char* mode : {" -b", " -t", " --tag"}) {
            std::string theirs;
            ASSERT_TRUE(RunShell(inDir + tool + mode + " --" + names, theirs)) << tool;
            const std::string sumsName =
                "C:\\data\\" + std::string(AlgorithmTag(algorithm)) + "SUMS";
            const TChecklist checklist =
                ReadChecklist(theirs, sumsName, [](std::string_view) { return std::string(); });
            ASSERT_EQ(checklist.items.size(), files.size()) << tool << mode;
            for (std::size_t i = 0; i < files.size(); ++i) {
                EXPECT_EQ(checklist.items[i].fullName, entries[i].name) << tool << mode;
                EXPECT_EQ(checklist.items[i].algorithm, algorithm) << tool << mode;
                EXPECT_EQ(checklist.items[i].expectedHex, entries[i].hex) << tool << mode;
            }
        }
    }
    std::filesystem::remove_all(dir);
}

// The command line's lines, each written on its own for a name as typed in the folder, for
// names whose usual line would read as a comment, another name or another form: md5sum -c and
// the sha*sum -c tools verify every one, and the reader reads them back as the same files.
TEST(ChecksumFilesWithSumTools, StandaloneLinesOfHostileNamesVerifyWithTheTools) {
    char pattern[] = "/tmp/varrow-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir(pattern);
    const std::vector<std::string>& names = kHostileNames;
    for (const std::string& name : names)
        std::ofstream(dir / name, std::ios::binary) << "content of " << name;
    const std::string inDir = "cd '" + dir.string() + "' && ";
    const std::string folder = R"(C:\data)";
    for (TDigestAlgorithm algorithm : {TDigestAlgorithm::Md5, TDigestAlgorithm::Sha1,
                                       TDigestAlgorithm::Sha256, TDigestAlgorithm::Sha512}) {
        const std::string tool = ToolOf(algorithm);
        std::string sums;
        for (const std::string& name : names) {
            const TChecksumEntry entry{folder + "\\" + name, algorithm,
                                       DigestOf("content of " + name, algorithm)};
            sums += StandaloneChecksumLine(entry, name, folder) + "\r\n";
        }
        // What a script's redirection makes of the lines, under a name of its choosing.
        std::ofstream(dir / "sums", std::ios::binary) << sums;
        std::string verified;
        EXPECT_TRUE(RunShell(inDir + tool + " -c --strict sums 2>&1", verified))
            << tool << ": " << verified;
        const TChecklist read = ReadChecklist(
            sums, "C:\\elsewhere\\sums", [](std::string_view) { return std::string(); }, folder);
        ASSERT_EQ(read.items.size(), names.size()) << tool;
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(read.items[i].fullName, folder + "\\" + names[i]) << tool;
    }
    std::filesystem::remove_all(dir);
}
#endif
