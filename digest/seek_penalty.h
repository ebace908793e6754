#pragma once
// Whether files lie on a disk that pays for seeking (a spinning disk), where reading several
// files at once would make the heads jump between them and slow every one of them down.
#include <functional>
#include <string>
#include <vector>

// The mount point of the volume that holds path ("C:\", or a folder a volume is mounted in);
// empty where the system cannot say.
std::wstring VolumeMountPointOf(const std::wstring& path);

// The volume mounted at mountPoint reports a seek penalty. False where the system cannot say (a
// network share, a driver that does not answer, Wine), as for a disk without one.
bool MountPointHasSeekPenalty(const std::wstring& mountPoint);

// The volume that holds path reports a seek penalty.
bool VolumeHasSeekPenalty(const std::wstring& path);

// How AnyOnASeekingDisk asks the system; a test hands in its own.
struct TVolumeQuestions {
    std::function<std::wstring(const std::wstring& path)> mountPointOf = VolumeMountPointOf;
    std::function<bool(const std::wstring& mountPoint)> seeks = MountPointHasSeekPenalty;
};

// Some name (UTF-8, WTF-8) lies on such a volume. Each distinct folder's volume is looked up
// once and each distinct volume asked once, since a list may span thousands of folders on one
// disk. False, without asking further, once keepAsking (when given) says the answer is no longer
// wanted.
bool AnyOnASeekingDisk(const std::vector<std::string>& names,
                       const std::function<bool()>& keepAsking = {},
                       const TVolumeQuestions& ask = {});
