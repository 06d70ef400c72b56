// What the instrument tells its editor. Every operation does nothing by default,
// so the instrument can run before (or without) an editor.
#pragma once

#include "plugin/instrument/Choices.h"

namespace sorrel::plugin {

class InstrumentListener {
public:
    virtual ~InstrumentListener() = default;

    virtual void onProgramChanged(int /*program*/) {}
    virtual void onProgramNameChanged(const char* /*name*/) {}
    virtual void onParameterChanged(int /*index*/, float /*value*/) {}
    virtual void onGlobalChanged(int /*index*/, float /*value*/) {}
    virtual void onControllerAssigned(int /*parameter*/, int /*controller*/) {}
    virtual void onEditedChanged(Edited /*edited*/) {}
    virtual void onNoteOn(int /*key*/, int /*velocity*/) {}
    virtual void onNoteOff(int /*key*/) {}
    virtual void onControlChangeReceived(int /*controller*/, int /*value*/) {}
    virtual void onAllSoundOff() {}
    virtual void onAllNotesReset() {}
    virtual void onTempoChanged(float /*tempo*/) {}
    virtual void onProgramWritten(int /*program*/) {}
    virtual void onUpdatesSuspended(Updates /*updates*/) {}
    // Now after notices were lost, so the editor catches up at once.
    virtual void onRefreshAll(Redraw /*redraw*/) {}
    // Around applying a chunk or a state file: before anything changes, and after
    // programs, buffers and the global block were replaced.
    virtual void onChunkLoading() {}
    virtual void onProgramsReloaded() {}
};

} // namespace sorrel::plugin
