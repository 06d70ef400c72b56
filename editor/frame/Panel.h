// A full-window panel: it reports the parameter under the mouse to the editor's
// tip, brackets the user's gestures with the host's begin and end edit, and shows
// or hides the controller assignments.
#pragma once

#include "editor/frame/EditorLayer.h"

namespace sorrel::toolkit { class Control; }

namespace sorrel::editor {

class Panel : public EditorLayer {
public:
    static constexpr int kWidth = 792;
    static constexpr int kHeight = 452;

    int getWidth() const override { return kWidth; }
    int getHeight() const override { return kHeight; }
    void showParameterTip(int parameter);
    void moveParameterTip(int x, int y);
    virtual void showControllerAssignments();
    virtual void hideControllerAssignments();
    virtual void setLearnTarget(int parameter) { learnTarget_ = parameter; }
    virtual int getLearnTarget() const { return learnTarget_; }
    // The parameter a control stands for, -1 for none.
    virtual int parameterOfControl(const sorrel::toolkit::Control* control) const = 0;

    // Draws a panel picture over the whole layer and has it composited at the next flush.
    void drawPicture(int image);

    void onBeginEdit(sorrel::toolkit::Control* control, std::int32_t value) override;
    void onEndEdit(sorrel::toolkit::Control* control) override;

private:
    int learnTarget_ = -1;
};

} // namespace sorrel::editor
