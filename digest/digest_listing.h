#pragma once
// The digest listing: for each name, the name and then its digest in lower case.
#include <functional>
#include <memory>
#include <string>

#include "digest/digest_algorithm.h"

#include "framework/progress.h"
#include "framework/stream.h"
#include "framework/string_list.h"

// Opens a name for reading with no sharing, or raises EFOpenError.
using StreamOpener = std::function<std::unique_ptr<TStream>(const std::string& name)>;

// Appends two lines per name to lines. Stops at the first error: the names before it keep their
// lines, and a name whose reading failed keeps its name line. Each whole entry advances progress
// by 0, which gives its watcher a turn; when the watcher stops the work with EAbort while a file
// is read, that file's name line is taken back.
void ListDigests(const TStrings& files, TStrings& lines, const StreamOpener& open,
                 TProgress& progress = NoProgress(),
                 TDigestAlgorithm algorithm = TDigestAlgorithm::Md5);

// The lower-case hex digest of a whole stream, from position 0.
std::string Md5HexOfStream(TStream& stream);
