// The instrument as an LV2 plug-in: its ports, a run that feeds MIDI at its frames, the
// host's tempo and changed control ports to the instrument, and the State extension's
// save and restore of the bank chunk.
#pragma once

#include "plugin/instrument/Host.h"
#include "plugin/instrument/Instrument.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <memory>
#include <optional>
#include <vector>

namespace sorrel::lv2 {

class Plugin final : private plugin::Host {
public:
    // Null when the host offers no URID map or the instrument cannot start.
    static std::unique_ptr<Plugin> create(double sampleRate, const LV2_Feature* const* features);
    ~Plugin() override;

    void connect(std::uint32_t port, void* data);
    void activate() { instrument_.resume(); }
    void deactivate() { instrument_.suspend(); }
    void run(std::uint32_t frames);
    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    plugin::Instrument& instrument() { return instrument_; }

private:
    struct Uris {
        LV2_URID atomChunk;
        LV2_URID atomObject;
        LV2_URID atomBlank;
        LV2_URID atomFloat;
        LV2_URID atomDouble;
        LV2_URID atomInt;
        LV2_URID atomLong;
        LV2_URID midiEvent;
        LV2_URID timePosition;
        LV2_URID timeBeatsPerMinute;
        LV2_URID chunkKey;
    };

    explicit Plugin(const Uris& uris);

    void applyControls();
    void readTempo(const LV2_Atom_Object& object);
    void feedMidi(std::uint32_t frames);
    std::optional<double> numberOf(const LV2_Atom* atom) const;

    // plugin::Host
    std::optional<double> tempo() override { return tempo_; }
    void productString(char* text) override;
    void updateDisplay() override {}
    void wantMidi() override {}
    // An LV2 plug-in reports no automation: its editor writes the ports through the UI.
    void automate(int, float) override {}
    void beginEdit(int) override {}
    void endEdit(int) override {}
    bool resizeEditor(int, int) override { return false; }

    Uris uris_;
    plugin::Instrument instrument_{*this};
    const LV2_Atom_Sequence* events_ = nullptr;
    float* outputs_[2] = {};
    std::vector<const float*> controls_;
    // The values last taken from each control port; NaN until the first run.
    std::vector<float> taken_;
    std::optional<double> tempo_;
};

} // namespace sorrel::lv2
