/*
 * A fade counted in frames, moving from Idle to Muted to FadingIn and back to Idle. start() turns
 * milliseconds into frames. hold() keeps the latest value for each engine input while Muted.
 * advance() reports each transition once.
 */
#include "plugin/instrument/ProgramFade.h"

namespace sorrel::plugin {

void ProgramFade::start(float sampleRate, int muteMs, int fadeMs, float level)
{
    const std::int32_t rate = static_cast<std::int32_t>(sampleRate);
    // Integer maths truncates: 44100 Hz and 20 ms give 882 frames.
    countdown = rate * muteMs / 1000;
    fadeLength = rate * fadeMs / 1000;
    muteLevel = level;
    current = State::Muted;
}

bool ProgramFade::hold(int engineInput, float value)
{
    // Nothing is held outside Muted, including during the fade-in.
    if (current != State::Muted || engineInput < 0 || engineInput >= kEngineInputs)
        return false;
    // A later value replaces an earlier one, so only the last value for each input is handed over.
    heldValues[engineInput] = value;
    held[engineInput] = true;
    return true;
}

ProgramFade::Step ProgramFade::advance(int frames)
{
    switch (current) {
    case State::Muted:
        // The countdown keeps running below zero, and the fade ends once it reaches -fadeLength.
        // With 882 and 882 in blocks of 512: 370, then -142 (MuteEnded), then -654, then -1166
        // (FadeEnded).
        countdown -= frames;
        if (countdown <= 0) {
            current = State::FadingIn;
            return Step::MuteEnded;
        }
        return Step::None;
    case State::FadingIn:
        countdown -= frames;
        if (countdown <= -fadeLength) {
            // The level is set to 1 only at the end of the fade.
            muteLevel = 1.0f;
            current = State::Idle;
            return Step::FadeEnded;
        }
        return Step::None;
    case State::Idle:
        break;
    }
    return Step::None;
}

void ProgramFade::clearHeld()
{
    held.fill(false);
    heldValues.fill(0.0f);
}

} // namespace sorrel::plugin
