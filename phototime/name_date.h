#pragma once
// A date and time written in a file's name: what ファイルの日付 stamps. The forms, as phones,
// cameras and chat programs name their files:
//   YYYYMMDD_HHMMSS        IMG_20240102_123456.jpg, VID_20240102_123456.mp4, 20240102_123456;
//                          also with "-", " " or "T" between date and time
//   YYYYMMDD_HHMMSSmmm     PXL_20240102_123456789.jpg (the last three digits milliseconds)
//   YYYYMMDDHHMMSS         14 digits in a row (17 with milliseconds)
//   YYYY-MM-DD?HH.MM.SS    2024-01-02 12.34.56, Screenshot_2024-01-02-12-34-56.png,
//                          Screenshot 2024-01-02 at 12.34.56.png,
//                          WhatsApp Image 2024-01-02 at 12.34.56.jpeg: between date and time
//                          " ", "_", "-", "T" or " at "; between the time's parts ".", "-",
//                          ":" or "_", the same twice; the hour may have one digit, and a
//                          following "AM" or "PM" (after a blank or none) makes it a 12-hour clock
//   YYYY-MM-DD?HHMMSS      signal-2024-01-02-123456.jpg
//   YYYY-MM-DD             2011-04-01 lake.jpg: midnight
//   YYYYMMDD               IMG-20240102-WA0001.jpg: midnight
// The date's parts may be parted by "-", "_" or ".", the same twice. A run of digits counts only
// whole (a digit just before or after it makes it no date), and only years 1900 to 2199 are
// taken, so that a serial number is not read as a date. The first form from the left whose date
// and time exist wins; a moment from a name is local time, with no zone.
#include <string_view>

#include "phototime/taken_moment.h"

inline constexpr std::string_view kNoNameDate = "ファイル名に日付がありません";
inline constexpr std::string_view kBadNameDate = "ファイル名の日付が正しくありません";

// name: a file's name, or a whole path (only its last part is read). Throws ETakenMomentError:
// kNoNameDate, or kBadNameDate when a date in one of the forms names no real day or time
// (20241332_123456) and no other does.
TTakenMoment DateInFileName(std::string_view name);
