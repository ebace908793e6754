/*
 * Looks a fixture up among the test program's own RCDATA resources and copies its bytes into a
 * string; a missing one is a test failure and an empty result.
 */
#include "tests/support/fixture_resource.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "files/text_encoding.h"

std::string FixtureResource(const wchar_t* name) {
    const HRSRC found = ::FindResourceW(nullptr, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found) {
        ADD_FAILURE() << "no fixture " << WideToUtf8(name);
        return {};
    }
    const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(nullptr, found)));
    return std::string(bytes, ::SizeofResource(nullptr, found));
}
