/*
 * Carries out one sorrel-render run. It reads the MIDI and state files named in the options, loads
 * the plug-in and checks that it is an instrument with outputs. It then applies bank, program,
 * program file and parameters in that order, and prints information, renders, or both. Rendering
 * passes each block from a RenderSession to an AudioFileWriter, which is committed only after the
 * session returns, and ends with a summary of duration, speed and levels. run fills bank_ and
 * program_ before applySettings reads them, so that order must stay.
 */
#include "tools/render/RenderCommand.h"

#include "host/HostError.h"
#include "tools/render/InfoReport.h"
#include "tools/render/ParameterLookup.h"
#include "tools/render/ProgressBar.h"
#include "tools/render/RenderError.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace sorrel::render {

namespace {

constexpr const char* kProductString = "sorrel-render";
constexpr const char* kVendorString = "sorrel";
constexpr double kDefaultTempo = 120.0;

// Converts a linear amplitude to signed dBFS with one decimal: 0.5 gives "-6.0" and 1.0 gives
// "+0.0"; zero or less gives "-inf" instead of taking the log of 0.
std::string decibels(double level)
{
    if (level <= 0.0) {
        return "-inf";
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%+.1f", 20.0 * std::log10(level));
    return text.data();
}

std::string fixed(double value, int decimals)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

// Stereo channels are labelled L and R; any other count numbers them from 1, so the third of four
// channels is "3".
std::string channelName(int channel, int channels)
{
    if (channels == 2) {
        return channel == 0 ? "L" : "R";
    }
    return std::to_string(channel + 1);
}

// The member pointer picks which LevelMeter measure is listed, so one function builds both the
// peak and the RMS text, e.g. " L -6.0 R -inf dBFS".
std::string levelsText(const LevelMeter& levels, double (LevelMeter::*level)(int) const)
{
    std::string text;
    for (int channel = 0; channel < levels.channels(); ++channel) {
        text += " " + channelName(channel, levels.channels()) + " " + decibels((levels.*level)(channel));
    }
    return text + " dBFS";
}

const char* formatName(SampleFormat format)
{
    switch (format) {
    case SampleFormat::Pcm16:
        return "16-bit";
    case SampleFormat::Pcm24:
        return "24-bit";
    case SampleFormat::Float32:
        return "float";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

void printSummary(const CommandOutput& output, const RenderStats& stats, int sampleRate, SampleFormat format)
{
    // Speed is seconds of audio over CPU seconds spent in process calls: 10 s rendered in 0.5 s
    // CPU prints "20.0x realtime"; zero CPU time skips the division.
    const double seconds = static_cast<double>(stats.frames) / sampleRate;
    const std::string speed =
        stats.processCpuSeconds > 0.0 ? fixed(seconds / stats.processCpuSeconds, 1) + "x realtime" : "realtime factor n/a";
    output.out << "rendered " << fixed(seconds, 2) << " s at " << sampleRate << " Hz, " << fixed(stats.processCpuSeconds, 3)
               << " s CPU in process calls (" << speed << "); peak" << levelsText(stats.levels, &LevelMeter::peak)
               << ", RMS" << levelsText(stats.levels, &LevelMeter::rms) << '\n';

    if (stats.levels.nonFiniteSamples() > 0) {
        output.err << "warning: the plug-in produced " << stats.levels.nonFiniteSamples()
                   << " samples that are not finite numbers; they were written as 0\n";
    }
    // For the integer formats the message says the samples were clipped in the file; for float it
    // says they were kept.
    if (stats.levels.samplesOverFullScale() > 0) {
        output.err << "warning: the output clipped: " << stats.levels.samplesOverFullScale()
                   << " samples beyond full scale"
                   << (format == SampleFormat::Float32 ? " (kept in the float file, but players will clip them)"
                                                       : std::string(" (clipped in the ") + formatName(format) + " file)")
                   << '\n';
    }
}

} // namespace

// pluginPath_ is declared after options_, so it is initialised after it and reads the moved-in
// options_.plugin here.
RenderCommand::RenderCommand(RenderOptions options, std::string defaultPlugin)
    : options_(std::move(options)), pluginPath_(options_.plugin.empty() ? std::move(defaultPlugin) : options_.plugin)
{
}

void RenderCommand::run(const CommandOutput& output, const RenderSession::StopRequest& stop)
{
    // --help prints the usage and returns before any file or plug-in is touched.
    if (options_.help) {
        output.out << RenderOptions::usage();
        return;
    }
    // Cheap checks first: the inputs are read before the plug-in is loaded.
    std::optional<MidiFile> midi;
    std::optional<TempoMap> tempoMap;
    if (!options_.input.empty()) {
        midi = MidiFile::read(options_.input);
        tempoMap.emplace(*midi);
    }
    if (!options_.bankFile.empty()) {
        // The same reader serves both state files; the second argument is true for the bank file
        // and false for the program file.
        bank_ = StateFile::read(options_.bankFile, true);
    }
    if (!options_.programFile.empty()) {
        program_ = StateFile::read(options_.programFile, false);
    }

    // The plug-in opens at the tempo the map reports at position zero, or at 120 when no MIDI file
    // was given.
    const auto plugin = loadInstrument(tempoMap ? tempoMap->positionAt(0.0, 1.0).tempo : kDefaultTempo);
    std::ostringstream discarded;
    // Under --quiet, warnings from applying the state files go to a string stream that is then
    // discarded.
    applySettings(*plugin, options_.quiet ? discarded : output.err);

    InfoReport report(output.out);
    if (options_.info) {
        report.printPlugin(*plugin);
        if (midi) {
            report.printMidi(options_.input, *midi, *tempoMap);
        }
    }
    if (options_.listParameters) {
        report.printParameters(*plugin);
    }
    if (options_.rendersAudio()) {
        // When rendersAudio is true, parse has already required an input file, so midi and
        // tempoMap hold values here.
        render(*plugin, *midi, *tempoMap, output, stop);
    }
}

std::unique_ptr<host::VstPlugin> RenderCommand::loadInstrument(double initialTempo)
{
    host::HostConfig config;
    config.productString = kProductString;
    config.vendorString = kVendorString;
    config.sampleRate = options_.sampleRate;
    config.blockSize = options_.blockSize;
    config.tempo = initialTempo;
    auto plugin = std::make_unique<host::VstPlugin>(pluginPath_, config);

    const AEffect& effect = plugin->effect();
    // Either the synth flag or the synth category from the category query is enough to accept the
    // plug-in.
    const bool instrument =
        (effect.flags & effFlagsIsSynth) != 0 || plugin->dispatch(effGetPlugCategory) == kPlugCategSynth;
    if (!instrument) {
        throw RenderError("plug-in '" + pluginPath_ + "' is not an instrument (it neither has the synth flag nor "
                          "reports the synth category)");
    }
    if (effect.numOutputs < 1) {
        throw RenderError("plug-in '" + pluginPath_ + "' has no audio outputs");
    }
    // open is called only after both checks pass.
    plugin->open(options_.sampleRate, options_.blockSize);
    return plugin;
}

void RenderCommand::applySettings(host::VstPlugin& plugin, std::ostream& warnings)
{
    // Prefixes a state-file error with that file's path so the message tells which file was
    // refused.
    const auto refused = [](const std::string& path, const RenderError& error) {
        return RenderError("'" + path + "': " + error.what());
    };
    if (bank_) {
        try {
            bank_->applyTo(plugin, warnings);
        } catch (const RenderError& error) {
            throw refused(options_.bankFile, error);
        }
    }
    if (options_.program) {
        const VstInt32 programs = plugin.effect().numPrograms;
        // parse bounds --program only to 0 through 2^30; the real limit comes from the plug-in and
        // can be checked only once it is loaded.
        if (*options_.program >= programs) {
            throw RenderError("--program " + std::to_string(*options_.program) + " is outside 0 to " +
                              std::to_string(programs - 1));
        }
        // Selecting the program before applying the program file makes that file load into the
        // chosen program.
        plugin.dispatch(effSetProgram, 0, *options_.program);
    }
    if (program_) {
        try {
            program_->applyTo(plugin, warnings);
        } catch (const RenderError& error) {
            throw refused(options_.programFile, error);
        }
    }
    // Parameters come last, so they override anything the bank or program set; a key that resolves
    // to nothing throws from findParameter and ends the run.
    for (const ParameterSetting& setting : options_.parameters) {
        plugin.setParameter(findParameter(plugin, setting.key), setting.value);
    }
}

void RenderCommand::render(host::VstPlugin& plugin, const MidiFile& midi, const TempoMap& tempoMap,
                           const CommandOutput& output, const RenderSession::StopRequest& stop)
{
    RenderSession session(plugin, midi, tempoMap,
                          RenderSettings{options_.sampleRate, options_.blockSize, options_.tailSeconds});
    // The file gets one channel per plug-in output, matching the buffers RenderSession allocates.
    AudioFileWriter writer(options_.output, plugin.effect().numOutputs, options_.sampleRate, options_.format);
    ProgressBar bar(output.err, options_.sampleRate);
    RenderSession::Progress progress;
    // Without a terminal or under --quiet, progress stays empty and the session skips it.
    if (output.showProgress && !options_.quiet) {
        progress = [&bar](std::int64_t done, std::int64_t atMost) { bar.update(done, atMost); };
    }
    const RenderStats stats = session.run(
        [&writer](const float* const* channels, int frames) { writer.write(channels, frames); }, progress, stop);
    // The bar is erased before the summary so the two don't share a line; if session.run throws,
    // commit is never reached.
    bar.clear();
    writer.commit();
    if (!options_.quiet) {
        printSummary(output, stats, options_.sampleRate, options_.format);
    }
}

} // namespace sorrel::render
