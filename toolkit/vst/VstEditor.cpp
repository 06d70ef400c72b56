/*
 * Joins a host's editor interface, called on the host's thread, to a toolkit window owned by its
 * own UI thread. open launches that thread and waits on a promise for the window and onOpen to
 * succeed or fail; close quits the event loop and joins the thread. Work from other threads,
 * forwarded host keys among it, is queued in posted_ and drained by the tick every
 * kRedrawPeriodMs. The atomics open_ and textEditing_ let the host side decide whether to accept a
 * call.
 */
#include "toolkit/vst/VstEditor.h"

#include "toolkit/controls/RotaryControl.h"
#include "toolkit/core/KeyRouter.h"
#include "toolkit/core/MouseRouter.h"
#include "toolkit/core/Layer.h"
#include "toolkit/graphics/DrawContext.h"
#include "toolkit/platform/EventLoop.h"
#include "toolkit/platform/Log.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/UiLock.h"

#include <cstdlib>
#include <cstring>

namespace sorrel::toolkit {

namespace {

// The host's virtual-key numbers for the keys the toolkit handles by name.
struct ForwardedKey {
    VstIntPtr hostKey;
    std::uint32_t virtualKey;
    std::uint32_t character;
};

constexpr ForwardedKey kForwardedKeys[] = {
    {1, kKeyBack, kKeyBack},     {4, kKeyReturn, kKeyReturn}, {19, kKeyReturn, kKeyReturn},
    {6, kKeyEscape, kKeyEscape}, {7, kKeySpace, ' '},            {11, kKeyLeft, 0},
    {12, kKeyUp, 0},                {13, kKeyRight, 0},             {14, kKeyDown, 0},
    {22, kKeyDelete, 0},
};

// A double click counts as a press, both for focus and for onBeforePress.
bool isPress(EventKind kind) { return kind == EventKind::ButtonDown || kind == EventKind::ButtonDoubleClick; }

bool isMouse(EventKind kind)
{
    return isPress(kind) || kind == EventKind::ButtonUp || kind == EventKind::Motion ||
           kind == EventKind::Wheel;
}

} // namespace

VstEditor::VstEditor(AudioEffect* effect) : effect_(effect) {}

VstEditor::~VstEditor() { close(); }

int VstEditor::chooseScale()
{
    // The variable counts only when it is exactly "1" or "2". Otherwise the display decides: a
    // scale of 1.5 gives 1, and 2 or more gives 2.
    if (const char* chosen = std::getenv("SORREL_SCALE")) {
        if (std::strcmp(chosen, "1") == 0 || std::strcmp(chosen, "2") == 0)
            return chosen[0] - '0';
    }
    return getPlatform().getDisplayScale() >= 2 ? 2 : 1;
}

bool VstEditor::getRect(ERect** rect)
{
    if (rect == nullptr)
        return false;
    const int scale = chooseScale();
    // Each edge is scaled and narrowed to 16 bits: 640 × 480 at scale 2 is reported as 1280 × 960,
    // through a pointer to a member that lives as long as the editor.
    hostRect_.top = static_cast<std::int16_t>(editorRect_.top * scale);
    hostRect_.left = static_cast<std::int16_t>(editorRect_.left * scale);
    hostRect_.bottom = static_cast<std::int16_t>(editorRect_.bottom * scale);
    hostRect_.right = static_cast<std::int16_t>(editorRect_.right * scale);
    *rect = &hostRect_;
    return true;
}

bool VstEditor::open(void* parentWindow)
{
    // A second open without a close moves the editor: the first window must not stay behind.
    close();
    if (parentWindow == nullptr || editorRect_.isEmpty())
        return false;
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    // opened stays on this stack, which holds because result.get() blocks until the thread has set
    // it, and the thread stops using it afterwards.
    thread_ = std::thread(&VstEditor::runUiThread, this, reinterpret_cast<NativeHandle>(parentWindow),
                          chooseScale(), &opened);
    // By the time false arrives the thread has already torn down, so the join is short.
    if (!result.get()) {
        thread_.join();
        loop_.reset();
        return false;
    }
    // Until this point open_ is false, so postToUiThread and the key handlers turn work away.
    open_ = true;
    return true;
}

void VstEditor::close()
{
    // Clearing open_ first stops new posts; anything still queued is dropped below, never run.
    open_ = false;
    if (!thread_.joinable())
        return;
    loop_->quit();
    thread_.join();
    // The thread is gone: its connection closes here.
    loop_.reset();
    std::lock_guard lock(postedMutex_);
    posted_.clear();
}

void VstEditor::runUiThread(NativeHandle parent, int scale, std::promise<bool>* opened)
{
    // The event loop and its display connection are opened on the same thread that runs them.
    loop_ = getPlatform().openEventLoop();
    if (!loop_) {
        opened->set_value(false);
        return;
    }
    bool ready = false;
    loop_->guarded([&] {
        UiLock lock;
        MouseRouter::create();
        KeyRouter::create();
        // The routers are created before the window and released after it, in reverse order. ready
        // needs both the window and the derived editor's onOpen.
        ready = Window::openWindow(parent, editorRect_.width(), editorRect_.height(), scale) && onOpen();
        if (ready)
            redrawAll(true);
    });
    if (ready) {
        // The tick is in place before open is told of success, so the first timed redraw comes
        // within one period.
        loop_->setTick([this] { timedRedraw(); }, kRedrawPeriodMs);
        opened->set_value(true);
        while (loop_->step()) {
        }
    }
    // Teardown runs on every path that got a loop, including a failed open: closeWindow is always
    // called, and onClose only after a successful onOpen.
    loop_->guarded([&] {
        UiLock lock;
        if (ready)
            onClose();
        Window::closeWindow();
        textEditing_ = false;
        KeyRouter::release();
        MouseRouter::release();
    });
    // Success was signalled before the loop started; failure is signalled here, after teardown.
    if (!ready)
        opened->set_value(false);
}

bool VstEditor::postToUiThread(std::function<void()> work)
{
    if (!open_)
        return false;
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
    return true;
}

void VstEditor::timedRedraw()
{
    // The queue is swapped out under the lock and run outside it, so any work posted by that work
    // runs on the next tick.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& item : work)
        item();
    // Several Expose events within one period cost one full-client paint.
    if (needsBlit_ && getRootLayer() != nullptr && getNativeWindow() != nullptr) {
        needsBlit_ = false;
        DrawContext context(*getNativeWindow());
        paintRect(context, getClientRect());
    }
    onIdle();
    // The host thread's key handlers read textEditing_, so it is refreshed after each tick and
    // each event.
    textEditing_ = getKeyFocus().isEditing();
}

void VstEditor::invalidateRect(const Rect* rect)
{
    if (getNativeWindow() == nullptr)
        return;
    DrawContext context(*getNativeWindow());
    // Paints immediately on the calling thread; a null rect stands for the whole client area.
    paintRect(context, rect != nullptr ? *rect : getClientRect());
}

void VstEditor::onNativeEvent(const NativeEvent& event)
{
    UiLock lock;
    // Expose only marks the window; the paint happens in the next tick.
    if (event.kind == EventKind::Expose) {
        needsBlit_ = true;
        return;
    }
    if (!isMouse(event.kind)) {
        Window::onNativeEvent(event);
        textEditing_ = getKeyFocus().isEditing();
        return;
    }
    // onBeforePress comes before routing so that a drag starts from values the controls have just
    // been brought up to.
    if (isPress(event.kind))
        onBeforePress();
    const bool handled = routeMouse(event);
    MouseRouter* mouse = MouseRouter::get();
    if (isPress(event.kind) && !handled) {
        // A press on no control gives the editor the keys, so that they do not go to a control.
        KeyRouter* key = KeyRouter::get();
        if (key != nullptr && key->getFocus() != this)
            key->setFocus(this);
    } else if (event.kind == EventKind::ButtonUp && !handled && mouse != nullptr) {
        // A release that no control took frees any capture still held.
        mouse->releaseCapture();
    }
    textEditing_ = getKeyFocus().isEditing();
}

bool VstEditor::onKeyDown(VstInt32 character, VstIntPtr virtualKey, float)
{
    // Keys are taken only while a text field edits; false leaves the key to the host. The host
    // calls this on its own thread, so the key is posted to the UI thread.
    if (!open_ || !textEditing_)
        return false;
    forwardKey(character, virtualKey, true);
    return true;
}

bool VstEditor::onKeyUp(VstInt32 character, VstIntPtr virtualKey, float)
{
    if (!open_ || !textEditing_)
        return false;
    forwardKey(character, virtualKey, false);
    return true;
}

void VstEditor::forwardKey(VstInt32 character, VstIntPtr virtualKey, bool down)
{
    NativeEvent key;
    key.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
    std::uint32_t typed = 0;
    // A matching host key sets the virtual key and its character; arrows and Delete carry none.
    for (const ForwardedKey& forwarded : kForwardedKeys) {
        if (forwarded.hostKey == virtualKey) {
            key.key = forwarded.virtualKey;
            typed = forwarded.character;
        }
    }
    // Printable ASCII outside the table is typed as itself, and lower-case letters are raised for
    // the virtual key: 'z' gives key 'Z' with character 'z'. Other keys leave both at 0, and the
    // posted work does nothing.
    if (key.key == 0 && character >= 0x20 && character < 0x7F) {
        typed = static_cast<std::uint32_t>(character);
        key.key = character >= 'a' && character <= 'z' ? typed - 'a' + 'A' : typed;
    }
    postToUiThread([this, key, typed, down] {
        if (key.key != 0)
            Window::onNativeEvent(key);
        // Only a key-down also produces a Char event.
        if (down && typed != 0) {
            NativeEvent character;
            character.kind = EventKind::Char;
            character.key = typed;
            Window::onNativeEvent(character);
        }
    });
}

bool VstEditor::setKnobMode(VstInt32 mode)
{
    // The mode is set on the rotary control class through a static call, and false is returned for
    // any mode.
    RotaryControl::setDragMode(mode);
    return false;
}

} // namespace sorrel::toolkit
