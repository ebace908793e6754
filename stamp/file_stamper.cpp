#include "stamp/file_stamper.h"

#include <utility>

#include "framework/failure_tally.h"
#include "files/system_error.h"
#include "stamp/stamp_plan.h"

DWORD WriteFileTimes(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                     const FILETIME* lastWrite) {
    return ::SetFileTime(file, creation, lastAccess, lastWrite) ? 0 : ::GetLastError();
}

namespace {

EFileTimeError TimesUnreadable(const StampItem& item, DWORD code = ::GetLastError()) {
    return EFileTimeError(FileErrorMessage(item.name, code, "の日付を読み込めません"));
}

}  // namespace

namespace {

// Stamps one object of the plan, or raises why it could not be stamped.
class TObjectStamper {
  public:
    TObjectStamper(TObjectTimes& given, StampTimes times, TStampRecord* record,
                   FileTimeWriter writeTimes)
        : given_(given), times_(times), record_(record), writeTimes_(writeTimes) {}

    void Stamp(const StampItem& item) {
        const UniqueFileHandle file = OpenForStamping(item);
        if (!file)
            return;
        StampedObject stamped{item, times_, {}, {}, {}};
        // Once, before the source reads the file, so that undo gives back the times it had.
        if (record_ != nullptr || given_.UsesPresentTimes()) {
            if (!ReadStampedTimes(file.Get(), stamped.before))
                throw TimesUnreadable(item);
        }
        if (record_ != nullptr)
            stamped.fileIndex = FileIndexOfHandle(file.Get());
        const TNewTimes newTimes = given_.TimesFor(item, file.Get(), stamped.before);
        if (record_ != nullptr && !std::exchange(recordStarted_, true))
            record_->Clear();
        const FILETIME creation = FileTimeOf(newTimes.creation),
                       lastAccess = FileTimeOf(newTimes.lastAccess),
                       lastWrite = FileTimeOf(newTimes.lastWrite);
        const DWORD code = writeTimes_(file.Get(), times_.creation ? &creation : nullptr,
                                       times_.lastAccess ? &lastAccess : nullptr,
                                       times_.lastWrite ? &lastWrite : nullptr);
        if (record_ != nullptr) {
            // As the file system keeps them (a FAT volume rounds), so that undo can tell whether
            // anything changed them since. Unread, they stay the times before, and undo leaves
            // the object alone.
            const bool readBack = ReadStampedTimes(file.Get(), stamped.after);
            const DWORD readError = ::GetLastError();
            if (!readBack)
                stamped.after = stamped.before;
            record_->Add(std::move(stamped));
            if (!readBack)
                throw TimesUnreadable(item, readError);
        }
        if (code != 0)
            throw EFileTimeError(FileErrorMessage(item.name, code, "の日付を設定できません"));
        given_.Given(item, newTimes);
    }

  private:
    TObjectTimes& given_;
    StampTimes times_;
    TStampRecord* record_;
    FileTimeWriter writeTimes_;
    bool recordStarted_ = false;
};

// Every object is tried: a folder that cannot be listed, an object that cannot be stamped,
// counts as one failure and the rest go on, the rest of that folder's tree and the folder
// itself included. At the end, or when the user stops the drop, one error names the first
// failure and counts them all.
void StampGoingOn(const TStrings& names, const StampOptions& options, TObjectStamper& stamper,
                  TProgress& progress, const StampFailureListener& onEachFailure) {
    struct Planned {
        std::vector<StampItem> items;
        std::vector<std::string> walkFailures;
    };
    std::vector<Planned> planned;
    std::int64_t total = 0;
    for (int i = 0; i < names.Count(); ++i) {
        Planned name;
        name.items = PlanStamp(
            TStringList{names[i]}, options.folderContents, progress,
            [&name](const EFolderListError& e) { name.walkFailures.push_back(e.Message()); });
        total += static_cast<std::int64_t>(name.items.size());
        planned.push_back(std::move(name));
    }
    progress.SetTotal(total);
    TFailureTally tally;
    const auto fail = [&](const std::string& message) {
        tally.Add(message);
        if (onEachFailure)
            onEachFailure(message);
    };
    std::size_t tried = 0;
    const char* const what = "の日付を設定できませんでした";
    try {
        for (const Planned& name : planned) {
            for (const StampItem& item : name.items) {
                ++tried;
                try {
                    stamper.Stamp(item);
                } catch (const EAbort&) {
                    throw;
                } catch (const Exception& e) {
                    fail(e.Message());
                }
                progress.Advance(1);
            }
            for (const std::string& walkFailure : name.walkFailures) {
                ++tried;
                fail(walkFailure);
            }
        }
    } catch (const EAbort&) {
        tally.RaiseIfAny(tried, what, " (残りは中止しました)");
        throw;
    }
    tally.RaiseIfAny(tried, what);
}

}  // namespace

void StampObjects(const TStrings& names, TObjectTimes& times, const StampOptions& options,
                  TStampRecord* record, TProgress& progress, FileTimeWriter writeTimes,
                  const StampFailureListener& onEachFailure) {
    TObjectStamper stamper(times, options.times, record, writeTimes);
    if (options.goOnPastFailures) {
        StampGoingOn(names, options, stamper, progress, onEachFailure);
        return;
    }
    const std::vector<StampItem> plan = PlanStamp(names, options.folderContents, progress);
    progress.SetTotal(static_cast<std::int64_t>(plan.size()));
    for (const StampItem& item : plan) {
        stamper.Stamp(item);
        progress.Advance(1);
    }
}

void StampFiles(const TStrings& files, const TDateTimePicker& datePicker,
                TDateTimePicker& timePicker, FileTimeWriter writeTimes, TProgress& progress,
                const StampOptions& options, TStampRecord* record, const TStampSource& source) {
    const std::unique_ptr<TObjectTimes> times =
        ObjectTimesFor(source, ComposeStampMoment(datePicker, timePicker), options);
    StampObjects(files, *times, options, record, progress, writeTimes);
}
