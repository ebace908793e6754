#pragma once
#include "digest/digest_listing.h"
#include "digest/going_on_listing.h"

// Lists the digests of files named in UTF-8 (WTF-8), each opened for reading with no
// sharing while it is digested, on worker threads. The progress counts bytes: the total is the
// sum of the sizes the files have beforehand (0 for a size that cannot be read), and the bytes
// digested are added on the caller's thread while it waits, its window alive. sizes, where
// given, holds each file's size as a walk saw it (-1 where unknown, to be asked).
void ListFileDigests(const TStrings& files, TStrings& lines, TProgress& progress = NoProgress(),
                     TDigestChoice choice = TDigestAlgorithm::Md5,
                     const std::vector<std::int64_t>& sizes = {});

// The same going on past the names that fail, as ListDigestsGoingOn does.
void ListFileDigestsGoingOn(const std::vector<TListedName>& files, TListingLines& lines,
                            TProgress& progress = NoProgress(),
                            TDigestChoice choice = TDigestAlgorithm::Md5);
