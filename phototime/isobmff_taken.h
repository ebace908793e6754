#pragma once
// The taken moment in files of ISO boxes: HEIC, HEIF and AVIF pictures (the item of type "Exif"
// that the meta box's iinf lists and its iloc places, in the file or in its idat box), and MP4,
// MOV and 3GP videos (moov/mvhd's creation time: seconds since 1904 in UTC, 32 bits in version 0,
// 64 in version 1; 0, as many tools write it, is no date).
//
// The top-level boxes are walked by their headers only (a video's data box is stepped over by
// its size, its moov read where it lies, at the end too); a box of size 0 runs to the file's end,
// size 1 carries a 64-bit size, and a size that is smaller than its header or passes its parent
// is a broken file. At most kMaxBoxes boxes are looked at on one level. An Exif item of more than
// one extent is read from its first extent only.
#include <cstddef>

#include "phototime/file_bytes.h"
#include "phototime/taken_moment.h"

inline constexpr std::size_t kMaxBoxes = 4096;

// Whether head starts like a file of ISO boxes (a first box ftyp, moov, mdat, wide, free or skip).
bool LooksLikeIsoBoxes(std::string_view head);

TTakenMoment IsoBoxesTakenMoment(TFileBytes& file);
