#pragma once
// The moment a photo or video was taken, from its file's bytes: what 撮影日時 (Exif) stamps.
//
// A caller reads the file's first kPhotoHeadBytes (all of it when shorter) and hands them in
// with the file's size and a way to read a piece further in, which the readers use only where a
// format puts its date past the head (a video's moov box after its data, a HEIC's Exif item),
// at most kMaxPieceReads pieces of at most kMaxPieceBytes each: never the whole file.
//
// The formats, told by their first bytes, not by the file's name:
//   JPEG, PNG, WebP                          photo_containers.h
//   TIFF and the raw files built on it       exif_times.h, the file itself the TIFF structure
//   (.tif .dng .cr2 .nef .arw .orf .rw2 .pef)
//   HEIC, HEIF, AVIF, MP4, MOV, 3GP          isobmff_taken.h
#include <string_view>

#include "phototime/file_bytes.h"
#include "phototime/taken_moment.h"

inline constexpr std::string_view kNotAPhoto = "撮影日時を読み取れる形式のファイルではありません";

// Throws ETakenMomentError: kNoTakenDate, kBadTakenDate, kNotAPhoto, or why the file cannot be
// read (broken, cut short, its date too far in); a failure of readAt passes through as it is.
TTakenMoment PhotoTakenMoment(TFileBytes& file);
