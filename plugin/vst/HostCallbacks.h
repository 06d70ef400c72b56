// The instrument's host, as a VST 2 host answers through the effect's callback.
#pragma once

#include "plugin/instrument/Host.h"

class AudioEffectX;

namespace sorrel::plugin {

class HostCallbacks final : public Host {
public:
    explicit HostCallbacks(AudioEffectX& effect) : effect_(effect) {}

    std::optional<double> tempo() override;
    void productString(char* text) override;
    void updateDisplay() override;
    void wantMidi() override;
    void automate(int index, float value) override;
    void beginEdit(int index) override;
    void endEdit(int index) override;

private:
    AudioEffectX& effect_;
};

} // namespace sorrel::plugin
