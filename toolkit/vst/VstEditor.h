// The editor a host opens: joins the host's editor interface to a toolkit
// window. open() starts the editor's UI thread, which connects to the display,
// creates the child window inside the host's window with its root layer, lets
// the derived editor build its layers (onOpen), and then dispatches the
// window's events and runs the timed redraw and onIdle every 16 ms. close()
// stops and joins that thread, which takes layers and window down first.
// Everything of the window belongs to the UI thread; other threads reach it
// through postToUiThread.
#pragma once

#include "toolkit/core/KeyListener.h"
#include "toolkit/core/Window.h"
#include "plugin/vst/AEffEditor.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class AudioEffect;

namespace sorrel::toolkit {

class EventLoop;

class VstEditor : public AEffEditor, public Window, public KeyListener {
public:
    static constexpr int kRedrawPeriodMs = 16;

    explicit VstEditor(AudioEffect* effect);
    ~VstEditor() override;

    AudioEffect* getEffect() const { return effect_; }
    // The editor rectangle at the display scale.
    bool getRect(ERect** rect) override;
    // False when the window cannot be made (no display, the parent is gone).
    bool open(void* parentWindow) override;
    void close() override;
    bool isOpen() const { return open_; }
    // Keys a host forwards, taken only while a text field edits.
    bool onKeyDown(VstInt32 character, VstIntPtr virtualKey, float modifiers) override;
    bool onKeyUp(VstInt32 character, VstIntPtr virtualKey, float modifiers) override;
    bool setKnobMode(VstInt32 mode) override;

    // Runs work on the UI thread at its next tick; false when the editor is closed. Any thread.
    bool postToUiThread(std::function<void()> work);
    // 1 or 2: SORREL_SCALE when set to one of them, else what the display asks for.
    static int chooseScale();

    // On the UI thread: the window and its root layer exist; build the layers.
    // False ends the opening.
    virtual bool onOpen() { return true; }
    // On the UI thread, before the layers and the window go.
    virtual void onClose() {}
    virtual void onIdle() {}
    // On the UI thread, before a press is routed: bring the controls up to values
    // that changed since the last tick, so that a drag starts from what the host has.
    virtual void onBeforePress() {}
    // The tick: posted work, the whole composite when the window asked for a
    // paint, then onIdle.
    virtual void timedRedraw();

    // Paints the rectangle of the composite at once.
    void invalidateRect(const Rect* rect) override;
    void onNativeEvent(const NativeEvent& event) override;

protected:
    // The editor's logical size, set by the derived editor before open.
    void setEditorRect(const Rect& rect) { editorRect_ = rect; }
    const Rect& getEditorRect() const { return editorRect_; }

private:
    void runUiThread(NativeHandle parent, int scale, std::promise<bool>* opened);
    void forwardKey(VstInt32 character, VstIntPtr virtualKey, bool down);

    AudioEffect* effect_;
    Rect editorRect_;
    ERect hostRect_{};
    std::atomic<bool> open_{false};
    std::thread thread_;
    std::unique_ptr<EventLoop> loop_;
    bool needsBlit_ = false;
    std::atomic<bool> textEditing_{false};
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

} // namespace sorrel::toolkit
