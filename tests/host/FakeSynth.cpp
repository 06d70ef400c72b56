// A tiny VST 2.4 instrument for the host tests. Its output makes event
// delivery visible: left = level parameter + sum of held note numbers, right =
// the negative of that. It asks the host what a real synth asks and keeps the
// answers for the tests (see FakeSynthProbe.h).
#include "tests/host/FakeSynthProbe.h"
#include "plugin/vst2/abi/VstAbi.h"
#include "plugin/vst2/abi/VstExport.h"
#include "host/VstSysExEvent.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>

using fake_synth::Observations;

namespace {

// Sizes of the fixed tables below. kMaxPendingNotes caps how many note changes can wait between
// processEvents and the next render.
constexpr int kNumParams = 3;
constexpr int kNumPrograms = 2;
constexpr int kMaxPendingNotes = 64;

// Text the dispatcher hands out for a parameter's name and label requests, and whether
// effCanBeAutomated answers 1 for it.
struct ParameterInfo {
    const char* name;
    const char* label;
    bool automatable;
};

constexpr std::array<ParameterInfo, kNumParams> kParameters{{
    {"Level", "%", true},
    {"Cutoff", "Hz", true},
    {"Mode", "", false},
}};

constexpr std::array<const char*, kNumPrograms> kProgramNames{"Init", "Bright"};

// Counts instances made and not yet closed. It is raised in createFakeSynth, lowered on effClose
// and on the bad-magic path, and read through fakeSynthLiveInstances.
std::atomic<int> liveInstances{0};

// A note change waiting to be applied: the frame it takes effect at, and the note number to add
// (note on) or subtract (note off).
struct NoteChange {
    VstInt32 deltaFrames;
    int noteSumChange;
};

// One instance. effect.object points back here, so every entry point finds its state from the
// AEffect the host passes. seen holds what the probe hands to the tests.
struct FakeSynth {
    AEffect effect{};
    audioMasterCallback host = nullptr;
    Observations seen{};
    std::array<float, kNumParams> parameters{0.5f, 0.5f, 0.0f};
    VstInt32 program = 0;
    int heldNoteSum = 0;
    std::array<NoteChange, kMaxPendingNotes> pending{};
    int pendingCount = 0;

    // Passes this instance's own record, so the host can tell which plug-in is calling.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f)
    {
        return host(&effect, opcode, index, value, ptr, opt);
    }
};

// Valid only once createFakeSynth has set effect->object.
FakeSynth& self(AEffect* effect)
{
    return *static_cast<FakeSynth*>(effect->object);
}

// There is no length check: the host's buffer must hold the text and its terminator.
void copyText(void* destination, const char* text)
{
    std::strcpy(static_cast<char*>(destination), text);
}

// Level shows as a percent with one decimal (0.5 gives "50.0"). Cutoff shows as the value times
// 20000 with no decimals (0.5 gives "10000"). Any other index shows Saw below 0.5 and Square from
// 0.5 up, so the default 0.0 gives Saw.
void displayParameter(const FakeSynth& synth, VstInt32 index, char* text)
{
    const float value = synth.parameters[static_cast<std::size_t>(index)];
    switch (index) {
    case 0:
        std::sprintf(text, "%.1f", value * 100.0f);
        break;
    case 1:
        std::sprintf(text, "%.0f", 20.0f * 1000.0f * value);
        break;
    default:
        std::strcpy(text, value < 0.5f ? "Saw" : "Square");
        break;
    }
}

void receiveEvents(FakeSynth& synth, const VstEvents& events)
{
    // Only the first 32 events are recorded and scanned for notes. The count replaces the count
    // from any earlier call.
    synth.seen.eventCount = std::min(events.numEvents, fake_synth::kMaxEventsSeen);
    for (int i = 0; i < synth.seen.eventCount; ++i) {
        const VstEvent& event = *events.events[i];
        fake_synth::EventSeen& seen = synth.seen.events[i];
        // Cleared first, so fields that this event's type does not fill read as zero.
        seen = {};
        seen.type = event.type;
        seen.deltaFrames = event.deltaFrames;
        if (event.type == kVstSysExType) {
            const auto& sysex = reinterpret_cast<const sorrel::host::VstSysExEvent&>(event);
            seen.sysexBytes = sysex.dumpBytes;
            seen.sysexFirstByte = sysex.dumpBytes > 0 ? static_cast<unsigned char>(sysex.sysexDump[0]) : 0;
            continue;
        }
        if (event.type != kVstMidiType) {
            continue;
        }
        const auto& midi = reinterpret_cast<const VstMidiEvent&>(event);
        std::memcpy(seen.midi, midi.midiData, 3);
        const int kind = seen.midi[0] & 0xF0;
        // A note on with velocity 0 counts as a note off, so 0x90 60 0 subtracts 60.
        const bool noteOn = kind == 0x90 && seen.midi[2] > 0;
        const bool noteOff = kind == 0x80 || (kind == 0x90 && seen.midi[2] == 0);
        // Changes past 64 are dropped. pending is not cleared here, so the changes from two
        // processEvents calls before one render add up.
        if ((noteOn || noteOff) && synth.pendingCount < kMaxPendingNotes) {
            synth.pending[static_cast<std::size_t>(synth.pendingCount++)] = {
                event.deltaFrames, noteOn ? seen.midi[1] : -seen.midi[1]};
        }
    }
}

// Applies the pending note changes in the order received, each at its frame.
template <typename Write>
void render(FakeSynth& synth, float** outputs, VstInt32 frames, Write write)
{
    // The value argument carries the flags the synth asks for. The answer is recorded before
    // rendering so tests can see what the host gave.
    auto* time = reinterpret_cast<VstTimeInfo*>(synth.callHost(audioMasterGetTime, 0, kVstTempoValid | kVstPpqPosValid));
    ++synth.seen.timeAsked;
    synth.seen.timeAnswered = time != nullptr;
    synth.seen.lastTime = time != nullptr ? *time : VstTimeInfo{};

    // pending is walked in the order received, and the walk stops at the first change later than
    // the current frame, so a change listed after a later one waits with it. With level 0.5 and
    // note 60 on at frame 0, every frame gives 60.5 on the left and -60.5 on the right.
    int next = 0;
    for (VstInt32 frame = 0; frame < frames; ++frame) {
        while (next < synth.pendingCount && synth.pending[static_cast<std::size_t>(next)].deltaFrames <= frame) {
            synth.heldNoteSum += synth.pending[static_cast<std::size_t>(next++)].noteSumChange;
        }
        const float value = synth.parameters[0] + static_cast<float>(synth.heldNoteSum);
        write(outputs[0][frame], value);
        write(outputs[1][frame], -value);
    }
    // Changes at or past the block's end are applied after the block, so the held sum is right for
    // the next block and pending starts empty.
    while (next < synth.pendingCount) {
        synth.heldNoteSum += synth.pending[static_cast<std::size_t>(next++)].noteSumChange;
    }
    synth.pendingCount = 0;
}

void processReplacing(AEffect* effect, float**, float** outputs, VstInt32 frames)
{
    // Replacing overwrites the outputs; the accumulating process below adds to what is already
    // there.
    render(self(effect), outputs, frames, [](float& out, float value) { out = value; });
}

void processAccumulating(AEffect* effect, float**, float** outputs, VstInt32 frames)
{
    render(self(effect), outputs, frames, [](float& out, float value) { out += value; });
}

// Out-of-range indexes are ignored on set and read as 0.0 on get.
void setParameter(AEffect* effect, VstInt32 index, float value)
{
    if (index >= 0 && index < kNumParams) {
        self(effect).parameters[static_cast<std::size_t>(index)] = value;
    }
}

float getParameter(AEffect* effect, VstInt32 index)
{
    return index >= 0 && index < kNumParams ? self(effect).parameters[static_cast<std::size_t>(index)] : 0.0f;
}

VstIntPtr probe(FakeSynth& synth, VstInt32 action, VstIntPtr value, float opt)
{
    switch (action) {
    case fake_synth::kObserve:
        // The pointer stays valid while the instance lives; later calls change what it shows.
        return reinterpret_cast<VstIntPtr>(&synth.seen);
    // value is the parameter index and opt the new value, sent as one begin, automate and end
    // sequence.
    case fake_synth::kEditParameter:
        synth.callHost(audioMasterBeginEdit, static_cast<VstInt32>(value));
        synth.callHost(audioMasterAutomate, static_cast<VstInt32>(value), 0, nullptr, opt);
        synth.callHost(audioMasterEndEdit, static_cast<VstInt32>(value));
        return 1;
    case fake_synth::kResizeWindow:
        // The width travels as the index and the height as the value; opt is truncated to an
        // integer, so 200.5 gives 200.
        return synth.callHost(audioMasterSizeWindow, static_cast<VstInt32>(value), static_cast<VstIntPtr>(opt));
    default:
        return 0;
    }
}

bool validParameter(VstInt32 index)
{
    return index >= 0 && index < kNumParams;
}

VstIntPtr dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    FakeSynth& synth = self(effect);
    switch (opcode) {
    // Asks about one capability the host lists and one made-up name, so tests can check both
    // answers.
    case effOpen:
        synth.seen.canDoSendVstTimeInfo = synth.callHost(audioMasterCanDo, 0, 0, const_cast<char*>("sendVstTimeInfo"));
        synth.seen.canDoUnknown = synth.callHost(audioMasterCanDo, 0, 0, const_cast<char*>("makeCoffee"));
        return 0;
    case effClose:
        // The instance is freed before the count drops, and nothing touches synth after the
        // delete.
        delete &synth;
        --liveInstances;
        return 1;
    case effSetProgram:
        // The program is stored without a range check.
        synth.program = static_cast<VstInt32>(value);
        synth.callHost(audioMasterUpdateDisplay);
        return 0;
    case effGetProgram:
        return synth.program;
    case effGetParamName:
    case effGetParamLabel:
        // Name and label requests answer 0 whether or not any text was copied.
        if (!validParameter(index)) {
            return 0;
        }
        copyText(ptr, opcode == effGetParamName ? kParameters[static_cast<std::size_t>(index)].name
                                                : kParameters[static_cast<std::size_t>(index)].label);
        return 0;
    case effGetParamDisplay:
        if (validParameter(index)) {
            displayParameter(synth, index, static_cast<char*>(ptr));
        }
        return 0;
    case effCanBeAutomated:
        return validParameter(index) && kParameters[static_cast<std::size_t>(index)].automatable ? 1 : 0;
    case effGetProgramNameIndexed:
        // Only a valid program index gets a name and the answer 1.
        if (index < 0 || index >= kNumPrograms) {
            return 0;
        }
        copyText(ptr, kProgramNames[static_cast<std::size_t>(index)]);
        return 1;
    case effMainsChanged:
        // A nonzero value turns the plug-in on. Only then does it ask for the sample rate and
        // block size and say that it wants MIDI.
        if (value != 0) {
            synth.seen.sampleRateAnswer = synth.callHost(audioMasterGetSampleRate);
            synth.seen.blockSizeAnswer = synth.callHost(audioMasterGetBlockSize);
            synth.callHost(audioMasterWantMidi, 0, 1);
        }
        return 0;
    case effProcessEvents:
        // ptr must point at a VstEvents block.
        receiveEvents(synth, *static_cast<const VstEvents*>(ptr));
        return 1;
    case effGetEffectName:
    case effGetProductString:
        copyText(ptr, "Fake Synth");
        return 1;
    case effGetVendorString:
        copyText(ptr, "Sorrel Tests");
        return 1;
    case effGetVendorVersion:
        // This reads as 66051 in decimal.
        return 0x010203;
    case effGetVstVersion:
        return 2400;
    case effGetPlugCategory:
        return kPlugCategSynth;
    case fake_synth::kProbeOpcode:
        return probe(synth, index, value, opt);
    default:
        return 0;
    }
}

AEffect* createFakeSynth(audioMasterCallback host)
{
    // The version is asked before any record exists, as real plug-ins do.
    const VstIntPtr version = host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f);
    // When the version is 0, no instance is made and nothing is counted.
    if (version == 0) {
        return nullptr;
    }
    auto* synth = new FakeSynth;
    ++liveInstances;
    synth->host = host;
    synth->seen.hostVersion = version;
    AEffect& effect = synth->effect;
    effect.magic = kEffectMagic;
    effect.dispatcher = dispatcher;
    // process is the accumulating path and processReplacing the overwriting one. The two flags
    // below together give the value 0x110.
    effect.process = processAccumulating;
    effect.processReplacing = processReplacing;
    effect.setParameter = setParameter;
    effect.getParameter = getParameter;
    effect.numPrograms = kNumPrograms;
    effect.numParams = kNumParams;
    effect.numOutputs = 2;
    effect.flags = effFlagsCanReplacing | effFlagsIsSynth;
    effect.ioRatio = 1.0f;
    effect.object = synth;
    effect.uniqueID = fourCharCode("FkSy");
    effect.version = 7;
    // Asked with the record the host has not seen yet: effect.user is still null.
    synth->callHost(audioMasterGetProductString, 0, 0, synth->seen.hostProduct);
    synth->callHost(audioMasterGetVendorString, 0, 0, synth->seen.hostVendor);
    synth->seen.hostVendorVersion = synth->callHost(audioMasterGetVendorVersion);
    if (std::strcmp(synth->seen.hostProduct, fake_synth::kBadMagicProduct) == 0) {
        // The host must not touch such a record, so it cannot free it either.
        delete synth;
        --liveInstances;
        // Static, so the record outlives this call. Because it is zeroed, its magic is not
        // kEffectMagic.
        static AEffect notAnEffect{};
        return &notAnEffect;
    }
    return &effect;
}

} // namespace

extern "C" {

// Lets the tests check that every instance made was closed or rejected.
SORREL_VST_EXPORT int fakeSynthLiveInstances()
{
    return liveInstances.load();
}

#ifdef FAKE_SYNTH_MAIN_ONLY
// With FAKE_SYNTH_MAIN_ONLY, the entry is exported only under the symbol main instead of
// VSTPluginMain.
SORREL_VST_EXPORT AEffect* fakeSynthEntry(audioMasterCallback host) __asm__("main");
AEffect* fakeSynthEntry(audioMasterCallback host)
{
    return createFakeSynth(host);
}
#else
SORREL_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback host)
{
    return createFakeSynth(host);
}
#endif
}
