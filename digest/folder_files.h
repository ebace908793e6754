#pragma once
// The files a name given for digests stands for: the name itself, or, for a folder whose
// contents are asked for, the files inside it.
#include <string>
#include <string_view>
#include <vector>

#include "digest/going_on_listing.h"
#include "base/progress.h"
#include "framework/string_list.h"

// Why a name that is a link gives no files with the folder contents: a link is never entered.
constexpr std::string_view kLinkNotEntered = "リンクなので中に入りません";
// "<name>: リンクなので中に入りません".
std::string LinkNotEnteredMessage(const std::string& name);

// Each name in order, as it is; with folderContents, a folder in its place is replaced by every
// file inside it, as the stamping walk finds them (depth first, in name order, links passed over
// and never entered), the folders themselves not listed. A folder that cannot be walked stands
// there as a failed name (its error, with the system's code), and so does a name that is itself
// a link (LinkNotEnteredMessage), so that nothing named is silently nothing; a failed name,
// unless goOn, ends the list. A folder with no files in it is no failure: it stands for nothing.
// Gives progress a turn at every entry, so a long walk can be stopped.
std::vector<TListedName> FilesToDigest(const TStrings& names, bool folderContents, bool goOn,
                                       TProgress& progress = NoProgress());
