#pragma once
// What the last stamp drop changed, so that it can be undone: each object it opened, with the
// three times the object had just before, to the 100 ns the file system keeps. Held in memory
// only; a new stamp drop replaces it when it changes its first object.
#include <windows.h>

#include <vector>

#include "framework/exceptions.h"
#include "framework/progress.h"
#include "stamp/stamp_item.h"

// Some objects could not be given their times back.
class EUndoError : public Exception {
    using Exception::Exception;
};

struct StampedObject {
    StampItem item;
    FILETIME creation, lastAccess, lastWrite;
};

class TStampRecord {
  public:
    bool Empty() const { return objects_.empty(); }
    std::size_t Count() const { return objects_.size(); }
    void Clear() { objects_.clear(); }
    void Add(StampedObject object) { objects_.push_back(std::move(object)); }
    // In the order they were stamped.
    const std::vector<StampedObject>& Objects() const { return objects_; }

    // Gives every recorded object its times back, the last stamped first, so that a name stamped
    // twice ends with the times it had before the first. An object that cannot be opened or set
    // does not stop the others; the record empties as it goes. At the end raises EUndoError
    // naming the first object that failed and how many did. progress counts objects; a stop it
    // raises leaves the objects not yet restored in the record, to be undone later.
    void Restore(TProgress& progress = NoProgress());

  private:
    std::vector<StampedObject> objects_;
};
