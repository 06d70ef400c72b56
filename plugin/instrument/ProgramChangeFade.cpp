#include "plugin/instrument/ProgramChangeFade.h"

#include "engine/core/Engine.h"
#include "plugin/instrument/VstInstrument.h"

#include <cstdint>

namespace sorrel::plugin {

namespace {

constexpr int kFadeMuteMs = 20;
constexpr int kFadeInMs = 20;

} // namespace

void ProgramChangeFade::start()
{
    fade_.start(instrument_.getSampleRate(), kFadeMuteMs, kFadeInMs, 0.0f);
    instrument_.getEngine()->setMute(true);
}

void ProgramChangeFade::send(int engineInput, float value, int offset)
{
    if (engineInput < 0 || fade_.hold(engineInput, value))
        return;
    instrument_.getEngine()->setParameter(static_cast<std::uint32_t>(offset), engineInput, value);
}

} // namespace sorrel::plugin
