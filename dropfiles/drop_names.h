#pragma once
// The names a drop handle carries, each whole and in UTF-16 as the shell gave it (a narrow
// drop's through the code page, as DragQueryFileW reads them), in the drop's order, as UTF-8
// (WTF-8). Read in one pass over the handle's DROPFILES block: DragQueryFileW walks from the
// first name for every index, which for a drop of 20,000 names took seconds before anything
// showed. A block that does not read as one (its names past its end) is read the system's way.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

std::vector<std::string> DroppedNames(HDROP drop);
