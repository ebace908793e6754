#include "stamp/stamp_record.h"

#include <string>

#include "framework/system_error.h"

namespace {

// 0, or the system's error code of the step that failed.
DWORD RestoreTimes(const StampedObject& object) {
    DWORD code = 0;
    const UniqueFileHandle file = TryOpenForStamping(object.item, code);
    if (!file)
        return code != 0 ? code : ERROR_CANT_ACCESS_FILE;
    if (!::SetFileTime(file.Get(), &object.creation, &object.lastAccess, &object.lastWrite))
        return ::GetLastError();
    return 0;
}

}  // namespace

void TStampRecord::Restore(TProgress& progress) {
    const std::size_t total = objects_.size();
    progress.SetTotal(static_cast<std::int64_t>(total));
    std::size_t failed = 0;
    std::string firstFailure;
    // The failures so far are told also when the user stops the undo half way.
    const auto raiseFailures = [&](const char* ending) {
        throw EUndoError(firstFailure + "\n全 " + std::to_string(total) + " 個のうち " +
                         std::to_string(failed) + " 個の日時を元に戻せませんでした" + ending);
    };
    while (!objects_.empty()) {
        const StampedObject object = std::move(objects_.back());
        objects_.pop_back();
        if (const DWORD code = RestoreTimes(object); code != 0 && failed++ == 0)
            firstFailure = FileErrorMessage(object.item.name, code, "の日時を元に戻せません");
        try {
            progress.Advance(1);
        } catch (const EAbort&) {
            if (failed > 0)
                raiseFailures(" (残りは中止しました)");
            throw;
        }
    }
    if (failed > 0)
        raiseFailures("");
}
