/*
 * Turns a drop's source into a TObjectTimes that hands each object its new file ticks: one fixed
 * set for the pickers' moment or a reference file, each object's present times moved by an offset,
 * or a date read from a photo's contents or from a name. Shifted and dated times are checked
 * against the stamp years by local date, through a TLocalZone the object holds. TDatedTimes learns
 * through Given the latest time given inside each folder, so a folder can take that time only once
 * its contents have been given theirs, as the plan orders them.
 */
#include "stamp/object_times.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "files/open_existing.h"
#include "files/system_error.h"
#include "phototime/name_date.h"
#include "phototime/photo_taken.h"

namespace {

// Seconds to ticks: an offset of -3600 s gives -36,000,000,000 ticks.
FileTicks OffsetTicks(TTimeOffset offset) {
    return offset.seconds * kTicksPerSecond;
}

// Raises for a time outside the years a stamp may set, naming the object and the time.
void CheckYears(TLocalZone& zone, const StampItem& item, FileTicks time) {
    // Before 1601 no file time exists to be shown as a date.
    if (time < 0)
        throw EObjectTimesError(FileReasonMessage(item.name, kStampYearsText));
    // The year is judged by the local date: 2107-12-31 23:30 UTC is 2108-01-01 00:30 in Berlin,
    // and is refused there.
    const MomentFields local = zone.LocalOf(time);
    if (local.year < kFirstStampYear || local.year > kLastStampYear) {
        throw EObjectTimesError(FileReasonMessage(
            item.name, LocalTimeText(local) + " は設定できません。" + kStampYearsText));
    }
}

// Only the times the drop sets are checked, so a last-access time moved out of the years does not
// refuse an object whose last-access time is not chosen.
void CheckChosenYears(TLocalZone& zone, const StampItem& item, const TNewTimes& times,
                      StampTimes chosen) {
    if (chosen.creation)
        CheckYears(zone, item, times.creation);
    if (chosen.lastAccess)
        CheckYears(zone, item, times.lastAccess);
    if (chosen.lastWrite)
        CheckYears(zone, item, times.lastWrite);
}

TNewTimes AllAt(FileTicks time) {
    return {time, time, time};
}

// One moment for every object.
class TFixedTimes : public TObjectTimes {
  public:
    // No check here: the pickers' moment and a reference file's times were checked when this
    // object was made.
    explicit TFixedTimes(TNewTimes times) : times_(times) {}
    TNewTimes TimesFor(const StampItem&, HANDLE, const StampedTimes&) override { return times_; }

  private:
    TNewTimes times_;
};

// Each object's own times, moved by the offset.
class TShiftedTimes : public TObjectTimes {
  public:
    TShiftedTimes(TTimeOffset offset, StampTimes chosen)
        : offset_(OffsetTicks(offset)), chosen_(chosen) {}

    bool UsesPresentTimes() const override { return true; }

    // All three times are moved, chosen or not: a last-write time of 10:00 UTC with an offset of
    // +1 h gives 11:00.
    TNewTimes TimesFor(const StampItem& item, HANDLE, const StampedTimes& present) override {
        const TNewTimes times{TicksOf(present.creation) + offset_,
                              TicksOf(present.lastAccess) + offset_,
                              TicksOf(present.lastWrite) + offset_};
        CheckChosenYears(zone_, item, times, chosen_);
        return times;
    }

  private:
    FileTicks offset_;
    StampTimes chosen_;
    // One zone for the whole drop, so the rules of each year are read once.
    TLocalZone zone_;
};

// length bytes of the open file at offset, fewer only at its end.
std::string ReadAt(HANDLE file, const std::string& name, std::uint64_t offset, std::size_t length) {
    // Each read names its own position in the OVERLAPPED structure rather than relying on the
    // handle's file pointer. The loop goes on after short reads. ERROR_HANDLE_EOF or a read of
    // zero bytes ends it early: 100 bytes asked at offset 50 of a 120-byte file give 70.
    std::string bytes(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        OVERLAPPED at = {};
        const std::uint64_t position = offset + done;
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data() + done, static_cast<DWORD>(length - done), &read, &at)) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_HANDLE_EOF)
                break;
            throw Exception(FileErrorMessage(name, code, "を読み込めません"));
        }
        if (read == 0)
            break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

// Reading a file moves its last-access time on some systems; a stamp that reads a photo and
// then fails, or does not set that time, leaves it as it found it.
class TAccessTimeKept {
  public:
    TAccessTimeKept(HANDLE file, const FILETIME& access) : file_(file), access_(access) {}
    // Runs however TakenOf ends, returning or raising, and puts back the last-access time found
    // before the read; a stamp that then sets that time writes over it.
    ~TAccessTimeKept() { ::SetFileTime(file_, nullptr, &access_, nullptr); }
    TAccessTimeKept(const TAccessTimeKept&) = delete;
    TAccessTimeKept& operator=(const TAccessTimeKept&) = delete;

  private:
    HANDLE file_;
    FILETIME access_;
};

// The date an object's contents or name gives it, in UTC.
class TDatedTimes : public TObjectTimes {
  public:
    // photo_ is true only for PhotoTaken; any other kind handled here reads the date in the name.
    TDatedTimes(const TStampSource& source, const StampOptions& options)
        : photo_(source.kind == TStampSourceKind::PhotoTaken),
          offset_(OffsetTicks(source.AddedOffset())),
          options_(options) {}

    // A photo's last-access time, given back after its read.
    bool UsesPresentTimes() const override { return photo_; }

    TNewTimes TimesFor(const StampItem& item, HANDLE file, const StampedTimes& present) override {
        // Such a folder is never dated by its own contents or name: it takes the latest time given
        // inside it. Under a name date without folderContents, the folder's own name is read.
        if (item.kind == StampKind::Folder && (photo_ || options_.folderContents))
            return AllAt(LatestInside(item));
        // A link is never opened through, so it has no photo to read, but it can still have a date
        // in its name.
        if (item.kind == StampKind::Link && photo_)
            throw EObjectTimesError(FileReasonMessage(item.name, kLinkHasNoPhoto));
        FileTicks time;
        // Only the two moment errors are turned into messages naming the object; a failed read
        // raises its own Exception, which already names the file.
        try {
            time = UtcOf(photo_ ? TakenOf(item, file, present.lastAccess)
                                : DateInFileName(item.name)) +
                   offset_;
        } catch (const ETakenMomentError& e) {
            throw EObjectTimesError(FileReasonMessage(item.name, e.Message()));
        } catch (const ESkippedLocalTimeError& e) {
            throw EObjectTimesError(FileReasonMessage(item.name, e.Message()));
        }
        const TNewTimes times = AllAt(time);
        CheckChosenYears(zone_, item, times, options_.times);
        return times;
    }

    // The time is filed under the folder part of the name, as the latest of the three. "D\a.jpg"
    // at t1 and then "D\b.jpg" at t2 > t1 leave t2 under "D". The folder "D" is then filed under
    // its own parent in turn.
    void Given(const StampItem& item, const TNewTimes& times) override {
        const std::string folder = FolderOf(item.name);
        const FileTicks given = std::max({times.creation, times.lastAccess, times.lastWrite});
        auto [entry, added] = latestInside_.try_emplace(folder, given);
        if (!added)
            entry->second = std::max(entry->second, given);
    }

  private:
    static constexpr char kLinkHasNoPhoto[] = "リンクの先は開かないため、撮影日時を読み取れません";

    // A name without the separators after it, as the walk joins what lies inside it.
    static std::string Trimmed(const std::string& name) {
        // At least one character is kept, so a lone separator stays. "C:\Photos\" becomes
        // "C:\Photos".
        std::string trimmed = name;
        while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/'))
            trimmed.pop_back();
        return trimmed;
    }

    static std::string FolderOf(const std::string& name) {
        const std::string trimmed = Trimmed(name);
        const std::size_t slash = trimmed.find_last_of("\\/");
        // "C:\Photos\a.jpg" gives "C:\Photos"; a name with no separator gives the empty string.
        return slash == std::string::npos ? std::string() : Trimmed(trimmed.substr(0, slash + 1));
    }

    FileTicks LatestInside(const StampItem& folder) const {
        // The folder's name is trimmed the same way, so "D\" finds what was filed under "D".
        const auto latest = latestInside_.find(Trimmed(folder.name));
        if (latest == latestInside_.end()) {
            throw EObjectTimesError(FileReasonMessage(
                folder.name, photo_ ? "中に撮影日時のあるファイルがありません"
                                    : "中に名前に日付のあるファイルがありません"));
        }
        return latest->second;
    }

    static TTakenMoment TakenOf(const StampItem& item, HANDLE file, const FILETIME& access) {
        LARGE_INTEGER size;
        if (!::GetFileSizeEx(file, &size)) {
            const DWORD code = ::GetLastError();
            throw Exception(FileErrorMessage(item.name, code, "を読み込めません"));
        }
        const auto fileSize = static_cast<std::uint64_t>(size.QuadPart);
        // Made before the first read, so that every read below is covered.
        TAccessTimeKept kept(file, access);
        // Only the head, at most kPhotoHeadBytes, is read at once; TFileBytes calls back for any
        // further range it needs.
        const std::string head =
            ReadAt(file, item.name, 0,
                   static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kPhotoHeadBytes)));
        TFileBytes bytes(head, fileSize, [&](std::uint64_t offset, std::size_t length) {
            return ReadAt(file, item.name, offset, length);
        });
        return PhotoTakenMoment(bytes);
    }

    // A moment with a zone or in UTC is that instant; one without is the local time of its
    // day, daylight saving included, as the pickers' moment is.
    FileTicks UtcOf(const TTakenMoment& taken) {
        const MomentFields fields{taken.year,   taken.month,  taken.day, taken.hour,
                                  taken.minute, taken.second, 0};
        FileTicks utc;
        if (taken.isUtc)
            utc = TicksOfUtcFields(fields);
        else if (taken.utcOffsetMinutes)
            utc = TicksOfUtcFields(fields) - *taken.utcOffsetMinutes * 60 * kTicksPerSecond;
        else
            utc = zone_.UtcOf(fields);
        // The fraction of a second is added after the conversion, which works in whole seconds.
        return utc + taken.fraction100ns;
    }

    bool photo_;
    FileTicks offset_;
    StampOptions options_;
    TLocalZone zone_;
    std::unordered_map<std::string, FileTicks> latestInside_;
};

TNewTimes ReferenceTimes(const std::string& name, StampTimes chosen) {
    // Only the attributes are read, so a file another program has open is no obstacle.
    const UniqueFileHandle file = OpenExisting(
        name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        FILE_FLAG_BACKUP_SEMANTICS);
    FILETIME creation, access, write;
    if (!::GetFileTime(file.Get(), &creation, &access, &write)) {
        const DWORD code = ::GetLastError();
        throw EObjectTimesError(FileErrorMessage(name, code, "の日付を読み込めません"));
    }
    const TNewTimes times{TicksOf(creation), TicksOf(access), TicksOf(write)};
    TLocalZone zone;
    // The item only carries the name for the messages of the check.
    CheckChosenYears(zone, StampItem{name, StampKind::File}, times, chosen);
    return times;
}

}  // namespace

FileTicks StampMomentTicks(Moment moment, bool exactSeconds) {
    MomentFields fields = SplitMoment(moment);
    // The years are checked on the pickers' local fields before any conversion.
    if (fields.year < kFirstStampYear || fields.year > kLastStampYear)
        throw EStampRangeError(kStampYearsText);
    fields.millisecond = 0;
    // An odd second drops by one: 13 becomes 12.
    if (!exactSeconds)
        fields.second -= fields.second % 2;
    return UtcOfLocalTime(fields);
}

std::unique_ptr<TObjectTimes> ObjectTimesFor(const TStampSource& source, Moment pickersMoment,
                                             const StampOptions& options) {
    switch (source.kind) {
        // A shift raises nothing here: its years are checked object by object.
        case TStampSourceKind::Shift:
            return std::make_unique<TShiftedTimes>(source.offset, options.times);
        case TStampSourceKind::PhotoTaken:
        case TStampSourceKind::NameDate:
            return std::make_unique<TDatedTimes>(source, options);
        case TStampSourceKind::ReferenceFile:
            return std::make_unique<TFixedTimes>(
                ReferenceTimes(source.referenceFile, options.times));
        // Pickers leaves the switch, as does any kind value not listed, and falls to the moment
        // below.
        case TStampSourceKind::Pickers:
            break;
    }
    return std::make_unique<TFixedTimes>(
        AllAt(StampMomentTicks(pickersMoment, source.exactSeconds)));
}
