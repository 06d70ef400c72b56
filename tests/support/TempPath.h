// A path in the test temporary folder that no other test process uses: CTest runs
// the cases of one test program as processes side by side.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace sorrel::test {

inline std::string uniqueTempPath(const std::string& name)
{
    return ::testing::TempDir() + "sorrel-" + std::to_string(getpid()) + "-" + name;
}

} // namespace sorrel::test
