/*
 * Turns the command-line arguments into RenderOptions, throwing UsageError for anything malformed.
 * Options that take a value go through a map of handlers that parse, range-check and store it;
 * plain flags go through a map of bool pointers. An argument that does not start with '-', or is
 * just '-', is the single input file. After the loop the combination is checked: rendering needs
 * an input and an output, and AudioFileWriter validates the output name and format before anything
 * is loaded.
 */
#include "tools/render/RenderOptions.h"

#include "tools/render/RenderError.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace sorrel::render {

namespace {

// Bounds for --sr, --block and --tail; the usage text and error messages repeat them.
constexpr int kMinSampleRate = 22050;
constexpr int kMaxSampleRate = 192000;
constexpr int kMinBlockSize = 1;
constexpr int kMaxBlockSize = 8192;
constexpr double kMaxTailSeconds = 3600.0;

// --format accepts only these exact spellings.
const std::map<std::string, SampleFormat> kSampleFormats{
    {"16", SampleFormat::Pcm16},
    {"24", SampleFormat::Pcm24},
    {"float", SampleFormat::Float32},
};

// from_chars must consume the whole text: "12" parses, while "12x" and " 12" are rejected, as are
// values out of range for Number and a leading '+'.
template <typename Number>
Number parseNumber(const std::string& option, const std::string& text)
{
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        throw UsageError(option + " expects a number, not '" + text + "'");
    }
    return value;
}

int parseInteger(const std::string& option, const std::string& text, int minimum, int maximum)
{
    const int value = parseNumber<int>(option, text);
    if (value < minimum || value > maximum) {
        throw UsageError(option + " " + text + " is outside " + std::to_string(minimum) + " to " +
                         std::to_string(maximum));
    }
    return value;
}

ParameterSetting parseParameter(const std::string& text)
{
    // The last '=' splits key from value, so "a=b=0.5" gives key "a=b" and value 0.5; an empty
    // key, as in "=0.5", is refused.
    const auto equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0) {
        throw UsageError("--param expects NAME=VALUE or INDEX=VALUE, not '" + text + "'");
    }
    ParameterSetting setting{text.substr(0, equals), 0.0f};
    setting.value = parseNumber<float>("--param " + setting.key, text.substr(equals + 1));
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected as
    // well.
    if (!(setting.value >= 0.0f && setting.value <= 1.0f)) {
        throw UsageError("--param " + text + ": the value is outside 0 to 1");
    }
    return setting;
}

} // namespace

RenderOptions RenderOptions::parse(std::span<const std::string> arguments)
{
    RenderOptions options;
    using Handler = std::function<void(const std::string&)>;
    // Each handler parses, checks and stores its value; they write through a reference to the
    // local options.
    const std::map<std::string, Handler> valued{
        {"-o", [&](const std::string& v) { options.output = v; }},
        {"--output", [&](const std::string& v) { options.output = v; }},
        {"--plugin", [&](const std::string& v) { options.plugin = v; }},
        {"--sr", [&](const std::string& v) { options.sampleRate = parseInteger("--sr", v, kMinSampleRate, kMaxSampleRate); }},
        {"--block", [&](const std::string& v) { options.blockSize = parseInteger("--block", v, kMinBlockSize, kMaxBlockSize); }},
        {"--program", [&](const std::string& v) { options.program = parseInteger("--program", v, 0, 1 << 30); }},
        {"--bank", [&](const std::string& v) { options.bankFile = v; }},
        {"--fxp", [&](const std::string& v) { options.programFile = v; }},
        {"--param", [&](const std::string& v) { options.parameters.push_back(parseParameter(v)); }},
        {"--tail",
         [&](const std::string& v) {
             options.tailSeconds = parseNumber<double>("--tail", v);
             // Negated for the same reason as in parseParameter: a NaN tail is refused.
             if (!(options.tailSeconds >= 0.0 && options.tailSeconds <= kMaxTailSeconds)) {
                 throw UsageError("--tail " + v + " is outside 0 to 3600 seconds");
             }
         }},
        {"--format",
         [&](const std::string& v) {
             const auto found = kSampleFormats.find(v);
             if (found == kSampleFormats.end()) {
                 throw UsageError("--format expects 16, 24 or float, not '" + v + "'");
             }
             options.format = found->second;
         }},
    };
    // Flags take no value; each one seen sets its field, and a repeated flag changes nothing.
    const std::map<std::string, bool*> flags{
        {"--list-params", &options.listParameters}, {"--info", &options.info},
        {"--quiet", &options.quiet},                {"-q", &options.quiet},
        {"--help", &options.help},                  {"-h", &options.help},
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        // Anything not starting with '-', or a lone '-', is the input file; a second such argument
        // is an error.
        if (argument.size() < 2 || argument[0] != '-') {
            if (!options.input.empty()) {
                throw UsageError("more than one input file: '" + options.input + "' and '" + argument + "'");
            }
            options.input = argument;
            continue;
        }
        // Flags are matched whole, so "--quiet=1" is split below and reported as the unknown
        // option "--quiet".
        if (const auto flag = flags.find(argument); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // Only options starting with "--" take the "--name=value" form; "-o=x" is looked up whole
        // and reported as unknown.
        if (const auto equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
            hasValue = true;
        }
        const auto handler = valued.find(argument);
        if (handler == valued.end()) {
            throw UsageError("unknown option '" + argument + "'");
        }
        if (!hasValue) {
            if (i + 1 == arguments.size()) {
                throw UsageError(argument + " needs a value");
            }
            // Otherwise the following argument is the value, even when it begins with '-'.
            value = arguments[++i];
        }
        // A repeated option overwrites the earlier value, except --param, whose handler appends.
        handler->second(value);
    }

    // --help skips the combination checks, so it works with nothing else given.
    if (options.help) {
        return options;
    }
    // With --info or --list-params no output file is needed and the input is optional.
    if (options.rendersAudio()) {
        if (options.input.empty()) {
            throw UsageError("no input MIDI file given");
        }
        if (options.output.empty()) {
            throw UsageError("no output file given (-o OUTPUT.wav)");
        }
        AudioFileWriter::validate(options.output, options.format);
    }
    return options;
}

const char* RenderOptions::usage()
{
    // The defaults this text states must agree with the member initialisers of RenderOptions and
    // the constants above.
    return "usage: sorrel-render [options] INPUT.mid -o OUTPUT.wav\n"
           "\n"
           "Plays a Standard MIDI File through a VST 2.4 instrument and writes the sound to a file.\n"
           "\n"
           "  -o, --output FILE     output file: .wav or .flac\n"
           "  --format 16|24|float  sample format (default 24; FLAC takes 16 or 24)\n"
           "  --plugin FILE.so      the instrument (default: Sorrel.so of this build)\n"
           "  --sr RATE             sample rate, 22050 to 192000 (default 44100)\n"
           "  --block FRAMES        frames per process call, 1 to 8192 (default 512)\n"
           "  --program N           select program N before playing\n"
           "  --bank FILE.fxb       load a bank file\n"
           "  --fxp FILE.fxp        load a program file into the current program\n"
           "  --param NAME=VALUE    set a parameter by name (any case) or index to a value\n"
           "                        from 0 to 1; may be repeated\n"
           "  --tail SECONDS        render on after the last event until the sound has stayed\n"
           "                        below -90 dBFS for half a second, at most SECONDS (default 5)\n"
           "  --list-params         list the parameters (index, name, display, label) and stop\n"
           "  --info                describe the plug-in and the MIDI file and stop\n"
           "  -q, --quiet           print errors only\n"
           "  -h, --help            show this text\n"
           "\n"
           "The bank, program, program file and parameters are applied in that order.\n";
}

} // namespace sorrel::render
