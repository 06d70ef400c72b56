/*
 * Binds a ProgramFade to the instrument's sample rate and engine. start() arms the fade and mutes
 * the engine. send() passes each engine value through the fade, which keeps it while the mute is
 * on.
 */
#include "plugin/instrument/ProgramChangeFade.h"

#include "engine/core/Engine.h"
#include "plugin/instrument/Instrument.h"

#include <cstdint>

namespace sorrel::plugin {

namespace {

constexpr int kFadeMuteMs = 20;
constexpr int kFadeInMs = 20;

} // namespace

void ProgramChangeFade::start()
{
    // 20 ms of mute, then 20 ms of fade-in, starting from level 0; at 48000 Hz that is 960 frames
    // each.
    fade_.start(instrument_.sampleRate(), kFadeMuteMs, kFadeInMs, 0.0f);
    instrument_.engine()->setMute(true);
}

void ProgramChangeFade::send(int engineInput, float value, int offset)
{
    // An engine input below 0 is dropped; a held value is sent later by whoever releases the fade.
    if (engineInput < 0 || fade_.hold(engineInput, value))
        return;
    instrument_.engine()->setParameter(static_cast<std::uint32_t>(offset), engineInput, value);
}

} // namespace sorrel::plugin
