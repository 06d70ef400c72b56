// The LV2 adapter driven as an LV2 host drives it: MIDI and time:Position in an atom
// sequence, control ports, and state saved and restored through the State extension;
// the same MIDI through the VST 2.4 adapter gives the same samples.
#include "plugin/lv2/ControlPorts.h"
#include "plugin/lv2/Plugin.h"
#include "plugin/lv2/Uris.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/records/ParameterTable.h"
#include "plugin/vst2/Adapter.h"
#include "tests/support/DataFolders.h"
#include "tests/support/MidiEventBlock.h"

#include <lv2/atom/forge.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using sorrel::kParamVcfCutoff;
using sorrel::kParamVolume;
using sorrel::lv2::ControlPort;
using sorrel::lv2::Plugin;

constexpr double kRate = 44100.0;
constexpr std::uint32_t kFrames = 256;

// Hands out URIDs from 1 in the order URIs are first asked for. `emplace` leaves an existing entry
// alone, so a URI asked for again keeps its first id.
class UridMap {
public:
    // The map's handle is `this`, so the object must stay where it is once its features or map
    // have been handed out.
    UridMap() : map_{this, &UridMap::map} {}
    const LV2_Feature* const* features() { return features_.data(); }
    LV2_URID_Map* map() { return &map_; }

private:
    static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& ids = static_cast<UridMap*>(handle)->ids_;
        return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
    }

    std::map<std::string, LV2_URID> ids_;
    LV2_URID_Map map_;
    LV2_Feature feature_{LV2_URID__map, &map_};
    // The feature array ends in a null pointer, as LV2 feature lists must.
    std::array<const LV2_Feature*, 2> features_{&feature_, nullptr};
};

// One block's atom sequence, written with the atom forge.
class EventSequence {
public:
    explicit EventSequence(LV2_URID_Map* map) : map_(map)
    {
        // `clear()` points the forge at the buffer and opens a new sequence, so each block starts
        // with no events.
        lv2_atom_forge_init(&forge_, map);
        clear();
    }
    void clear()
    {
        lv2_atom_forge_set_buffer(&forge_, buffer_.data(), buffer_.size());
        lv2_atom_forge_sequence_head(&forge_, &frame_, 0);
    }
    // Writes one 3-byte MIDI event atom at the given frame, inside the open sequence.
    void midi(std::int64_t frame, std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        const std::uint8_t bytes[3] = {status, data1, data2};
        lv2_atom_forge_frame_time(&forge_, frame);
        lv2_atom_forge_atom(&forge_, 3, urid(LV2_MIDI__MidiEvent));
        lv2_atom_forge_write(&forge_, bytes, 3);
    }
    // Writes a `time:Position` object that carries only `beatsPerMinute`.
    void tempo(std::int64_t frame, float beatsPerMinute)
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time(&forge_, frame);
        lv2_atom_forge_object(&forge_, &object, 0, urid(LV2_TIME__Position));
        lv2_atom_forge_key(&forge_, urid(LV2_TIME__beatsPerMinute));
        lv2_atom_forge_float(&forge_, beatsPerMinute);
        lv2_atom_forge_pop(&forge_, &object);
    }
    void* data() { return buffer_.data(); }

private:
    // Maps through the same map the plugin receives, so the test and the plugin agree on ids.
    LV2_URID urid(const char* uri) { return map_->map(map_->handle, uri); }

    LV2_URID_Map* map_;
    LV2_Atom_Forge forge_{};
    LV2_Atom_Forge_Frame frame_{};
    alignas(8) std::array<std::uint8_t, 4096> buffer_{};
};

// State as a host keeps it between save and restore.
struct StoredState {
    // Keyed by URID; each key holds the atom type and a copy of the bytes. `store` overwrites a
    // key that is already there.
    std::map<LV2_URID, std::pair<std::uint32_t, std::vector<std::uint8_t>>> values;

    static LV2_State_Status store(LV2_State_Handle handle, std::uint32_t key, const void* value, std::size_t size,
                                  std::uint32_t type, std::uint32_t)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(value);
        static_cast<StoredState*>(handle)->values[key] = {type, std::vector<std::uint8_t>(bytes, bytes + size)};
        return LV2_STATE_SUCCESS;
    }
    // Returns null for an unknown key. Otherwise it returns a pointer into the stored vector,
    // which stays valid until that entry is changed, and reports the value as POD and portable.
    static const void* retrieve(LV2_State_Handle handle, std::uint32_t key, std::size_t* size, std::uint32_t* type,
                                std::uint32_t* flags)
    {
        auto& values = static_cast<StoredState*>(handle)->values;
        const auto found = values.find(key);
        if (found == values.end())
            return nullptr;
        *size = found->second.second.size();
        *type = found->second.first;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return found->second.second.data();
    }
};

// The parameter must have a port in `controlPorts()`.
const ControlPort& portOf(int parameter)
{
    const auto& ports = sorrel::lv2::controlPorts();
    return *std::find_if(ports.begin(), ports.end(), [parameter](const ControlPort& port) { return port.parameter == parameter; });
}

class Lv2Plugin : public ::testing::Test {
protected:
    // An instance with its event and audio ports connected; control ports only when asked.
    std::unique_ptr<Plugin> make()
    {
        auto plugin = Plugin::create(kRate, uris.features());
        EXPECT_NE(plugin, nullptr);
        plugin->connect(sorrel::lv2::kEventsPort, events.data());
        plugin->connect(sorrel::lv2::kLeftPort, left.data());
        plugin->connect(sorrel::lv2::kRightPort, right.data());
        plugin->activate();
        return plugin;
    }
    // Runs one block, clears the events for the next block, and returns left then right, 512
    // values in all.
    std::vector<float> run(Plugin& plugin)
    {
        plugin.run(kFrames);
        events.clear();
        std::vector<float> both(left.begin(), left.end());
        both.insert(both.end(), right.begin(), right.end());
        return both;
    }
    // The instrument's whole-bank chunk, used to compare complete states.
    std::vector<std::uint8_t> chunk(Plugin& plugin)
    {
        void* data = nullptr;
        const int size = plugin.instrument().getChunk(&data, sorrel::plugin::StateKind::Bank);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return std::vector<std::uint8_t>(bytes, bytes + size);
    }

    // Declared before `events`, and `uris` before `events`, so the map exists when the sequence is
    // built from it.
    sorrel::test::DataFolders folders;
    UridMap uris;
    EventSequence events{uris.map()};
    std::array<float, kFrames> left{};
    std::array<float, kFrames> right{};
};

TEST_F(Lv2Plugin, PlaysTheVstAdaptersSamplesForTheSameMidi)
{
    auto lv2 = make();
    // The VST adapter gets a host callback that answers 0 to everything.
    sorrel::vst2::Adapter vst([](AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) -> VstIntPtr { return 0; });
    ASSERT_TRUE(vst.initialize());
    vst.setSampleRate(static_cast<float>(kRate));
    vst.setBlockSize(kFrames);
    vst.resume();

    // A chord whose notes start inside blocks, a release and a program change.
    struct Note { int block; int frame; std::uint8_t status; std::uint8_t key; std::uint8_t velocity; };
    // Status 0x90 is note-on, 0x80 note-off and 0xC0 a change to program 4, all on channel 0.
    // Frames 17, 200 and 255 fall inside blocks, and 255 is the last frame of a block.
    const Note notes[] = {{0, 17, 0x90, 60, 100}, {0, 200, 0x90, 64, 90}, {3, 5, 0x90, 67, 110},
                          {20, 128, 0x80, 60, 0}, {30, 255, 0xC0, 4, 0}, {31, 1, 0x90, 48, 127}};
    float vstLeft[kFrames];
    float vstRight[kFrames];
    float* vstOutputs[2] = {vstLeft, vstRight};
    double loudest = 0.0;
    // Each block gets the same events through both adapters, and both channels must match to the
    // last bit.
    for (int block = 0; block < 60; ++block) {
        sorrel::test::MidiEventBlock vstEvents;
        for (const Note& note : notes) {
            if (note.block != block)
                continue;
            events.midi(note.frame, note.status, note.key, note.velocity);
            vstEvents.add(note.frame, note.status, note.key, note.velocity);
        }
        vst.processEvents(vstEvents.events());
        vst.processReplacing(nullptr, vstOutputs, kFrames);
        const std::vector<float> played = run(*lv2);
        for (std::uint32_t i = 0; i < kFrames; ++i) {
            ASSERT_EQ(played[i], vstLeft[i]) << "block " << block << " frame " << i;
            ASSERT_EQ(played[kFrames + i], vstRight[i]) << "block " << block << " frame " << i;
            loudest = std::max(loudest, std::abs(static_cast<double>(played[i])));
        }
        if (block == 0) {
            // The first 17 left samples of block 0, before the note at frame 17, must be exactly
            // zero.
            EXPECT_EQ(std::count(played.begin(), played.begin() + 17, 0.0f), 17) << "silent before the first note";
        }
    }
    EXPECT_GT(loudest, 0.01);
    // The program change sent at the last frame of block 30 has taken effect.
    EXPECT_EQ(lv2->instrument().programs().current(), 4);
}

TEST_F(Lv2Plugin, EveryControlPortMapsItsRangeOntoItsParameter)
{
    // For each port: a valid range and default; the minimum and maximum map to parameters and back
    // exactly; values above the maximum clamp; NaN maps like the default; and the symbol's first
    // character is a lowercase letter, digit or underscore.
    for (const ControlPort& port : sorrel::lv2::controlPorts()) {
        SCOPED_TRACE(port.name);
        EXPECT_LT(port.minimum, port.maximum);
        EXPECT_GE(port.defaultValue, port.minimum);
        EXPECT_LE(port.defaultValue, port.maximum);
        EXPECT_EQ(sorrel::lv2::portValue(port, sorrel::lv2::parameterValue(port, port.minimum)), port.minimum);
        EXPECT_EQ(sorrel::lv2::portValue(port, sorrel::lv2::parameterValue(port, port.maximum)), port.maximum);
        EXPECT_EQ(sorrel::lv2::parameterValue(port, port.maximum + 100.0f), sorrel::lv2::parameterValue(port, port.maximum));
        EXPECT_EQ(sorrel::lv2::parameterValue(port, NAN), sorrel::lv2::parameterValue(port, port.defaultValue));
        EXPECT_NE(port.symbol.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), 0u);
    }
}

TEST_F(Lv2Plugin, ChangedPortsSetTheirParametersAndPortsLeftAloneDoNotUndoProgramChanges)
{
    auto plugin = make();
    const ControlPort& volume = portOf(kParamVolume);
    float volumeValue = 5.0f;
    // The port index is the first control port plus the entry's position in `controlPorts()`.
    const int volumePort = sorrel::lv2::kFirstControlPort +
                           static_cast<int>(&volume - sorrel::lv2::controlPorts().data());
    plugin->connect(static_cast<std::uint32_t>(volumePort), &volumeValue);
    run(*plugin);
    // A port value of 5 gives the parameter 0.5 on the first run.
    EXPECT_FLOAT_EQ(plugin->instrument().getParameter(kParamVolume), 0.5f);

    // The program change arrives while the port still holds 5. The next run must keep the
    // program's volume rather than apply the unchanged port again.
    events.midi(0, 0xC0, 7, 0);
    run(*plugin);
    const float programVolume = plugin->instrument().getParameter(kParamVolume);
    run(*plugin);
    EXPECT_EQ(plugin->instrument().programs().current(), 7);
    EXPECT_EQ(plugin->instrument().getParameter(kParamVolume), programVolume);

    // A port value that changes is applied, giving 1.0.
    volumeValue = 10.0f;
    run(*plugin);
    EXPECT_FLOAT_EQ(plugin->instrument().getParameter(kParamVolume), 1.0f);
}

TEST_F(Lv2Plugin, TheHostsTempoReachesTheInstrument)
{
    auto plugin = make();
    // A 96 BPM position at frame 0 of one block must reach the instrument's host tempo.
    events.tempo(0, 96.0f);
    run(*plugin);
    EXPECT_FLOAT_EQ(plugin->instrument().tempo().hostTempo(), 96.0f);
}

TEST_F(Lv2Plugin, StateRestoresTheWholeInstrumentAndBadStateChangesNothing)
{
    auto saved = make();
    saved->instrument().setProgram(9);
    saved->instrument().setProgramName("Saved in LV2");
    saved->instrument().setParameter(kParamVcfCutoff, 0.25f);
    StoredState state;
    // Program 9, a new name and a cutoff change are saved into the host-side store.
    ASSERT_EQ(saved->save(StoredState::store, &state), LV2_STATE_SUCCESS);

    auto restored = make();
    ASSERT_EQ(restored->restore(StoredState::retrieve, &state), LV2_STATE_SUCCESS);
    EXPECT_EQ(chunk(*restored), chunk(*saved));
    // The restored instance must have the same bank and render the same block as the saved one.
    EXPECT_EQ(run(*restored), run(*saved));

    // Damaged, foreign, mistyped and missing state: refused, the instance as it was.
    auto target = make();
    target->instrument().setProgram(3);
    const std::vector<std::uint8_t> before = chunk(*target);
    // A reference into the first stored value, so each edit below changes what `retrieve` returns.
    auto& [type, bytes] = state.values.begin()->second;
    const std::vector<std::uint8_t> whole = bytes;
    const auto refused = [&](LV2_State_Status expected) {
        EXPECT_EQ(target->restore(StoredState::retrieve, &state), expected);
        EXPECT_EQ(chunk(*target), before);
    };
    // (A chunk cut after its header is padded, as hosts' chunks always were: not refused.)
    bytes.assign(whole.begin(), whole.begin() + 15);
    // A value cut to its first 15 bytes is refused.
    refused(LV2_STATE_ERR_UNKNOWN);
    // A value of the right length but all 0x5A is refused, and so is one whose first byte is
    // changed.
    bytes.assign(whole.size(), 0x5a);
    refused(LV2_STATE_ERR_UNKNOWN);
    bytes = whole;
    bytes[0] = 'x';
    refused(LV2_STATE_ERR_UNKNOWN);
    bytes = whole;
    // A changed type is refused as a bad type, and a missing value as a missing property. Each
    // time, the target's bank must stay as it was.
    ++type;
    refused(LV2_STATE_ERR_BAD_TYPE);
    state.values.clear();
    refused(LV2_STATE_ERR_NO_PROPERTY);
}

// Creation fails without the host's URID map, whether the feature list is empty or null.
TEST(Lv2PluginCreation, NeedsTheHostsUridMap)
{
    sorrel::test::DataFolders folders;
    const LV2_Feature* none[] = {nullptr};
    EXPECT_EQ(Plugin::create(kRate, none), nullptr);
    EXPECT_EQ(Plugin::create(kRate, nullptr), nullptr);
}

} // namespace
