// sorrel-inspect PLUGIN.so: show what a VST 2.4 host sees of a plug-in.
// sorrel-inspect --editor --screenshot FILE.png PLUGIN.so: open the editor in a
// window of ours, let it draw, and write what the window shows. --hold MS keeps
// it open that long first (to measure it idle or to drive it by hand).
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

namespace {

constexpr double kSampleRate = 44100.0;
constexpr VstInt32 kBlockSize = 512;
constexpr int kDrawTimeMs = 500;

int usage()
{
    std::cerr << "usage: sorrel-inspect PLUGIN.so\n"
                 "       sorrel-inspect --editor [--hold MS] --screenshot FILE.png PLUGIN.so\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string screenshot;
    bool editor = false;
    int drawTimeMs = kDrawTimeMs;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--editor")
            editor = true;
        else if (arg == "--screenshot" && i + 1 < argc)
            screenshot = argv[++i];
        else if (arg == "--hold" && i + 1 < argc)
            drawTimeMs = std::max(kDrawTimeMs, std::atoi(argv[++i]));
        else if (path.empty() && !arg.starts_with("--"))
            path = arg;
        else
            return usage();
    }
    if (path.empty() || editor != !screenshot.empty())
        return usage();
    try {
        sorrel::host::VstPlugin plugin(path);
        plugin.open(kSampleRate, kBlockSize);
        if (!editor) {
            sorrel::host::PluginReport(plugin).print(std::cout);
            return 0;
        }
        sorrel::host::EditorHost host(plugin);
        host.runFor(drawTimeMs);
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
