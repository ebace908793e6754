// The digest engine's way with several MD5 files at once: a worker holds up to a lane set's worth
// of files, one per lane, feeds each lane its file's pieces as it needs them, and takes the next
// item into a lane as soon as a file ends, so that files of unequal sizes keep the lanes busy.
// Outcomes are reported as the one-file way reports them, in item order by the engine.
//
// A worker that holds files never waits: an item it cannot take into a lane while it holds files
// (its open meets a sharing violation, which its own lanes may cause when one file comes under
// two names; or it is not MD5) waits aside, and so does the claiming of items while another
// worker waits for files to be closed. The worker then takes nothing more, lets its lanes run
// out, and digests the item aside the one-file way (Digest) holding nothing, where its open may
// wait for other workers as any worker's may.
#include <algorithm>
#include <memory>
#include <vector>

#include "digest/digest_engine.h"
#include "digest/md5_lane_set.h"
#include "digest/stream_pieces.h"

namespace {

struct TLaneFile {
    int index = -1;
    std::unique_ptr<TStream> stream;
    std::unique_ptr<TStreamPieces> pieces;
};

}  // namespace

void TDigestRun::WorkInLanes(const TMd5LaneKernels& kernels) {
    TMd5LaneSet lanes(kernels);
    std::vector<TLaneFile> files(static_cast<std::size_t>(lanes.Capacity()));
    int aside = -1;  // the item that waits until this worker holds nothing
    bool noneLeft = false;

    const auto release = [&](int lane) {
        TLaneFile& file = files[static_cast<std::size_t>(lane)];
        lanes.Drop(lane);
        // Closed before its entry can show, so the file is free again when the user sees it.
        file.pieces.reset();
        file.stream.reset();
        Released();
        file.index = -1;
    };
    // Opens the item into a free lane; false when it has to wait aside.
    const auto take = [&](int index) {
        const bool holding = lanes.Busy() > 0;
        if (items_[static_cast<std::size_t>(index)].algorithm != TDigestAlgorithm::Md5) {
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
        const int lane = lanes.Start();
        TLaneFile& file = files[static_cast<std::size_t>(lane)];
        file.index = index;
        file.stream = std::move(stream);
        try {
            file.stream->SetPosition(0);
            file.pieces = std::make_unique<TStreamPieces>(*file.stream);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            release(lane);
            Finish(index, Failure(TDigestOutcome::TKind::ReadFailed, error));
        }
        return true;
    };

    for (;;) {
        // Fill free lanes, waiting for other workers only while holding nothing.
        while (aside < 0 && !noneLeft &&
               lanes.Busy() < std::clamp(lanesPerWorker_.load(), 1, lanes.Capacity())) {
            const int index = Claim(lanes.Busy() == 0);
            if (index == kNoneLeft)
                noneLeft = true;
            if (index < 0)
                break;
            if (!take(index))
                aside = index;
        }
        if (lanes.Busy() == 0) {
            if (aside >= 0) {
                if (!GivesUp(aside))
                    Digest(aside);
                aside = -1;
                continue;
            }
            if (noneLeft)
                return;
            continue;
        }
        // Give every lane that needs them its file's next bytes; a file that ends, fails or is
        // given up frees its lane.
        for (int lane = 0; lane < lanes.Capacity(); ++lane) {
            if (!lanes.IsBusy(lane))
                continue;
            TLaneFile& file = files[static_cast<std::size_t>(lane)];
            if (GivesUp(file.index)) {
                release(lane);  // never reported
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
                        release(lane);
                        Finish(index, std::move(outcome));
                        break;
                    }
                    lanes.Give(lane, bytes, count);
                    bytesDone_ += static_cast<std::int64_t>(count);
                }
            } catch (...) {
                const std::exception_ptr error = std::current_exception();
                const int index = file.index;
                release(lane);
                Finish(index, Failure(TDigestOutcome::TKind::ReadFailed, error));
            }
        }
        lanes.Step();
    }
}
