#include "cmdline/digest_command.h"

#include "checksum/checksum_file.h"
#include "checksum/checksum_writer.h"
#include "checksum/verification.h"
#include "cmdline/each_name.h"
#include "digest/file_digest_run.h"
#include "digest/folder_files.h"
#include "files/file_names.h"

namespace {

// Each folder among the names replaced by the files inside it, as a drop on the digest list
// with its folder contents walks it; a folder that cannot be walked, and a named link, is an
// error in its place. The command's own output files found inside are passed over, as among
// the names.
std::vector<TNamedItem> WithFolderContents(const std::vector<TNamedItem>& named,
                                           const TOwnOutputFiles& ownOutput) {
    std::vector<TNamedItem> files;
    for (const TNamedItem& item : named) {
        if (!item.error.empty()) {
            files.push_back(item);
            continue;
        }
        // Walked by its exact path; each file named in the lines after the folder as typed.
        const auto shown = [&item](const std::string& path) {
            return path.compare(0, item.path.size(), item.path) == 0
                       ? item.name + path.substr(item.path.size())
                       : path;
        };
        for (TListedName& file : FilesToDigest(TStringList{item.path}, true, true)) {
            if (file.failed) {
                files.push_back({{},
                                 {},
                                 file.linkNotEntered ? LinkNotEnteredMessage(shown(file.name))
                                                     : file.failed->message,
                                 file.linkNotEntered});
            } else if (!ownOutput.Reaches(file.name)) {
                files.push_back({shown(file.name), std::move(file.name), {}});
            }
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
        named = WithFolderContents(named, TOwnOutputFiles(output));
    std::vector<TDigestItem> items;
    std::vector<std::size_t> place;  // of each item in named
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (named[i].error.empty()) {
            items.push_back({named[i].path, command.algorithm});
            place.push_back(i);
        }
    }
    // Relative names as /check and md5sum -c look them up: from the current folder.
    const std::string currentFolder = CurrentFolder();
    bool allGood = true;
    std::size_t written = 0;  // named items done with
    const auto writeErrorsBefore = [&](std::size_t end) {
        for (; written < end; ++written) {
            ReportItemError(output, named[written]);
            allGood = false;
        }
    };
    RunFileDigests(
        std::move(items), TDigestFailures::ReportEach, NoProgress(),
        [&](TDigestEvent& event) {
            if (event.kind != TDigestEvent::TKind::Finished)
                return;
            const std::size_t at = place[static_cast<std::size_t>(event.index)];
            writeErrorsBefore(at);
            written = at + 1;
            const TDigestOutcome& outcome = event.outcome;
            if (outcome.kind != TDigestOutcome::TKind::Digest) {
                ReportError(output, outcome.message);
                allGood = false;
                return;
            }
            // The line the window's Save would write: one that reads back as this file.
            const TChecksumEntry entry{named[at].path, command.algorithm, outcome.hex};
            try {
                output.Out(StandaloneChecksumLine(entry, named[at].name, currentFolder,
                                                  SystemFolderNamesEqual));
            } catch (const EUnwritableChecksumName& e) {
                ReportError(output, e.Message());
                allGood = false;
            }
            if (command.expected) {
                // Said as /check says it of a checksum file's line, the name as typed.
                const TChecklistItem item{named[at].path, command.algorithm,
                                          command.expected->hex, 0, named[at].name};
                TFileDigest digest;
                digest.read = true;
                digest.hex = outcome.hex;
                const TCheckResult result = CheckOf(item, digest);
                output.Out(ScriptCheckLine(item, result));
                if (result.outcome != TCheckOutcome::Match)
                    allGood = false;
            }
        },
        SequentialFileOpenerBesideWriters());
    writeErrorsBefore(named.size());
    return allGood;
}
