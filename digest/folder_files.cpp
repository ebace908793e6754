#include "digest/folder_files.h"

#include <exception>

#include "files/folder_walk.h"

namespace {

TDigestOutcome OpenFailure(const EFileError& error) {
    TDigestOutcome failed;
    failed.kind = TDigestOutcome::TKind::OpenFailed;
    failed.error = std::make_exception_ptr(error);
    failed.message = error.Message();
    failed.systemCode = error.SystemCode();
    return failed;
}

}  // namespace

std::string LinkNotEnteredMessage(const std::string& name) {
    return name + ": " + std::string(kLinkNotEntered);
}

std::vector<TListedName> FilesToDigest(const TStrings& names, bool folderContents, bool goOn,
                                       TProgress& progress) {
    std::vector<TListedName> files;
    for (int i = 0; i < names.Count(); ++i) {
        if (!folderContents) {
            files.push_back({names[i], std::nullopt});
            continue;
        }
        std::optional<TDigestOutcome> failed;
        bool link = false;
        try {
            // A name that is no folder comes back as a file, to be opened as any other.
            std::vector<TWalkedObject> objects;
            WalkNamed(names[i], true, objects, progress);
            for (TWalkedObject& object : objects) {
                // A link inside a folder is passed over as the walk's rule says; a link named
                // itself would otherwise be silently nothing.
                if (object.kind == TObjectKind::Link && object.name == names[i]) {
                    failed = OpenFailure(EFileError(LinkNotEnteredMessage(names[i])));
                    link = true;
                } else if (object.kind == TObjectKind::File)
                    files.push_back({std::move(object.name), std::nullopt, false, object.size});
            }
        } catch (const EFolderListError& e) {
            failed = OpenFailure(e);
        }
        if (failed) {
            files.push_back({names[i], std::move(failed), link});
            if (!goOn)
                break;
        }
    }
    return files;
}
