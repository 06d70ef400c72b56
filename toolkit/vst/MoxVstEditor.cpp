/*
 * Connects a host's editor calls, made on the host's thread, to a toolkit window that is owned by
 * a dedicated UI thread. open starts that thread and blocks on a promise until the window and
 * OnOpen have either succeeded or failed; close quits the loop and joins the thread. Keys
 * forwarded by the host and other cross-thread work wait in posted_, which the tick drains every
 * kRedrawPeriodMs. open_ and textEditing_ are atomics that the host side reads to decide whether
 * it takes a call.
 */
#include "toolkit/vst/MoxVstEditor.h"

#include "toolkit/controls/MoxRotaryControl.h"
#include "toolkit/core/MoxKey.h"
#include "toolkit/core/MoxMouse.h"
#include "toolkit/core/MoxWindowLayer.h"
#include "toolkit/graphics/MoxDrawContext.h"
#include "toolkit/platform/MoxEventLoop.h"
#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/MoxPlatform.h"
#include "toolkit/platform/MoxUiLock.h"

#include <cstdlib>
#include <cstring>

namespace {

// The host's virtual-key numbers for the keys the toolkit handles by name.
struct ForwardedKey {
    VstIntPtr hostKey;
    std::uint32_t virtualKey;
    std::uint32_t character;
};

constexpr ForwardedKey kForwardedKeys[] = {
    {1, kMoxKeyBack, kMoxKeyBack},     {4, kMoxKeyReturn, kMoxKeyReturn}, {19, kMoxKeyReturn, kMoxKeyReturn},
    {6, kMoxKeyEscape, kMoxKeyEscape}, {7, kMoxKeySpace, ' '},            {11, kMoxKeyLeft, 0},
    {12, kMoxKeyUp, 0},                {13, kMoxKeyRight, 0},             {14, kMoxKeyDown, 0},
    {22, kMoxKeyDelete, 0},
};

// Double clicks count as presses for focus and for OnBeforePress.
bool isPress(MoxEventKind kind) { return kind == MoxEventKind::ButtonDown || kind == MoxEventKind::ButtonDoubleClick; }

bool isMouse(MoxEventKind kind)
{
    return isPress(kind) || kind == MoxEventKind::ButtonUp || kind == MoxEventKind::Motion ||
           kind == MoxEventKind::Wheel;
}

} // namespace

CMoxVstEditor::CMoxVstEditor(AudioEffect* effect) : effect_(effect) {}

CMoxVstEditor::~CMoxVstEditor() { close(); }

int CMoxVstEditor::ChooseScale()
{
    // Only exactly "1" or "2" is accepted; any other value, such as "3" or "2.0", falls back to
    // the display, where 1.5 gives 1 and 2 or more gives 2.
    if (const char* chosen = std::getenv("SORREL_SCALE")) {
        if (std::strcmp(chosen, "1") == 0 || std::strcmp(chosen, "2") == 0)
            return chosen[0] - '0';
    }
    return MoxGetPlatform().GetDisplayScale() >= 2 ? 2 : 1;
}

bool CMoxVstEditor::getRect(ERect** rect)
{
    if (rect == nullptr)
        return false;
    const int scale = ChooseScale();
    // The logical rectangle is multiplied by the scale: 400 × 300 at scale 2 is reported as 800 ×
    // 600. The host gets a pointer to the member, which stays valid as long as the editor does.
    hostRect_.top = static_cast<std::int16_t>(editorRect_.top * scale);
    hostRect_.left = static_cast<std::int16_t>(editorRect_.left * scale);
    hostRect_.bottom = static_cast<std::int16_t>(editorRect_.bottom * scale);
    hostRect_.right = static_cast<std::int16_t>(editorRect_.right * scale);
    *rect = &hostRect_;
    return true;
}

bool CMoxVstEditor::open(void* parentWindow)
{
    // A second open without a close moves the editor: the first window must not stay behind.
    close();
    if (parentWindow == nullptr || editorRect_.IsEmpty())
        return false;
    // opened lives on this stack. result.get() waits until the thread has set it, and the thread
    // does not touch it after that.
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    thread_ = std::thread(&CMoxVstEditor::RunUiThread, this, reinterpret_cast<MoxNativeHandle>(parentWindow),
                          ChooseScale(), &opened);
    // A false arrives only after the thread has run its teardown, so the join returns promptly.
    if (!result.get()) {
        thread_.join();
        loop_.reset();
        return false;
    }
    // open_ becomes true only once the window is up, so PostToUiThread and the key handlers refuse
    // work until then.
    open_ = true;
    return true;
}

void CMoxVstEditor::close()
{
    // open_ drops first so that nothing new is posted while the thread stops; work still queued is
    // discarded below rather than run.
    open_ = false;
    if (!thread_.joinable())
        return;
    loop_->Quit();
    thread_.join();
    // The thread is gone: its connection closes here.
    loop_.reset();
    std::lock_guard lock(postedMutex_);
    posted_.clear();
}

void CMoxVstEditor::RunUiThread(MoxNativeHandle parent, int scale, std::promise<bool>* opened)
{
    // The loop, and the display connection behind it, are opened on the thread that uses them.
    loop_ = MoxGetPlatform().OpenEventLoop();
    if (!loop_) {
        opened->set_value(false);
        return;
    }
    bool ready = false;
    loop_->Guarded([&] {
        CMoxUiLock lock;
        CMoxMouse::create();
        CMoxKey::create();
        // The mouse and key routers are created before the window opens and released after it
        // closes, in reverse order. ready needs both the window and the derived editor's OnOpen.
        ready = CMoxWindow::Open(parent, editorRect_.Width(), editorRect_.Height(), scale) && OnOpen();
        if (ready)
            RedrawAll(true);
    });
    if (ready) {
        // The tick is installed before open hears of success, so the first timed redraw comes
        // within one period.
        loop_->SetTick([this] { TimedRedraw(); }, kRedrawPeriodMs);
        opened->set_value(true);
        while (loop_->Step()) {
        }
    }
    // Teardown runs on every path that got a loop, including a failed open: Close is called even
    // if Open failed, while OnClose runs only if OnOpen succeeded.
    loop_->Guarded([&] {
        CMoxUiLock lock;
        if (ready)
            OnClose();
        CMoxWindow::Close();
        textEditing_ = false;
        CMoxKey::release();
        CMoxMouse::release();
    });
    // Success was signalled before the loop ran; failure is signalled here, only after teardown.
    if (!ready)
        opened->set_value(false);
}

bool CMoxVstEditor::PostToUiThread(std::function<void()> work)
{
    if (!open_)
        return false;
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
    return true;
}

void CMoxVstEditor::TimedRedraw()
{
    // Posted work is swapped out under the lock and run outside it, so work that posts more work
    // runs on the next tick instead of blocking on the mutex.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& item : work)
        item();
    // However many Expose events arrived since the last tick, the whole client rectangle is
    // painted once.
    if (needsBlit_ && GetRootLayer() != nullptr && GetNativeWindow() != nullptr) {
        needsBlit_ = false;
        CMoxDrawContext context(*GetNativeWindow());
        PaintRect(context, GetClientRect());
    }
    OnIdle();
    // textEditing_ is refreshed after every tick and every event, so the host thread's key
    // handlers see the current focus.
    textEditing_ = GetKeyFocus().IsEditing();
}

void CMoxVstEditor::InvalidateRect(const CMoxRect* rect)
{
    if (GetNativeWindow() == nullptr)
        return;
    CMoxDrawContext context(*GetNativeWindow());
    // Paints at once, on the calling thread; a null rect means the whole client area.
    PaintRect(context, rect != nullptr ? *rect : GetClientRect());
}

void CMoxVstEditor::OnNativeEvent(const MoxNativeEvent& event)
{
    CMoxUiLock lock;
    // Expose only sets the flag; the paint comes with the next tick.
    if (event.kind == MoxEventKind::Expose) {
        needsBlit_ = true;
        return;
    }
    if (!isMouse(event.kind)) {
        CMoxWindow::OnNativeEvent(event);
        textEditing_ = GetKeyFocus().IsEditing();
        return;
    }
    // OnBeforePress runs before routing so that a drag starts from current control values.
    if (isPress(event.kind))
        OnBeforePress();
    const bool handled = RouteMouse(event);
    CMoxMouse* mouse = CMoxMouse::Get();
    if (isPress(event.kind) && !handled) {
        // A press on no control gives the editor the keys, so that they do not go to a control.
        CMoxKey* key = CMoxKey::Get();
        if (key != nullptr && key->GetFocus() != this)
            key->SetFocus(this);
    } else if (event.kind == MoxEventKind::ButtonUp && !handled && mouse != nullptr) {
        // An unhandled release frees any capture a control still holds.
        mouse->ReleaseCapture();
    }
    textEditing_ = GetKeyFocus().IsEditing();
}

bool CMoxVstEditor::onKeyDown(VstInt32 character, VstIntPtr virtualKey, float)
{
    // False hands the key back to the host; keys are taken only while a text field edits. This
    // runs on the host's thread, so the key is posted rather than handled here.
    if (!open_ || !textEditing_)
        return false;
    ForwardKey(character, virtualKey, true);
    return true;
}

bool CMoxVstEditor::onKeyUp(VstInt32 character, VstIntPtr virtualKey, float)
{
    if (!open_ || !textEditing_)
        return false;
    ForwardKey(character, virtualKey, false);
    return true;
}

void CMoxVstEditor::ForwardKey(VstInt32 character, VstIntPtr virtualKey, bool down)
{
    MoxNativeEvent key;
    key.kind = down ? MoxEventKind::KeyDown : MoxEventKind::KeyUp;
    std::uint32_t typed = 0;
    // A host key found in the table sets the virtual key and, for some keys, a character; arrows
    // and Delete type nothing.
    for (const ForwardedKey& forwarded : kForwardedKeys) {
        if (forwarded.hostKey == virtualKey) {
            key.key = forwarded.virtualKey;
            typed = forwarded.character;
        }
    }
    // Other printable ASCII is typed as itself, and lower-case letters are upper-cased for the
    // virtual key: 'a' gives key 'A' and character 'a', while '5' gives '5' for both. Anything
    // else leaves both at 0, and the posted work does nothing.
    if (key.key == 0 && character >= 0x20 && character < 0x7F) {
        typed = static_cast<std::uint32_t>(character);
        key.key = character >= 'a' && character <= 'z' ? typed - 'a' + 'A' : typed;
    }
    PostToUiThread([this, key, typed, down] {
        if (key.key != 0)
            CMoxWindow::OnNativeEvent(key);
        // A character event follows only a key-down.
        if (down && typed != 0) {
            MoxNativeEvent character;
            character.kind = MoxEventKind::Char;
            character.key = typed;
            CMoxWindow::OnNativeEvent(character);
        }
    });
}

bool CMoxVstEditor::setKnobMode(VstInt32 mode)
{
    // The mode goes to the rotary control class through a static call, and false is returned
    // whatever the mode.
    CMoxRotaryControl::SetDragMode(mode);
    return false;
}
