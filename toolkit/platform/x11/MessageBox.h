// A message box as our own window over the owner: the caption, the text in
// lines, an icon mark and one or two buttons, answered with the mouse, with
// Return for the first button or with Escape for the cancelling answer.
#pragma once

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/x11/Overlay.h"

#include <string>
#include <vector>

namespace sorrel::toolkit::x11 {

class NativeWindow;

class MessageBox : public Overlay {
public:
    static constexpr int kLineChars = 56;
    static constexpr int kButtonWidth = 60;
    static constexpr int kButtonHeight = 17;

    MessageBox(Connection& connection, NativeWindow* owner, const std::string& text,
                      const std::string& caption, toolkit::Platform::MessageButtons buttons, toolkit::Platform::MessageIcon icon);

    // The button pressed, or cancelled when the box could not be shown or was closed.
    toolkit::Platform::MessageAnswer run(toolkit::Platform::MessageAnswer cancelled);

    void onNativeEvent(const NativeEvent& event) override;

private:
    struct Button {
        const char* label;
        toolkit::Platform::MessageAnswer answer;
        Rect place;
    };
    void paint(OffscreenContext& context) override;

    NativeWindow* owner_;
    std::string caption_;
    std::vector<std::string> lines_;
    toolkit::Platform::MessageIcon icon_;
    std::vector<Button> buttons_;
    int pressed_ = -1;
    toolkit::Platform::MessageAnswer answer_ = toolkit::Platform::kAnswerCancel;
    toolkit::Platform::MessageAnswer cancelled_ = toolkit::Platform::kAnswerCancel;
};

} // namespace sorrel::toolkit::x11
