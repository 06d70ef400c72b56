// sorrel-inspect PLUGIN.so: show what a VST 2.4 host sees of a plug-in.
// sorrel-inspect --editor --screenshot FILE.png PLUGIN.so: open the editor in a
// window of ours, let it draw, and write what the window shows. --hold MS keeps
// it open that long first (to measure it idle or to drive it by hand or by a
// script); --calls says where the editor is on the screen once it is open and
// lists the automation calls the plug-in made while it was.
#ifdef _WIN32
#include "host/win32/EditorHost.h"
#else
#include "host/EditorHost.h"
#endif
#include "host/PluginReport.h"
#include "host/VstPlugin.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr VstInt32 kBlockSize = 512;
constexpr int kDrawTimeMs = 500;

int usage()
{
    std::cerr << "usage: sorrel-inspect PLUGIN.so\n"
                 "       sorrel-inspect --editor [--hold MS] [--calls] --screenshot FILE.png PLUGIN.so\n";
    return 1;
}

const char* callName(VstInt32 opcode)
{
    switch (opcode) {
    case audioMasterAutomate:
        return "automate";
    case audioMasterBeginEdit:
        return "begin edit";
    case audioMasterEndEdit:
        return "end edit";
    case audioMasterSizeWindow:
        return "size window";
    default:
        return "call";
    }
}

void printCalls(const std::vector<sorrel::host::HostCall>& calls, std::size_t first)
{
    for (std::size_t i = first; i < calls.size(); ++i) {
        const sorrel::host::HostCall& call = calls[i];
        std::cout << callName(call.opcode) << ' ' << call.index;
        if (call.opcode == audioMasterAutomate)
            std::cout << ' ' << call.opt;
        std::cout << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string screenshot;
    bool editor = false;
    bool calls = false;
    int drawTimeMs = kDrawTimeMs;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--editor")
            editor = true;
        else if (arg == "--screenshot" && i + 1 < argc)
            screenshot = argv[++i];
        else if (arg == "--calls")
            calls = true;
        else if (arg == "--hold" && i + 1 < argc)
            drawTimeMs = std::max(kDrawTimeMs, std::atoi(argv[++i]));
        else if (path.empty() && !arg.starts_with("--"))
            path = arg;
        else
            return usage();
    }
    if (path.empty() || editor != !screenshot.empty() || (calls && !editor))
        return usage();
    try {
        sorrel::host::VstPlugin plugin(path);
        plugin.open(kSampleRate, kBlockSize);
        if (!editor) {
            sorrel::host::PluginReport(plugin).print(std::cout);
            return 0;
        }
        sorrel::host::EditorHost host(plugin);
        const std::size_t callsBefore = plugin.host().calls().size();
        if (calls) {
            const auto [x, y] = host.screenOrigin();
            std::cout << "editor at " << x << ' ' << y << std::endl;
        }
        host.runFor(drawTimeMs);
        if (calls)
            printCalls(plugin.host().calls(), callsBefore);
        if (!host.screenshot(screenshot)) {
            std::cerr << "sorrel-inspect: cannot write " << screenshot << '\n';
            return 1;
        }
        std::cout << "editor " << host.width() << " x " << host.height() << " written to " << screenshot << '\n';
    } catch (const std::exception& error) {
        std::cerr << "sorrel-inspect: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
