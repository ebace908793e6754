#pragma once
// The taken moment in Exif data: a TIFF structure (byte order "II" or "MM", IFD0, and the Exif
// IFD it points to), whether it is a JPEG's APP1 block, a HEIC's Exif item, a PNG's eXIf chunk or
// a raw file itself.
//
// The first of DateTimeOriginal (0x9003), DateTimeDigitized (0x9004) and DateTime (0x0132, in
// IFD0) that is present decides: one present but not a date ("0000:00:00 00:00:00", blanks,
// month 13) is kBadTakenDate, not a reason to take the next (an editor's later DateTime is no
// photo's moment). Its own OffsetTime (0x9011, 0x9012, 0x9010) gives the zone when it holds
// "+HH:MM" or "-HH:MM" (blanks or nothing: no zone; anything else is a failure), its own
// SubSecTime (0x9291, 0x9292, 0x9290) the fraction when it holds digits ("5" is half a second;
// digits past the seventh are dropped; anything else: no fraction).
//
// Only IFD0 and one Exif IFD are read, never a chain of IFDs, so no cycle can hold the reader;
// each IFD's count is checked against the block's end before any entry is read, and of a text
// only its first 32 bytes are read, whatever count it claims.
#include <cstdint>
#include <optional>
#include <string_view>

#include "phototime/file_bytes.h"
#include "phototime/taken_moment.h"

// The TIFF structure at [tiffStart, tiffEnd) of the file; its offsets count from tiffStart.
// Throws ETakenMomentError with kNoTakenDate, kBadTakenDate, or why the structure is unreadable.
TTakenMoment TakenMomentFromTiff(TFileBytes& file, std::uint64_t tiffStart, std::uint64_t tiffEnd);

// "YYYY:MM:DD HH:MM:SS" with NULs or blanks after it; also with "-" or "/" between the date's
// parts. Nothing when it is not a date that exists.
std::optional<TTakenMoment> ParseExifDateText(std::string_view text);
