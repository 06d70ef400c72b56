// A message box as our own window over the owner: the caption, the text in
// lines, an icon mark and one or two buttons, answered with the mouse.
#pragma once

#include "toolkit/platform/MoxPlatform.h"
#include "toolkit/platform/x11/MoxX11Overlay.h"

#include <string>
#include <vector>

class CMoxX11Window;

class CMoxX11MessageBox : public CMoxX11Overlay {
public:
    static constexpr int kLineChars = 56;
    static constexpr int kButtonWidth = 60;
    static constexpr int kButtonHeight = 17;

    CMoxX11MessageBox(CMoxX11Connection& connection, CMoxX11Window* owner, const std::string& text,
                      const std::string& caption, CMoxPlatform::MessageButtons buttons, CMoxPlatform::MessageIcon icon);

    // The button pressed, or cancelled when the box could not be shown or was closed.
    CMoxPlatform::MessageAnswer run(CMoxPlatform::MessageAnswer cancelled);

    void OnNativeEvent(const MoxNativeEvent& event) override;

private:
    struct Button {
        const char* label;
        CMoxPlatform::MessageAnswer answer;
        CMoxRect place;
    };
    void Paint(CMoxOffscreenContext& context) override;

    CMoxX11Window* owner_;
    std::string caption_;
    std::vector<std::string> lines_;
    CMoxPlatform::MessageIcon icon_;
    std::vector<Button> buttons_;
    int pressed_ = -1;
    CMoxPlatform::MessageAnswer answer_ = CMoxPlatform::kAnswerCancel;
};
