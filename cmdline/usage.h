#pragma once
// What "varrow /?" prints, and what follows a usage error.
#include <string_view>
#include <vector>

const std::vector<std::string_view>& UsageLines();
