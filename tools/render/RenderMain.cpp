// sorrel-render [options] INPUT.mid -o OUTPUT.wav: plays a Standard MIDI File
// through a VST 2.4 instrument and writes what it plays to a sound file.
#include "host/HostError.h"
#include "system/Utf8Path.h"
#include "tools/render/CommandLine.h"
#include "tools/render/RenderCommand.h"
#include "tools/render/RenderError.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kFailure = 1;
constexpr int kUsageFailure = 2;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

// The build puts this program in <build>/tools and the plug-in in <build>/plugin.
std::string defaultPluginPath()
{
    const std::filesystem::path self = sorrel::system::utf8Path(sorrel::render::programPath());
    return sorrel::system::utf8String(self.parent_path().parent_path() / "plugin" / SORREL_PLUGIN_FILE_NAME);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace sorrel::render;
    // Interrupting a render ends it cleanly, so its unfinished file is removed.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    try {
        RenderCommand command(RenderOptions::parse(commandArguments(argc, argv)), defaultPluginPath());
        command.run(CommandOutput{std::cout, std::cerr, errorsGoToTerminal()},
                    [] { return stopRequested != 0; });
    } catch (const UsageError& error) {
        std::cerr << "sorrel-render: " << error.what() << "\n(sorrel-render --help shows the options)\n";
        return kUsageFailure;
    } catch (const std::exception& error) {
        std::cerr << "sorrel-render: " << error.what() << '\n';
        return kFailure;
    }
    return 0;
}
