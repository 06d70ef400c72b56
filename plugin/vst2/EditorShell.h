// The host's view of a hosted window: the host's editor calls become the
// window's attach, detach and keys, and its size goes to the host at the scale
// the window opens at (HostedWindow::chooseScale).
#pragma once

#include "plugin/vst2/HostEditor.h"
#include "toolkit/platform/NativeEvent.h"

namespace sorrel::toolkit { class HostedWindow; }

namespace sorrel::vst2 {

class EditorShell : public HostEditor {
public:
    explicit EditorShell(toolkit::HostedWindow& window) : window_(window) {}

    // The rectangle stays where it is, so the pointer the host keeps stays valid.
    bool getRect(ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;
    // Keys a host forwards, taken only while a text field edits.
    bool onKeyDown(VstInt32 character, VstIntPtr virtualKey, float modifiers) override;
    bool onKeyUp(VstInt32 character, VstIntPtr virtualKey, float modifiers) override;
    bool setKnobMode(VstInt32 mode) override;

private:
    // Translates the host's key and hands it to the window.
    bool forwardKey(VstInt32 character, VstIntPtr virtualKey, toolkit::EventKind kind);

    toolkit::HostedWindow& window_;
    ERect hostRect_{};
};

} // namespace sorrel::vst2
