#pragma once
// What a stamp drop changed, so that it can be undone: each object it opened, which file that
// was, which of its times the drop set, and its three times just before and just after, to the
// 100 ns the file system keeps. Held in memory only.
#include <windows.h>

#include <optional>
#include <vector>

#include "files/file_identity.h"
#include "base/exceptions.h"
#include "base/progress.h"
#include "stamp/stamp_item.h"
#include "stamp/stamp_options.h"

// Some objects were not given their times back: they changed since the drop, or could not be
// opened or set.
class EUndoError : public Exception {
    using Exception::Exception;
};

struct StampedTimes {
    FILETIME creation{}, lastAccess{}, lastWrite{};
};

// The three times of an open object; false, with the system's error, when they cannot be read.
bool ReadStampedTimes(HANDLE file, StampedTimes& times);

struct StampedObject {
    StampItem item;
    StampTimes set;  // the times the drop set; only these go back
    // The file the drop reached, by its number on the volume the name leads to; none if the
    // system told none.
    std::optional<std::uint64_t> fileIndex;
    StampedTimes before;  // as they were just before the drop
    StampedTimes after;   // as the drop left them
};

class TStampRecord {
  public:
    bool Empty() const { return objects_.empty(); }
    std::size_t Count() const { return objects_.size(); }
    void Clear() { objects_.clear(); }
    void Add(StampedObject object) { objects_.push_back(std::move(object)); }
    // In the order they were stamped.
    const std::vector<StampedObject>& Objects() const { return objects_; }

    // Gives the recorded objects back the times the drop set, the last stamped first, so that a
    // name stamped twice ends with the times it had before the first; the times the drop did not
    // set are left as they are. An object that changed since the drop (a creation or last-write
    // time it set no longer what it left, or another file under the name now; a read, which
    // moves only the last-access time, is no change) is left alone, so that an
    // edit made meanwhile stays visible to tools that compare times. An object left alone or one
    // that cannot be opened or set does not stop the others; the record empties as it goes. At
    // the end raises EUndoError naming the first object of each kind and counting them. progress
    // counts objects; a stop it raises leaves the objects not yet undone in the record, to be
    // undone later.
    void Restore(TProgress& progress = NoProgress());

  private:
    std::vector<StampedObject> objects_;
};
