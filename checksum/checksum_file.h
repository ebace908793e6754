#pragma once
// Checksum files on disk: read whole by name, and saved so that a failure never leaves half a
// file. Names are WTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "checksum/checksum_entry.h"
#include "checksum/checksum_reader.h"
#include "base/exceptions.h"

// A file could not be saved; the target is as it was before.
class EFSaveError : public Exception {
    using Exception::Exception;
};

// The system's comparison of names as the file system makes it, ignoring case by its own
// upper-case table (CompareStringOrdinal), for NameRelativeTo and ChecksumFileText.
bool SystemFolderNamesEqual(std::string_view a, std::string_view b);

// Bytes in the system's ANSI code page as UTF-8, for ReadChecklist.
std::string AnsiCodePageText(std::string_view bytes);

// The whole content of a checksum file. Raises EFOpenError or EReadError with the system's
// text, and EChecksumFileError, before reading anything, for a file larger than
// kMaxChecksumFileBytes.
std::string ReadChecksumFileBytes(const std::string& name);

// Where a checksum file's relative names are looked up: from its own folder (the window, which
// has no current folder to speak of) or, as md5sum -c does, from the current folder.
enum class TListedNamesFrom { ChecksumFileFolder, CurrentFolder };

// The checklist of the checksum file name. Raises what ReadChecksumFileBytes and ReadChecklist
// raise.
TChecklist ReadChecklistFile(const std::string& name,
                             TListedNamesFrom from = TListedNamesFrom::ChecksumFileFolder);

// Replaces the file name with bytes, or leaves it as it was: the bytes go to a new file in the
// same folder, which is flushed to the disk and then moved over name in one step. On failure
// the new file is deleted again and EFSaveError names name with the system's text.
void SaveFileReplacing(const std::string& name, std::string_view bytes);

// Saves entries as the checksum file name (ChecksumFileText, names relative to its folder where
// they can be). Raises EFSaveError.
void SaveChecksumFile(const std::string& name, const std::vector<TChecksumEntry>& entries);
