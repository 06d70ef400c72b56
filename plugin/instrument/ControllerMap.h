// Which MIDI controller moves which parameter: entries 0-95 of the global block's
// map, and whether the editor shows the assignments.
#pragma once

#include "plugin/instrument/Choices.h"

namespace sorrel::system { class File; }

namespace sorrel::plugin {

class Instrument;

class ControllerMap {
public:
    explicit ControllerMap(Instrument& instrument) : instrument_(instrument) {}

    // -1 when no controller moves the parameter.
    int controllerFor(int parameter) const;
    // The parameter a controller moves, or -1.
    int parameterFor(int controller) const;
    // The raw map entry for a controller number from MIDI.
    int mappedParameter(int controller) const;

    // The editor's thread: both take the instance lock, which keeps the map whole for
    // MIDI intake and keeps the instrument the one producer of editor notices.
    // A controller moves one parameter and a parameter has one controller.
    void assign(int parameter, int controller);
    void setParameterFor(int controller, int parameter);

    bool write(sorrel::system::File& file) const;
    // Applies a controller map file entry by entry, each under the lock.
    bool read(sorrel::system::File& file, ReadMode mode);

    Visibility assignmentsShown() const { return shown_; }
    void showAssignments(Visibility shown) { shown_ = shown; }

private:
    Instrument& instrument_;
    Visibility shown_ = Visibility::Hidden;
};

} // namespace sorrel::plugin
