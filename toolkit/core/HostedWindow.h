// A window that lives inside a window the host owns. attach() starts the
// window's UI thread, which connects to the display, creates the child window
// inside the host's window with its root layer, lets the derived window build
// its layers (onOpen), and then dispatches the window's events and runs the
// timed redraw and onIdle every 16 ms. detach() stops and joins that thread,
// which takes layers and window down first. Where the system keeps a child window
// on its parent's thread (Windows), the thread that attaches is the UI thread
// instead: the host's message loop brings the events and the window's timer the
// tick, and detach must come from that thread. Everything of the window belongs to
// the UI thread; other threads reach it through postToUiThread.
#pragma once

#include "toolkit/core/KeyListener.h"
#include "toolkit/core/Window.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sorrel::toolkit {

class EventLoop;

class HostedWindow : public Window, public KeyListener {
public:
    static constexpr int kRedrawPeriodMs = 16;

    HostedWindow();
    ~HostedWindow() override;

    // False when the window cannot be made (no display, the parent is gone).
    bool attach(NativeHandle parent);
    void detach();
    bool isAttached() const { return attached_; }
    // Whether a text field edits, as of the UI thread's last event or tick. Any thread.
    bool isTextEditing() const { return textEditing_; }
    // The logical size, set by the derived window before attach.
    const Rect& editorRect() const { return editorRect_; }

    // Hands a key the host forwarded to the UI thread: the key event (none when
    // its key is 0), then, on a key-down, the character typed (none when 0).
    void forwardKey(const NativeEvent& key, std::uint32_t typed);
    // Runs work on the UI thread at its next tick; false when the window is detached. Any thread.
    bool postToUiThread(std::function<void()> work);
    // The scale the window opens at: SORREL_SCALE when it names one, else the
    // user's choice when there is one, else what the display asks for (ScaleChoice.h). Any thread.
    Scale chooseScale() const;
    // The scale the user chose for this window, if any. Any thread.
    virtual std::optional<Scale> userScale() const { return std::nullopt; }

    // On the UI thread: the window and its root layer exist; build the layers.
    // False ends the attaching.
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
    void setEditorRect(const Rect& rect) { editorRect_ = rect; }

private:
    void runUiThread(NativeHandle parent, Scale scale, std::promise<bool>* opened);
    // Window, routers and layers made and taken down on the calling thread.
    bool openOnThisThread(NativeHandle parent, Scale scale);
    void closeOnThisThread(bool opened);

    Rect editorRect_;
    std::atomic<bool> attached_{false};
    bool onCallerThread_ = false;
    std::thread thread_;
    std::unique_ptr<EventLoop> loop_;
    bool needsBlit_ = false;
    std::atomic<bool> textEditing_{false};
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

} // namespace sorrel::toolkit
