// The mute around program changes and voice re-layouts, and the engine values held
// back while it is on.
#pragma once

#include "plugin/instrument/ProgramFade.h"

namespace sorrel::plugin {

class Instrument;

class ProgramChangeFade {
public:
    explicit ProgramChangeFade(Instrument& instrument) : instrument_(instrument) {}

    // Mutes the engine now; the level comes back after the mute and the fade-in.
    void start();
    // A value for an engine input, held while the mute is on.
    void send(int engineInput, float value, int offset);
    // Advances by one rendered block.
    ProgramFade::Step advance(int frames) { return fade_.advance(frames); }
    const ProgramFade& state() const { return fade_; }

    // Calls apply(input, value) for every held value and forgets it.
    template <typename Apply>
    void releaseHeld(Apply apply)
    {
        fade_.releaseHeld(apply);
    }
    void clearHeld() { fade_.clearHeld(); }

private:
    Instrument& instrument_;
    ProgramFade fade_;
};

} // namespace sorrel::plugin
