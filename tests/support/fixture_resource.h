#pragma once
// Fixture files built into a test program as resources (RCDATA), so that a test under Wine has
// them without reaching the source tree.
#include <string>

// The bytes of the resource of that name; a test failure and nothing when there is none.
std::string FixtureResource(const wchar_t* name);
