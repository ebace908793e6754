#pragma once
#include "digest/digest_listing.h"

// Lists the digests of files named in UTF-8 (WTF-8), each opened for reading with no sharing
// while it is read.
void ListFileDigests(const TStrings& files, TStrings& lines);
