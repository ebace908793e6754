// The digest engine's way with several files at once: a worker holds up to a lane set's worth of
// files, one per lane of the lane set of its algorithm (MD5, SHA-1 or SHA-256, where their lane
// transforms pay here), feeds each lane its file's pieces as it needs them, and takes the next
// item into a lane as soon as a file ends, so that files of unequal sizes keep the lanes busy.
// Outcomes are reported as the one-file way reports them, in item order by the engine.
//
// A worker that holds files never waits: an item it cannot take into a lane while it holds files
// (its open meets a sharing violation that the run's own files cause, as when one file comes
// under two names; or its algorithm has no lanes here; or it wants every algorithm) waits aside,
// and so does the claiming of items, by every worker, until the item is taken up again; a
// violation that another program causes fails the item at once. The worker then takes nothing
// more, lets its lanes run out, and digests the item aside the one-file way (Digest) holding
// nothing, where its open may wait for other workers as any worker's may.

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "digest/digest_engine.h"
#include "hashes/lanes/lane_set.h"
#include "hashes/lanes/lane_words.h"
#include "hashes/stream_pieces.h"

namespace {

struct TLaneFile {
    int index = -1;
    std::unique_ptr<TStream> stream;
    std::unique_ptr<TStreamPieces> pieces;
};

// The lanes of one algorithm and the files in them, lane by lane.
struct TLaneGroup {
    std::unique_ptr<TLaneSet> set;
    std::vector<TLaneFile> files;
};

}  // namespace

bool TDigestRun::WorkInLanes() {
    // A lane set for each algorithm among the items whose lanes pay for the files this worker
    // holds at most: the others' files go one at a time, each read through before the next, as
    // without lanes.
    std::array<bool, kDigestAlgorithms.size()> present{};
    for (const TDigestItem& item : items_)
        present[static_cast<std::size_t>(item.algorithm)] |= !item.everyAlgorithm;
    std::array<TLaneGroup, kDigestAlgorithms.size()> groups;
    int capacity = kMostLanes;  // the files held at most: each group's own may hold them all
    for (const TDigestAlgorithm algorithm : kDigestAlgorithms) {
        if (!present[static_cast<std::size_t>(algorithm)])
            continue;  // never timed here
        const TLaneKernels kernels = LaneKernels(algorithm);
        if (CheapestLaneKernel(kernels, std::clamp(lanesPerWorker_.load(), 1, kMostLanes)) < 0)
            continue;
        TLaneGroup& group = groups[static_cast<std::size_t>(algorithm)];
        group.set = MakeLaneSet(algorithm, kernels);
        group.files.resize(static_cast<std::size_t>(group.set->Capacity()));
        capacity = std::min(capacity, group.set->Capacity());
    }
    if (std::none_of(groups.begin(), groups.end(),
                     [](const TLaneGroup& g) { return g.set != nullptr; }))
        return false;
    const auto busy = [&] {
        int count = 0;
        for (const TLaneGroup& group : groups)
            count += group.set ? group.set->Busy() : 0;
        return count;
    };
    int aside = -1;  // the item that waits until this worker holds nothing
    bool noneLeft = false;

    const auto release = [&](TLaneGroup& group, int lane) {
        TLaneFile& file = group.files[static_cast<std::size_t>(lane)];
        group.set->Drop(lane);
        // Closed before its entry can show, so the file is free again when the user sees it.
        file.pieces.reset();
        file.stream.reset();
        Released(file.index);
        file.index = -1;
    };
    // Opens the item into a free lane; false when it has to wait aside.
    const auto take = [&](int index) {
        const bool holding = busy() > 0;
        const TDigestItem& item = items_[static_cast<std::size_t>(index)];
        TLaneGroup& group = groups[static_cast<std::size_t>(item.algorithm)];
        if (!group.set || item.everyAlgorithm) {
            if (holding)
                return false;
            Digest(index);
            return true;
        }
        bool mustWait = false;
        std::unique_ptr<TStream> stream;
        try {
            stream = OpenWhenOthersRelease(index, holding ? &mustWait : nullptr);
        } catch (...) {
            Finish(index, Failure(TDigestOutcome::TKind::OpenFailed, std::current_exception()));
            return true;
        }
        if (!stream)
            return !mustWait;  // given up while it waited: never reported
        MarkOpened(index);
        const int lane = group.set->Start();
        TLaneFile& file = group.files[static_cast<std::size_t>(lane)];
        file.index = index;
        file.stream = std::move(stream);
        try {
            file.stream->SetPosition(0);
            file.pieces = std::make_unique<TStreamPieces>(*file.stream);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            release(group, lane);
            Finish(index, Failure(TDigestOutcome::TKind::ReadFailed, error));
        }
        return true;
    };
    // Gives every lane that needs them its file's next bytes; a file that ends, fails or is given
    // up frees its lane.
    const auto feed = [&](TLaneGroup& group) {
        TLaneSet& lanes = *group.set;
        for (int lane = 0; lane < lanes.Capacity(); ++lane) {
            if (!lanes.IsBusy(lane))
                continue;
            TLaneFile& file = group.files[static_cast<std::size_t>(lane)];
            if (GivesUp(file.index)) {
                release(group, lane);  // never reported
                continue;
            }
            try {
                while (lanes.Hungry(lane)) {
                    const std::uint8_t* bytes = nullptr;
                    std::size_t count = 0;
                    if (!file.pieces->Next(bytes, count)) {
                        TDigestOutcome outcome;
                        outcome.hex = lanes.Finish(lane);
                        const int index = file.index;
                        release(group, lane);
                        Finish(index, std::move(outcome));
                        break;
                    }
                    lanes.Give(lane, bytes, count);
                    bytesDone_ += static_cast<std::int64_t>(count);
                }
            } catch (...) {
                const std::exception_ptr error = std::current_exception();
                const int index = file.index;
                release(group, lane);
                Finish(index, Failure(TDigestOutcome::TKind::ReadFailed, error));
            }
        }
    };

    for (;;) {
        // Fill free lanes, waiting for other workers only while holding nothing.
        while (aside < 0 && !noneLeft && busy() < std::clamp(lanesPerWorker_.load(), 1, capacity)) {
            const int index = Claim(busy() == 0);
            if (index == kNoneLeft)
                noneLeft = true;
            if (index < 0)
                break;
            if (!take(index)) {
                aside = index;
                SetAside(true);
            }
        }
        if (busy() == 0) {
            if (aside >= 0) {
                SetAside(false);
                if (!GivesUp(aside))
                    Digest(aside);
                aside = -1;
                continue;
            }
            if (noneLeft)
                return true;
            continue;
        }
        for (TLaneGroup& group : groups) {
            if (group.set && group.set->Busy() > 0) {
                feed(group);
                group.set->Step();
            }
        }
    }
}
