#pragma once
// Helpers for tests that watch a window while it works through a drop.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

// count files "f0.txt", "f1.txt", ... in dir, file i holding content(i); their full paths.
std::vector<std::string> NumberedFiles(const TempDir& dir, int count,
                                       const std::function<std::string(int)>& content);

// A sparse file of size zero bytes, made at once whatever its size.
std::string SparseFile(const TempDir& dir, const std::string& name, long long size);
