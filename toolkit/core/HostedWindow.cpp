/*
 * Runs a child window inside the host's window, either on a UI thread of its own with an event
 * loop or, where the platform asks for it, on the thread that attaches, with the window's timer
 * giving the tick. attach builds the routers, the native window and the derived layers through
 * openOnThisThread, and detach or a failed open takes them down through closeOnThisThread, both
 * under the UI lock. In onNativeEvent an expose only marks the window for the next tick, a tick
 * runs timedRedraw, mouse events go to the routers and everything else goes to Window. Other
 * threads hand work to the UI thread through posted_, which postedMutex_ guards and each tick
 * drains.
 */
#include "toolkit/core/HostedWindow.h"

#include "toolkit/core/KeyRouter.h"
#include "toolkit/core/MouseRouter.h"
#include "toolkit/core/ScaleChoice.h"
#include "toolkit/core/Layer.h"
#include "toolkit/graphics/DrawContext.h"
#include "toolkit/platform/EventLoop.h"
#include "toolkit/platform/Log.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/UiLock.h"

#include <cstdlib>

namespace sorrel::toolkit {

namespace {

// Double clicks count as presses, so both run onBeforePress and can move the key focus to the
// editor.
bool isPress(EventKind kind) { return kind == EventKind::ButtonDown || kind == EventKind::ButtonDoubleClick; }

bool isMouse(EventKind kind)
{
    return isPress(kind) || kind == EventKind::ButtonUp || kind == EventKind::Motion ||
           kind == EventKind::Wheel;
}

} // namespace

HostedWindow::HostedWindow() = default;

HostedWindow::~HostedWindow() { detach(); }

Scale HostedWindow::chooseScale() const
{
    return toolkit::chooseScale(std::getenv("SORREL_SCALE"), userScale(), getPlatform().getDisplayScale());
}

bool HostedWindow::attach(NativeHandle parent)
{
    // A second attach without a detach moves the window: the first must not stay behind.
    detach();
    // A zero parent or an empty editorRect_ fails before any thread or window is made; the detach
    // above has still run, so an earlier window is gone even then.
    if (parent == 0 || editorRect_.isEmpty())
        return false;
    if (getPlatform().windowsLiveOnCallerThread()) {
        // The system keeps a child window on the thread of its parent's messages: the
        // host's thread is the UI thread, and the window's own timer gives the tick.
        if (!openOnThisThread(parent, chooseScale())) {
            // False skips onClose, since onOpen failed or never ran, but the window still closes
            // and the routers that openOnThisThread created are released.
            closeOnThisThread(false);
            return false;
        }
        getNativeWindow()->startTicks(kRedrawPeriodMs);
        onCallerThread_ = true;
        attached_ = true;
        return true;
    }
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    // The promise lives on this stack; the UI thread sets it exactly once and result.get blocks
    // until then, so the pointer outlives every use.
    thread_ = std::thread(&HostedWindow::runUiThread, this, parent, chooseScale(), &opened);
    // On failure the thread has already closed everything and is returning, so the join is short
    // and loop_ can be dropped here.
    if (!result.get()) {
        thread_.join();
        loop_.reset();
        return false;
    }
    attached_ = true;
    return true;
}

void HostedWindow::detach()
{
    // Cleared first so that postToUiThread refuses new work while the window comes down.
    attached_ = false;
    if (onCallerThread_) {
        onCallerThread_ = false;
        closeOnThisThread(true);
        return;
    }
    // Neither attached on this thread nor running a UI thread: there is nothing to undo, so a
    // second detach, or the destructor's after a failed attach, does nothing.
    if (!thread_.joinable())
        return;
    // quit makes step return false, so runUiThread leaves its loop and closes the window on its
    // own thread before the join returns.
    loop_->quit();
    thread_.join();
    // The thread is gone: its connection closes here.
    loop_.reset();
}

bool HostedWindow::openOnThisThread(NativeHandle parent, Scale scale)
{
    UiLock lock;
    // The routers exist before the window opens, so openWindow and onOpen find them;
    // closeOnThisThread releases them even when the open fails.
    MouseRouter::create();
    KeyRouter::create();
    // onOpen runs only when the native window opened, because && stops at the first false.
    const bool ready = Window::openWindow(parent, editorRect_.width(), editorRect_.height(), scale) && onOpen();
    // The first frame is painted at once rather than at the first tick.
    if (ready)
        redrawAll(Paint::Now);
    return ready;
}

void HostedWindow::closeOnThisThread(bool opened)
{
    UiLock lock;
    // onClose only follows a successful onOpen, so derived code never tears down layers it did not
    // build.
    if (opened)
        onClose();
    Window::closeWindow();
    // Cleared so that isTextEditing reads false on any thread once the window is gone.
    textEditing_ = false;
    KeyRouter::release();
    MouseRouter::release();
    // Work posted but not yet run is dropped, so it cannot run against the window of a later
    // attach.
    std::lock_guard posted(postedMutex_);
    posted_.clear();
}

void HostedWindow::runUiThread(NativeHandle parent, Scale scale, std::promise<bool>* opened)
{
    loop_ = getPlatform().openEventLoop();
    // Without an event loop the open fails before anything of the window is made.
    if (!loop_) {
        opened->set_value(false);
        return;
    }
    bool ready = false;
    loop_->guarded([&] { ready = openOnThisThread(parent, scale); });
    if (ready) {
        loop_->setTick([this] { timedRedraw(); }, kRedrawPeriodMs);
        // Set before the loop starts, so attach returns while this thread goes on running events
        // and ticks until quit.
        opened->set_value(true);
        while (loop_->step()) {
        }
    }
    // Runs whether or not the open succeeded; the promise gets false only after it, so a failed
    // attach joins a thread that has finished its cleanup.
    loop_->guarded([&] { closeOnThisThread(ready); });
    if (!ready)
        opened->set_value(false);
}

bool HostedWindow::postToUiThread(std::function<void()> work)
{
    // attached_ turns true only after the window has opened, so work posted during attach,
    // including from onOpen, is refused.
    if (!attached_)
        return false;
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
    return true;
}

void HostedWindow::timedRedraw()
{
    // The queue is swapped out under the lock and run outside it, so posted work may post again
    // without deadlock; what it posts runs at the next tick.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& item : work)
        item();
    // However many exposes came since the last tick, the client area is painted once.
    if (needsBlit_ && getRootLayer() != nullptr && getNativeWindow() != nullptr) {
        needsBlit_ = false;
        DrawContext context(*getNativeWindow());
        paintRect(context, getClientRect());
    }
    onIdle();
    // Refreshed after onIdle, which may start or end an edit.
    textEditing_ = getKeyFocus().isEditing();
}

void HostedWindow::invalidateRect(const Rect* rect)
{
    if (getNativeWindow() == nullptr)
        return;
    DrawContext context(*getNativeWindow());
    // A null rect paints the whole client area, at once rather than at the tick.
    paintRect(context, rect != nullptr ? *rect : getClientRect());
}

void HostedWindow::onNativeEvent(const NativeEvent& event)
{
    // Every native event is handled under the UI lock, the same lock that open and close take.
    UiLock lock;
    if (event.kind == EventKind::Expose) {
        needsBlit_ = true;
        return;
    }
    if (event.kind == EventKind::Tick) {
        timedRedraw();
        return;
    }
    // Keys and other non-mouse events go to Window unchanged; the editing flag is refreshed after
    // them because a key such as Enter can end an edit.
    if (!isMouse(event.kind)) {
        Window::onNativeEvent(event);
        textEditing_ = getKeyFocus().isEditing();
        return;
    }
    if (isPress(event.kind))
        onBeforePress();
    const bool handled = routeMouse(event);
    MouseRouter* mouse = MouseRouter::get();
    // For example, a click on empty background takes the key router's focus for this window, so
    // the following keys reach its KeyListener side instead of the control that had them.
    if (isPress(event.kind) && !handled) {
        // A press on no control gives the editor the keys, so that they do not go to a control.
        KeyRouter* key = KeyRouter::get();
        if (key != nullptr && key->getFocus() != this)
            key->setFocus(this);
    } else if (event.kind == EventKind::ButtonUp && !handled && mouse != nullptr) {
        // A release that no listener took ends any capture, so a drag that ended off every control
        // does not keep receiving moves.
        mouse->releaseCapture();
    }
    textEditing_ = getKeyFocus().isEditing();
}

void HostedWindow::forwardKey(const NativeEvent& key, std::uint32_t typed)
{
    postToUiThread([this, key, typed] {
        // The lambda holds its own copies of key and typed; for example, key 0 with a typed
        // character on a KeyDown delivers only the Char event.
        if (key.key != 0)
            Window::onNativeEvent(key);
        if (key.kind == EventKind::KeyDown && typed != 0) {
            NativeEvent character;
            character.kind = EventKind::Char;
            character.key = typed;
            Window::onNativeEvent(character);
        }
    });
}

} // namespace sorrel::toolkit
