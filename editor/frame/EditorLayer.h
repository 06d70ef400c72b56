// A layer of the editor: it knows the editor and the plug-in, listens to its own
// controls, and takes the editor's notices. Its idle work is skipped while it is
// suspended and starts with a full reload of its controls when one was asked for.
#pragma once

#include "toolkit/core/ControlListener.h"
#include "toolkit/core/Layer.h"

namespace sorrel::plugin { class EditorPort; }
namespace sorrel::toolkit { class Bitmap; }

namespace sorrel::editor {

class Frame;

class EditorLayer : public sorrel::toolkit::Layer, public sorrel::toolkit::ControlListener {
public:
    static constexpr int kHandCursor = 10;
    static constexpr int kArrowCursor = 0;

    virtual bool create(int x, int y, Frame* editor);
    virtual void idle(int elapsedMs) { (void)elapsedMs; }
    virtual void drawBackground() {}
    virtual void setControlFromParameter(int index, float value, toolkit::Dirty markDirty)
    {
        (void)index, (void)value, (void)markDirty;
    }
    virtual void setControlFromGlobal(int index, float value) { (void)index, (void)value; }
    virtual void onControllerAssigned(int parameter, int controller) { (void)parameter, (void)controller; }
    virtual void onProgramChanged(int program) { (void)program; }
    virtual void onProgramNameChanged(const char* name) { (void)name; }
    virtual void onNoteOn(int note, int velocity) { (void)note, (void)velocity; }
    virtual void onNoteOff(int note) { (void)note; }
    virtual void onControllerReceived(int controller, int value) { (void)controller, (void)value; }
    virtual void onAllNotesReset() {}
    virtual void onTempoChanged(float tempo) { (void)tempo; }
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;

    // Every control from the plug-in's values, then the background; shown layers
    // are redrawn.
    void refreshNow();
    // At the next idle, or at once when asked.
    void refreshLater(toolkit::Paint now);
    // The layer's idle work, as the editor gives it.
    void runIdle(int elapsedMs);
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool isSuspended() const { return suspended_; }
    bool isRefreshRequested() const { return refreshRequested_; }

    using sorrel::toolkit::Layer::create;

protected:
    // Images of the editor's table at the window's scale (null when missing).
    const sorrel::toolkit::Bitmap* imageAt(int index) const;
    // The instrument, as the editor sees it.
    plugin::EditorPort& port() const;

    Frame* editor_ = nullptr;

private:
    bool suspended_ = false;
    bool refreshRequested_ = false;
};

} // namespace sorrel::editor
