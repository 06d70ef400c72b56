// editor_idle_bench: what the editor's UI thread costs while audio plays and nothing on
// screen changes. Loads the plug-in as a Linux host does, opens its editor in a window of
// ours on $DISPLAY (Xvfb will do), renders a held chord at real-time pace on an audio thread
// and reads the CPU time of the threads the plug-in started (its UI thread) from /proc.
//
//     editor_idle_bench PLUGIN.so [SECONDS] [PROGRAM] [INDEX=VALUE...]
//
// PROGRAM is the program played (default 0, Init Program); INDEX=VALUE sets parameters after
// it, for example 20=0 for the slowest modulation generator, whose lamp then hardly moves.
#include "host/EditorHost.h"
#include "host/MidiEventList.h"
#include "host/VstPlugin.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlock = 256;

std::set<pid_t> threadsOfProcess()
{
    std::set<pid_t> ids;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ids.insert(static_cast<pid_t>(std::atoi(entry->d_name)));
        closedir(tasks);
    }
    return ids;
}

// Time the thread has run, in nanoseconds (the scheduler's own count, finer than clock ticks).
long long runNanoseconds(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/schedstat");
    long long nanoseconds = 0;
    stat >> nanoseconds;
    return nanoseconds;
}

long long nanosecondsOf(const std::set<pid_t>& threads)
{
    long long sum = 0;
    for (pid_t thread : threads)
        sum += runNanoseconds(thread);
    return sum;
}

void playHeldChord(sorrel::host::VstPlugin& plugin, const std::atomic<bool>& running)
{
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[] = {left.data(), right.data()};
    sorrel::host::MidiEventList chord;
    for (int note : {48, 55, 60, 64})
        chord.addNoteOn(0, 0, note, 100);
    plugin.processEvents(chord);
    const auto period = std::chrono::duration<double>(kBlock / kSampleRate);
    auto next = std::chrono::steady_clock::now();
    while (running.load()) {
        plugin.processReplacing(outputs, kBlock);
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        std::this_thread::sleep_until(next);
    }
}

// A thread that only wakes every 16 ms, as the editor's tick does, and does nothing: what the
// machine charges for the wakeups alone (on a virtual machine that can be most of the figure).
void wakeOnly(const std::atomic<bool>& running, long long& nanoseconds)
{
    const auto started = runNanoseconds(static_cast<pid_t>(gettid()));
    auto next = std::chrono::steady_clock::now();
    while (running.load()) {
        next += std::chrono::milliseconds(16);
        std::this_thread::sleep_until(next);
    }
    nanoseconds = runNanoseconds(static_cast<pid_t>(gettid())) - started;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_idle_bench PLUGIN.so [SECONDS] [PROGRAM] [INDEX=VALUE...]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const int program = argc > 3 ? std::atoi(argv[3]) : 0;
    try {
        const std::set<pid_t> before = threadsOfProcess();
        sorrel::host::VstPlugin plugin(argv[1]);
        plugin.open(kSampleRate, kBlock);
        plugin.dispatch(2 /* effSetProgram */, 0, program);
        for (int i = 4; i < argc; ++i) {
            int index = 0;
            float value = 0;
            if (std::sscanf(argv[i], "%d=%f", &index, &value) != 2)
                throw std::runtime_error(std::string("not INDEX=VALUE: ") + argv[i]);
            plugin.setParameter(index, value);
        }
        sorrel::host::EditorHost host(plugin);
        std::set<pid_t> ui = threadsOfProcess();
        for (pid_t known : before)
            ui.erase(known);
        std::atomic<bool> running{true};
        std::thread audio([&] { playHeldChord(plugin, running); });
        host.runFor(2000); // first paint and warm-up
        std::atomic<bool> measuring{true};
        long long floorNs = 0;
        std::thread floor([&] { wakeOnly(measuring, floorNs); });
        const long long startNs = nanosecondsOf(ui);
        const auto start = std::chrono::steady_clock::now();
        host.runFor(seconds * 1000);
        const long long used = nanosecondsOf(ui) - startNs;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        measuring = false;
        floor.join();
        running = false;
        audio.join();
        host.close();
        const double cpu = double(used) * 1e-9;
        std::printf("editor UI thread%s: %.3f %% of a core (%.0f ms CPU in %.1f s, program %d)\n",
                    ui.size() == 1 ? "" : "s", 100.0 * cpu / wall, cpu * 1000.0, wall, program);
        std::printf("a thread that only wakes every 16 ms: %.3f %% of a core\n", 100.0 * double(floorNs) * 1e-9 / wall);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "editor_idle_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
