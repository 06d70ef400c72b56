// A layer of the editor: it knows the editor and the plug-in, listens to its own
// controls, and takes the editor's notices. Its idle work is skipped while it is
// suspended and starts with a full reload of its controls when one was asked for.
#pragma once

#include "toolkit/controls/ControlListener.h"
#include "toolkit/core/Layer.h"

class CM4417Vst;
namespace sorrel::toolkit { class Bitmap; }
class CM4417VstEditor;

class CM4417LayerBase : public sorrel::toolkit::Layer, public sorrel::toolkit::ControlListener {
public:
    static constexpr int kHandCursor = 10;
    static constexpr int kArrowCursor = 0;

    virtual bool create(int x, int y, CM4417VstEditor* editor, CM4417Vst* plugin);
    virtual void Idle(int elapsedMs) { (void)elapsedMs; }
    virtual void drawBackground() {}
    virtual void SetControlFromParameter(int index, float value, bool fromPlugin)
    {
        (void)index, (void)value, (void)fromPlugin;
    }
    virtual void SetControlFromGlobal(int index, float value, bool flag) { (void)index, (void)value, (void)flag; }
    virtual void OnControllerAssigned(int parameter, int controller) { (void)parameter, (void)controller; }
    virtual void OnProgramChanged(int program, bool flag) { (void)program, (void)flag; }
    virtual void OnProgramNameChanged(const char* name, bool flag) { (void)name, (void)flag; }
    virtual void OnNoteOn(int note, int velocity) { (void)note, (void)velocity; }
    virtual void OnNoteOff(int note) { (void)note; }
    virtual void OnControllerReceived(int controller, int value) { (void)controller, (void)value; }
    virtual void OnAllNotesReset() {}
    virtual void OnTempoChanged(float tempo) { (void)tempo; }
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;

    // Every control from the plug-in's values, then the background; shown layers
    // are redrawn.
    void refreshNow();
    // At the next idle, or at once when asked.
    void RefreshLater(bool now);
    // The layer's idle work, as the editor gives it.
    void RunIdle(int elapsedMs);
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool IsSuspended() const { return suspended_; }
    bool IsRefreshRequested() const { return refreshRequested_; }

    using sorrel::toolkit::Layer::create;

protected:
    // Images of the editor's table at the window's scale (null when missing).
    const sorrel::toolkit::Bitmap* Image(int index) const;

    CM4417VstEditor* editor_ = nullptr;
    CM4417Vst* plugin_ = nullptr;

private:
    bool suspended_ = false;
    bool refreshRequested_ = false;
};
