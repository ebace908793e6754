#include "stamp/stamp_record.h"

#include <string>

#include "files/system_error.h"

namespace {

enum class UndoOutcome {
    Restored,
    Edited,    // a creation or write time the drop set is no longer what it left: edited since
    Replaced,  // the name now reaches another file: changed since
    Failed,    // could not be opened, read or set
};

bool SameTime(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Whether no edit came since the drop: each creation or last-write time the drop set is still
// what it left. A moved last-access time is no edit: anything that reads the file moves it (a
// viewer, an indexer, a backup, this program's own digest), and tools that look for changes
// never compare it.
bool AsTheDropLeftThem(const StampedTimes& now, const StampedObject& object) {
    const StampTimes& set = object.set;
    const StampedTimes& after = object.after;
    return (!set.creation || SameTime(now.creation, after.creation)) &&
           (!set.lastWrite || SameTime(now.lastWrite, after.lastWrite));
}

// code receives the system's error code of a failure.
UndoOutcome RestoreTimes(const StampedObject& object, DWORD& code) {
    // A file is opened with no sharing, so nothing can change it between the look and the set.
    const UniqueFileHandle file = TryOpenForStamping(object.item, code);
    if (!file) {
        if (code == 0)
            code = ERROR_CANT_ACCESS_FILE;
        return UndoOutcome::Failed;
    }
    if (object.fileIndex && FileIndexOfHandle(file.Get()) != object.fileIndex)
        return UndoOutcome::Replaced;
    StampedTimes now;
    if (!ReadStampedTimes(file.Get(), now)) {
        code = ::GetLastError();
        return UndoOutcome::Failed;
    }
    if (!AsTheDropLeftThem(now, object))
        return UndoOutcome::Edited;
    const StampTimes& set = object.set;
    const StampedTimes& before = object.before;
    // A time given as null is left exactly as it is.
    if (!::SetFileTime(file.Get(), set.creation ? &before.creation : nullptr,
                       set.lastAccess ? &before.lastAccess : nullptr,
                       set.lastWrite ? &before.lastWrite : nullptr)) {
        code = ::GetLastError();
        return UndoOutcome::Failed;
    }
    return UndoOutcome::Restored;
}

// What an undo did not do, for its one message: the first object of each kind by name, and how
// many of each.
class UndoShortfall {
  public:
    void Note(const StampedObject& object, UndoOutcome outcome, DWORD code) {
        const std::string& name = object.item.name;
        switch (outcome) {
            case UndoOutcome::Restored:
                return;
            case UndoOutcome::Edited:
            case UndoOutcome::Replaced:
                if (changed_++ == 0) {
                    firstChanged_ =
                        "ファイル \"" + FullPathName(name) + "\" は日時の変更の後に" +
                        (outcome == UndoOutcome::Replaced ? "別のファイルに置き換えられているため"
                                                          : "更新されているため") +
                        "、元に戻しませんでした";
                }
                return;
            case UndoOutcome::Failed:
                if (failed_++ == 0)
                    firstFailure_ = FileErrorMessage(name, code, "の日時を元に戻せません");
                return;
        }
    }
    bool Any() const { return changed_ > 0 || failed_ > 0; }
    [[noreturn]] void Raise(std::size_t total, const char* ending) const {
        std::string message;
        for (const std::string* line : {&firstChanged_, &firstFailure_}) {
            if (!line->empty())
                message += *line + "\n";
        }
        message += "全 " + std::to_string(total) + " 個のうち ";
        if (changed_ > 0) {
            message += std::to_string(changed_) + " 個は変更されていたため元に戻" +
                       (failed_ > 0 ? "さず、" : "しませんでした");
        }
        if (failed_ > 0)
            message += std::to_string(failed_) + " 個の日時を元に戻せませんでした";
        throw EUndoError(message + ending);
    }

  private:
    std::size_t changed_ = 0, failed_ = 0;
    std::string firstChanged_, firstFailure_;
};

}  // namespace

bool ReadStampedTimes(HANDLE file, StampedTimes& times) {
    return ::GetFileTime(file, &times.creation, &times.lastAccess, &times.lastWrite) != FALSE;
}

void TStampRecord::Restore(TProgress& progress) {
    const std::size_t total = objects_.size();
    progress.SetTotal(static_cast<std::int64_t>(total));
    UndoShortfall shortfall;
    while (!objects_.empty()) {
        const StampedObject object = std::move(objects_.back());
        objects_.pop_back();
        DWORD code = 0;
        const UndoOutcome outcome = RestoreTimes(object, code);
        shortfall.Note(object, outcome, code);
        try {
            progress.Advance(1);
        } catch (const EAbort&) {
            // What was left out so far is told also when the user stops the undo half way.
            if (shortfall.Any())
                shortfall.Raise(total, " (残りは中止しました)");
            throw;
        }
    }
    if (shortfall.Any())
        shortfall.Raise(total, "");
}
