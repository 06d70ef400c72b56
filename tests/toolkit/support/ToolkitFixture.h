// The toolkit on the headless platform with the tests' own module of images, and
// the log lines written meanwhile, for the life of the object.
#pragma once

#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/MoxModule.h"
#include "toolkit/platform/MoxPlatform.h"
#include "toolkit/platform/headless/MoxHeadlessPlatform.h"

#include <algorithm>
#include <string>
#include <vector>

const CMoxModule& TestModuleImages();

namespace sorrel::test {

class ToolkitFixture {
public:
    ToolkitFixture()
    {
        MoxSetPlatform(&platform);
        MoxSetModuleInstance(&TestModuleImages());
        MoxSetLogSink(&ToolkitFixture::Collect, this);
    }
    ~ToolkitFixture()
    {
        MoxSetLogSink(nullptr, nullptr);
        MoxSetModuleInstance(nullptr);
        MoxSetPlatform(nullptr);
    }
    ToolkitFixture(const ToolkitFixture&) = delete;
    ToolkitFixture& operator=(const ToolkitFixture&) = delete;

    // Whether a log line contains the text.
    bool Logged(const std::string& text) const
    {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    CMoxHeadlessPlatform platform;
    std::vector<std::string> log;

private:
    static void Collect(const char* line, void* self) { static_cast<ToolkitFixture*>(self)->log.emplace_back(line); }
};

} // namespace sorrel::test
