#include "digest/folder_files.h"

#include "files/folder_walk.h"

std::vector<TListedName> FilesToDigest(const TStrings& names, bool folderContents, bool goOn,
                                       TProgress& progress) {
    std::vector<TListedName> files;
    for (int i = 0; i < names.Count(); ++i) {
        if (!folderContents) {
            files.push_back({names[i], std::nullopt});
            continue;
        }
        try {
            // A name that is no folder comes back as a file, to be opened as any other.
            std::vector<TWalkedObject> objects;
            WalkNamed(names[i], true, objects, progress);
            for (TWalkedObject& object : objects) {
                if (object.kind == TObjectKind::File)
                    files.push_back({std::move(object.name), std::nullopt});
            }
        } catch (const EFolderListError& e) {
            TDigestOutcome failed;
            failed.kind = TDigestOutcome::TKind::OpenFailed;
            failed.error = std::current_exception();
            failed.message = e.Message();
            failed.systemCode = e.SystemCode();
            files.push_back({names[i], std::move(failed)});
            if (!goOn)
                break;
        }
    }
    return files;
}
