// The instrument's host, as a VST 2 host answers through the effect's callback.
#pragma once

#include "plugin/instrument/Host.h"

namespace sorrel::vst2 {

class EffectX;

class HostCallbacks final : public plugin::Host {
public:
    explicit HostCallbacks(EffectX& effect) : effect_(effect) {}

    std::optional<double> tempo() override;
    void productString(char* text) override;
    void updateDisplay() override;
    void wantMidi() override;
    void automate(int index, float value) override;
    void beginEdit(int index) override;
    void endEdit(int index) override;
    bool resizeEditor(int width, int height) override;

private:
    EffectX& effect_;
};

} // namespace sorrel::vst2
