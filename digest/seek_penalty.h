#pragma once
// Whether files lie on a disk that pays for seeking (a spinning disk), where reading several
// files at once would make the heads jump between them and slow every one of them down.
#include <string>
#include <vector>

// The volume that holds path reports a seek penalty. False where the system cannot say (a
// network share, a driver that does not answer, Wine), as for a disk without one.
bool VolumeHasSeekPenalty(const std::wstring& path);

// Some name (UTF-8, WTF-8) lies on such a volume; each folder is asked about once.
bool AnyOnASeekingDisk(const std::vector<std::string>& names);
