// The editor a host opens: joins the host's editor interface to a toolkit
// window. open() starts the editor's UI thread, which connects to the display,
// creates the child window inside the host's window with its root layer, lets
// the derived editor build its layers (OnOpen), and then dispatches the
// window's events and runs the timed redraw and OnIdle every 16 ms. close()
// stops and joins that thread, which takes layers and window down first.
// Everything of the window belongs to the UI thread; other threads reach it
// through PostToUiThread.
#pragma once

#include "toolkit/core/MoxKeyListener.h"
#include "toolkit/core/MoxWindow.h"
#include "plugin/vst/AEffEditor.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class AudioEffect;
class CMoxEventLoop;

class CMoxVstEditor : public AEffEditor, public CMoxWindow, public CMoxKeyListener {
public:
    static constexpr int kRedrawPeriodMs = 16;

    explicit CMoxVstEditor(AudioEffect* effect);
    ~CMoxVstEditor() override;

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
    bool PostToUiThread(std::function<void()> work);
    // 1 or 2: SORREL_SCALE when set to one of them, else what the display asks for.
    static int ChooseScale();

    // On the UI thread: the window and its root layer exist; build the layers.
    // False ends the opening.
    virtual bool OnOpen() { return true; }
    // On the UI thread, before the layers and the window go.
    virtual void OnClose() {}
    virtual void OnIdle() {}
    // On the UI thread, before a press is routed: bring the controls up to values
    // that changed since the last tick, so that a drag starts from what the host has.
    virtual void OnBeforePress() {}
    // The tick: posted work, the whole composite when the window asked for a
    // paint, then OnIdle.
    virtual void TimedRedraw();

    // Paints the rectangle of the composite at once.
    void InvalidateRect(const CMoxRect* rect) override;
    void OnNativeEvent(const MoxNativeEvent& event) override;

protected:
    // The editor's logical size, set by the derived editor before open.
    void SetEditorRect(const CMoxRect& rect) { editorRect_ = rect; }
    const CMoxRect& GetEditorRect() const { return editorRect_; }

private:
    void RunUiThread(MoxNativeHandle parent, int scale, std::promise<bool>* opened);
    void ForwardKey(VstInt32 character, VstIntPtr virtualKey, bool down);

    AudioEffect* effect_;
    CMoxRect editorRect_;
    ERect hostRect_{};
    std::atomic<bool> open_{false};
    std::thread thread_;
    std::unique_ptr<CMoxEventLoop> loop_;
    bool needsBlit_ = false;
    std::atomic<bool> textEditing_{false};
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};
