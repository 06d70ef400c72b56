// What the instrument needs from whichever plug-in format hosts it.
#pragma once

#include <optional>

namespace sorrel::plugin {

class Host {
public:
    virtual ~Host() = default;

    // The host's tempo in beats per minute, when it knows one.
    virtual std::optional<double> tempo() = 0;
    // At most 63 characters and a terminating zero into text.
    virtual void productString(char* text) = 0;
    // Program names or values changed in a way the host should re-read.
    virtual void updateDisplay() = 0;
    // The instrument takes MIDI; hosts ask for it once the instrument runs.
    virtual void wantMidi() = 0;
    // A parameter the user changed, for the host to record; a gesture brackets a drag.
    virtual void automate(int index, float value) = 0;
    virtual void beginEdit(int index) = 0;
    virtual void endEdit(int index) = 0;
    // Asks the host to make the editor's window width x height pixels; false when it refuses.
    virtual bool resizeEditor(int width, int height) = 0;
};

} // namespace sorrel::plugin
