#include "cmdline/digest_command.h"

#include "checksum/checksum_writer.h"
#include "cmdline/each_name.h"
#include "digest/file_digest_run.h"
#include "digest/folder_files.h"
#include "files/file_stream.h"
#include "files/open_existing.h"

namespace {

// For reading, letting others read and write it meanwhile: a script may digest a log that
// another program is writing. The window's drops keep their open with no sharing.
std::unique_ptr<TStream> OpenSharingReadAndWrite(const std::string& path) {
    return std::make_unique<TFileStream>(
        OpenExisting(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     FILE_FLAG_SEQUENTIAL_SCAN),
        path);
}

// Each folder among the names replaced by the files inside it, as a drop on the digest list
// with its folder contents walks it; a folder that cannot be walked is an error in its place.
std::vector<TNamedItem> WithFolderContents(const std::vector<TNamedItem>& named) {
    std::vector<TNamedItem> files;
    for (const TNamedItem& item : named) {
        if (!item.error.empty()) {
            files.push_back(item);
            continue;
        }
        // Walked by its exact path; each file named in the lines after the folder as typed.
        for (TListedName& file : FilesToDigest(TStringList{item.path}, true, true)) {
            if (file.failed) {
                files.push_back({{}, {}, file.failed->message});
                continue;
            }
            std::string shown = file.name.compare(0, item.path.size(), item.path) == 0
                                    ? item.name + file.name.substr(item.path.size())
                                    : file.name;
            files.push_back({std::move(shown), std::move(file.name), {}});
        }
    }
    return files;
}

}  // namespace

bool RunDigestCommand(const TCommand& command, TCommandOutput& output) {
    // The files are digested on the engine's workers, opened and read as a drop on the digest
    // list opens and reads them; every line still comes out in the order of the arguments, a
    // pattern that matched nothing in its place among them.
    std::vector<TNamedItem> named = ExpandNames(command.names, command.folderContents, output);
    if (command.folderContents)
        named = WithFolderContents(named);
    std::vector<TDigestItem> items;
    std::vector<std::size_t> place;  // of each item in named
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (named[i].error.empty()) {
            items.push_back({named[i].path, command.algorithm});
            place.push_back(i);
        }
    }
    bool allRead = true;
    std::size_t written = 0;  // named items done with
    const auto writeErrorsBefore = [&](std::size_t end) {
        for (; written < end; ++written) {
            ReportError(output, named[written].error);
            allRead = false;
        }
    };
    RunFileDigests(
        std::move(items), TDigestFailures::ReportEach, NoProgress(),
        [&](TDigestEvent& event) {
            if (event.kind != TDigestEvent::TKind::Finished)
                return;
            const std::size_t at = place[static_cast<std::size_t>(event.index)];
            writeErrorsBefore(at);
            const TDigestOutcome& outcome = event.outcome;
            const std::string& name = named[at].name;
            if (outcome.kind == TDigestOutcome::TKind::Digest) {
                const TChecksumEntry entry{name, command.algorithm, outcome.hex};
                output.Out(ChecksumLine(entry, name, LineFormOf(command.algorithm)));
            } else {
                ReportError(output, outcome.message);
                allRead = false;
            }
            written = at + 1;
        },
        OpenSharingReadAndWrite);
    writeErrorsBefore(named.size());
    return allRead;
}
