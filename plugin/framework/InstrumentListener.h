// What the plug-in object tells its editor. Every operation does nothing by default,
// so the plug-in can run before (or without) an editor.
#pragma once

namespace sorrel::plugin {

class InstrumentListener {
public:
    virtual ~InstrumentListener() = default;

    virtual void onProgramChanged(int /*program*/, bool /*flag*/) {}
    virtual void onProgramNameChanged(const char* /*name*/, bool /*redraw*/) {}
    virtual void onParameterChanged(int /*index*/, float /*value*/, bool /*flag*/) {}
    virtual void onGlobalChanged(int /*index*/, float /*value*/, bool /*flag*/) {}
    virtual void onControllerAssigned(int /*parameter*/, int /*controller*/) {}
    virtual void onModifiedChanged(bool /*edited*/) {}
    virtual void onNoteOn(int /*key*/, int /*velocity*/) {}
    virtual void onNoteOff(int /*key*/) {}
    virtual void onControlChangeReceived(int /*controller*/, int /*value*/) {}
    virtual void onAllSoundOff() {}
    virtual void onAllNotesReset() {}
    virtual void onTempoChanged(float /*tempo*/) {}
    virtual void onProgramWritten(int /*program*/) {}
    virtual void suspendUpdates(bool /*suspended*/) {}
    virtual void refreshAll(bool /*now*/) {}
    // Around applying a chunk or a state file: before anything changes, and after
    // programs, buffers and the global block were replaced.
    virtual void onChunkLoading() {}
    virtual void onProgramsReloaded() {}
};

} // namespace sorrel::plugin
