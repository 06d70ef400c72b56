/*
 * Runs the instrument as an LV2 plug-in. create finds the URID map and maps the needed URIs, and
 * connect records the port buffers. Each run pushes changed control ports, host tempo and MIDI
 * into the instrument, then renders stereo output that replaces the buffers. Each port's value is
 * compared with the last value taken from it, so only ports that moved set parameters. State is
 * the bank chunk, stored as an atom chunk under one key; restore loads it and marks the current
 * port values as already taken.
 */
#include "plugin/lv2/Plugin.h"

#include "plugin/lv2/ControlPorts.h"
#include "plugin/lv2/Uris.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace sorrel::lv2 {

namespace {

// Scans the null-terminated feature list for the URID map; a null list gives null.
const LV2_URID_Map* findMap(const LV2_Feature* const* features)
{
    for (int i = 0; features != nullptr && features[i] != nullptr; ++i)
        if (std::strcmp(features[i]->URI, LV2_URID__map) == 0)
            return static_cast<const LV2_URID_Map*>(features[i]->data);
    return nullptr;
}

} // namespace

std::unique_ptr<Plugin> Plugin::create(double sampleRate, const LV2_Feature* const* features)
{
    const LV2_URID_Map* map = findMap(features);
    // No instance is made without a map or with a sample rate that is not positive; the negated
    // comparison also rejects NaN.
    if (map == nullptr || !(sampleRate > 0.0))
        return nullptr;
    const auto urid = [map](const char* uri) { return map->map(map->handle, uri); };
    const Uris uris{urid(LV2_ATOM__Chunk),         urid(LV2_ATOM__Object),       urid(LV2_ATOM__Blank),
                    urid(LV2_ATOM__Float),         urid(LV2_ATOM__Double),       urid(LV2_ATOM__Int),
                    urid(LV2_ATOM__Long),          urid(LV2_MIDI__MidiEvent),    urid(LV2_TIME__Position),
                    urid(LV2_TIME__beatsPerMinute), urid(kChunkKeyUri)};
    std::unique_ptr<Plugin> plugin(new Plugin(uris));
    // If initialisation fails, the partly made plug-in is dropped and null is returned.
    if (!plugin->instrument_.initialize())
        return nullptr;
    plugin->instrument_.setSampleRate(static_cast<float>(sampleRate));
    return plugin;
}

// taken_ starts as NaN for every port, so the first run applies each connected port's value unless
// that value is NaN too.
Plugin::Plugin(const Uris& uris)
    : uris_(uris),
      controls_(controlPorts().size(), nullptr),
      taken_(controlPorts().size(), std::numeric_limits<float>::quiet_NaN())
{
}

Plugin::~Plugin() = default;

void Plugin::productString(char* text) { std::strcpy(text, "LV2 host"); }

// Unknown port indices are ignored; control port indices are checked against the size of the
// table.
void Plugin::connect(std::uint32_t port, void* data)
{
    if (port == kEventsPort)
        events_ = static_cast<const LV2_Atom_Sequence*>(data);
    else if (port == kLeftPort || port == kRightPort)
        outputs_[port - kLeftPort] = static_cast<float*>(data);
    else if (port >= kFirstControlPort && port - kFirstControlPort < controls_.size())
        controls_[port - kFirstControlPort] = static_cast<const float*>(data);
}

void Plugin::run(std::uint32_t frames)
{
    // Nothing renders until both outputs are connected; the event and control ports may stay
    // unconnected.
    if (frames == 0 || outputs_[0] == nullptr || outputs_[1] == nullptr)
        return;
    // The block size only grows, up to the largest frame count seen.
    if (static_cast<int>(frames) > instrument_.blockSize())
        instrument_.setBlockSize(static_cast<int>(frames));
    applyControls();
    feedMidi(frames);
    instrument_.render(outputs_, static_cast<int>(frames), plugin::Mixing::Replace);
}

// Only ports whose value moved reach the instrument, so that MIDI controllers, program
// changes and restored state are not undone by ports the host left alone.
void Plugin::applyControls()
{
    const std::vector<ControlPort>& ports = controlPorts();
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (controls_[i] == nullptr)
            continue;
        const float value = *controls_[i];
        // NaN never equals NaN, so it is compared by hand; without this, a NaN port would be
        // applied again on every run.
        if (value == taken_[i] || (std::isnan(value) && std::isnan(taken_[i])))
            continue;
        taken_[i] = value;
        instrument_.setParameter(ports[i].parameter, parameterValue(ports[i], value));
    }
}

void Plugin::feedMidi(std::uint32_t frames)
{
    if (events_ == nullptr)
        return;
    // A first pass over the sequence reads tempo from position objects before the MIDI pass.
    LV2_ATOM_SEQUENCE_FOREACH(events_, event)
    {
        if (event->body.type == uris_.atomObject || event->body.type == uris_.atomBlank)
            readTempo(*reinterpret_cast<const LV2_Atom_Object*>(&event->body));
    }
    instrument_.receiveMidiEvents([&](plugin::MidiIntake& midi, int) {
        LV2_ATOM_SEQUENCE_FOREACH(events_, event)
        {
            // Only MIDI events of 1 to 3 bytes are passed on, and missing data bytes are sent as
            // 0.
            if (event->body.type != uris_.midiEvent || event->body.size == 0 || event->body.size > 3)
                continue;
            const auto* bytes = static_cast<const std::uint8_t*>(LV2_ATOM_BODY_CONST(&event->body));
            // Event times are clamped into the block; for example, a time of 300 in a 256-frame
            // block becomes 255.
            const int offset = static_cast<int>(std::clamp<std::int64_t>(event->time.frames, 0, frames - 1));
            midi.receive(bytes[0], event->body.size > 1 ? bytes[1] : 0, event->body.size > 2 ? bytes[2] : 0, offset);
        }
    });
}

void Plugin::readTempo(const LV2_Atom_Object& object)
{
    if (object.body.otype != uris_.timePosition)
        return;
    const LV2_Atom* beatsPerMinute = nullptr;
    lv2_atom_object_get(&object, uris_.timeBeatsPerMinute, &beatsPerMinute, 0);
    // The tempo is kept only when the value is numeric and positive; otherwise the previous value
    // stays.
    if (const std::optional<double> bpm = numberOf(beatsPerMinute); bpm && *bpm > 0.0)
        tempo_ = bpm;
}

// Accepts the four numeric atom types; any other type, or a missing atom, gives no value.
std::optional<double> Plugin::numberOf(const LV2_Atom* atom) const
{
    if (atom == nullptr)
        return std::nullopt;
    if (atom->type == uris_.atomFloat)
        return reinterpret_cast<const LV2_Atom_Float*>(atom)->body;
    if (atom->type == uris_.atomDouble)
        return reinterpret_cast<const LV2_Atom_Double*>(atom)->body;
    if (atom->type == uris_.atomInt)
        return reinterpret_cast<const LV2_Atom_Int*>(atom)->body;
    if (atom->type == uris_.atomLong)
        return static_cast<double>(reinterpret_cast<const LV2_Atom_Long*>(atom)->body);
    return std::nullopt;
}

LV2_State_Status Plugin::save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
    void* data = nullptr;
    const int size = instrument_.getChunk(&data, plugin::StateKind::Bank);
    // A null or empty chunk is reported as an unknown error, and nothing is stored.
    if (data == nullptr || size <= 0)
        return LV2_STATE_ERR_UNKNOWN;
    // The bank chunk is stored as a plain, portable byte chunk under the chunk key.
    return store(handle, uris_.chunkKey, data, static_cast<std::size_t>(size), uris_.atomChunk,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Plugin::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    std::size_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    const void* data = retrieve(handle, uris_.chunkKey, &size, &type, &flags);
    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != uris_.atomChunk)
        return LV2_STATE_ERR_BAD_TYPE;
    // Sizes beyond int are refused before the cast, and a chunk the instrument rejects also gives
    // an unknown error.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        instrument_.setChunk(data, static_cast<int>(size), plugin::StateKind::Bank) == 0)
        return LV2_STATE_ERR_UNKNOWN;
    // The ports as they stand now are not changes to apply over the restored state.
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i] != nullptr)
            taken_[i] = *controls_[i];
    return LV2_STATE_SUCCESS;
}

} // namespace sorrel::lv2
