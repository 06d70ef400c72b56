// The one path every parameter change takes, the values a program stores, and the
// parameters' texts for hosts.
#pragma once

#include "plugin/instrument/Choices.h"

#include <atomic>
#include <cstdint>

namespace sorrel::plugin {

class Instrument;

class ParameterChanges {
public:
    explicit ParameterChanges(Instrument& instrument) : instrument_(instrument) {}

    // Stores, sends and reports a change; Force::Yes sends values that did not change.
    void apply(int index, float value, int deltaFrames, Force force);
    // A program's value; the edit buffer's for a program out of range, the compare
    // buffer's for the current program.
    float storedValue(int program, int index) const;
    void formatDisplay(int index, float value, char* text) const;
    static bool isAutomatable(int index);
    // "---" out of range.
    static const char* label(int index);
    void copyHostName(int index, char* text) const;

    // The MIDI channel whose controllers the editor is not told about (OrchardHub
    // only); -1 for none. Read from any thread.
    int exclusionChannel() const { return exclusionChannel_; }
    void resetExclusionChannel() { exclusionChannel_ = -1; }

private:
    void storeValue(int index, float value);
    void storeAndNotify(int index, float value);
    void changeCommon(int index, float value, int deltaFrames);
    void changeArpeggio(float value, Force force);
    void changeHold(float value);
    void changeKeyAssign(float value, Force force);
    void changeVoicesTotal(float value);
    void changeVoicesUnison(float value);
    void changeExtModSource(int input, float value, int deltaFrames, Force force);
    void changeCompareTrigger();
    void changeExclusionChannel(float value);

    Instrument& instrument_;
    std::atomic<std::int32_t> exclusionChannel_{-1};
};

} // namespace sorrel::plugin
