#pragma once
// The loop every command runs over its names: each failure is reported and the rest go on,
// as md5sum and touch do.
#include <functional>
#include <string>
#include <vector>

#include "cmdline/console_output.h"

// What one name of the arguments stands for, in their order: a name (wildcards expanded), or
// the message of a pattern that matched nothing or could not be read.
struct TNamedItem {
    std::string name;   // as typed, or the folder part as typed and the name found: for lines
    std::string path;   // the full path of exactly the file it spells: for opening
    std::string error;  // empty for a name
    // error is a whole line already, in md5sum's "name: why" form, written as it stands
    bool errorIsLine = false;
};

// The files the command's own lines go to (output's OutputFiles): a name that reaches one of
// them, by identity whatever its spelling, is the command's output, not something it was asked
// about, and is passed over without a word by every command and every way of naming files.
class TOwnOutputFiles {
  public:
    explicit TOwnOutputFiles(const TCommandOutput& output) : files_(output.OutputFiles()) {}
    bool Reaches(const std::string& path) const;

  private:
    std::vector<TFileIdentity> files_;
};

// The names the arguments stand for, the command's own output files (TOwnOutputFiles) passed
// over.
std::vector<TNamedItem> ExpandNames(const std::vector<std::string>& arguments, bool withFolders,
                                    const TCommandOutput& output);

// Calls act with the path of every name the arguments stand for (ExpandNames). A failure, an
// Exception raised by act or a pattern that matches nothing, goes to standard error in the
// words the window shows; returns false when there was any.
bool ForEachName(const std::vector<std::string>& arguments, bool withFolders,
                 TCommandOutput& output, const std::function<void(const std::string&)>& act);

// ForEachName for a caller that also needs each name as typed (TNamedItem::name, for its lines).
bool ForEachNamedItem(const std::vector<std::string>& arguments, bool withFolders,
                      TCommandOutput& output, const std::function<void(const TNamedItem&)>& act);

// An error as the window's message box words it.
void ReportError(TCommandOutput& output, const std::string& message);

// The error of an item that stands for no file (TNamedItem::error), as its errorIsLine says.
void ReportItemError(TCommandOutput& output, const TNamedItem& item);
