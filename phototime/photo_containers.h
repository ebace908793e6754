#pragma once
// Where the Exif block lies in the picture formats that are not ISO boxes, and the reading of
// the moment from it (exif_times.h):
//   JPEG  the first APP1 segment that starts "Exif\0\0", among the segments before the scan
//         (SOS); fill bytes (0xFF) between segments are passed over.
//   PNG   the eXIf chunk, wherever it lies before IEND.
//   WebP  the EXIF chunk of the RIFF WEBP file.
// A PNG's or WebP's block may start "Exif\0\0", as some writers put it, or with the TIFF header
// itself. Each walk looks at no more than kMaxSegments segments or chunks, and every length is
// checked against its container before anything past it is read.
#include <cstddef>
#include <string_view>

#include "phototime/file_bytes.h"
#include "phototime/taken_moment.h"

inline constexpr std::size_t kMaxSegments = 100'000;

bool LooksLikeJpeg(std::string_view head);
bool LooksLikePng(std::string_view head);
bool LooksLikeWebp(std::string_view head);

TTakenMoment JpegTakenMoment(TFileBytes& file);
TTakenMoment PngTakenMoment(TFileBytes& file);
TTakenMoment WebpTakenMoment(TFileBytes& file);
