// The toolkit on the headless platform with the tests' own module of images, and
// the log lines written meanwhile, for the life of the object.
#pragma once

#include "toolkit/platform/Log.h"
#include "toolkit/platform/Module.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/headless/Platform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sorrel::toolkit { const Module& testModuleImages(); }

namespace sorrel::test {

class ToolkitFixture {
public:
    ToolkitFixture()
    {
        toolkit::setPlatform(&platform);
        toolkit::setModuleInstance(&toolkit::testModuleImages());
        toolkit::setLogSink(&ToolkitFixture::collect, this);
    }
    ~ToolkitFixture()
    {
        toolkit::setLogSink(nullptr, nullptr);
        toolkit::setModuleInstance(nullptr);
        toolkit::setPlatform(nullptr);
    }
    ToolkitFixture(const ToolkitFixture&) = delete;
    ToolkitFixture& operator=(const ToolkitFixture&) = delete;

    // Whether a log line contains the text.
    bool logged(const std::string& text) const
    {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    toolkit::headless::Platform platform;
    std::vector<std::string> log;

private:
    static void collect(const char* line, void* self) { static_cast<ToolkitFixture*>(self)->log.emplace_back(line); }
};

} // namespace sorrel::test
