// An LCD-style display of rows x characters from a font strip, on a background
// bitmap or colour. The plain variant changes its value by vertical drags; the
// framed one (focus frame, keyboard focus) drags at a speed-dependent rate,
// steps with the arrow keys, and after a double click edits its text.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "toolkit/controls/EditTextEngine.h"
#include "toolkit/controls/EditTextEngineListener.h"
#include "toolkit/core/Control.h"

#include <vector>

namespace sorrel::toolkit {

class EditText : public Control, public EditTextEngineListener {
public:
    static constexpr int kFramedMargin = 3;

    EditText();

    // False, logged, without a descriptor or font, or with fewer than one row or
    // character.
    bool setup(const EditTextSetup* setup, std::int32_t tag, std::int32_t subTag);
    bool setupFramed(const EditTextSetup* setup, std::int32_t tag, std::int32_t subTag);
    // Whether a double click may start editing the text (framed variant).
    void setEditable(bool editable) { editable_ = editable; }
    // Editing: the engine takes the current text, all selected, and the keyboard.
    void enterEditMode();
    bool isEditing() const { return editing_; }
    // Starts editing as a double click would: the listener may prepare the text or
    // refuse. Whether the field edits now.
    bool startEditing();
    // Leaves edit mode without committing the text (the value changed meanwhile).
    void cancelEditMode() { leaveEditMode(false, true); }
    // Another font strip of the same glyph size (an inactive look, for example).
    void setFont(const Bitmap* font);
    // The caret's blink; the owner calls it at its idle tick.
    void onIdle();
    const char* getText() const { return display_.data(); }
    EditTextEngine& getEngine() { return engine_; }

    bool onLButtonDown(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onLButtonDblClk(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onLButtonUp(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onRButtonDown(MouseRouter*, int x, int y, Modifiers modifiers) override;
    bool onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers) override;
    void onCaptureLost(MouseRouter*) override;
    void draw(DrawContext& context) override;
    void erase(DrawContext& context) override;
    void setIndex(std::int32_t index, Dirty markDirty) override { clampIndex(index, markDirty); }
    int getTextLength() const override;
    void setText(const char* text, Dirty markDirty) override;
    void onFocusLostSelf() override;
    bool onKeyDownSelf(std::uint32_t code, std::uint32_t data, Modifiers modifiers) override;
    bool onKeyRepeatSelf(std::uint32_t code, std::uint32_t data, Modifiers modifiers) override
    {
        return onKeyDownSelf(code, data, modifiers);
    }
    bool onCharSelf(std::uint32_t character, std::uint32_t data) override;

    void onEngineRedraw(EditTextEngine*) override { dirty_ = true; }
    void onEngineEnter(EditTextEngine*, Modifiers) override;
    void onEngineEscape(EditTextEngine*, Modifiers) override;

protected:
    // Not while editing: a notch is one drag step, with Shift one unit.
    std::optional<std::int32_t> wheelValue(int notches, Modifiers modifiers) override;

private:
    bool setupCommon(const EditTextSetup* setup, std::int32_t tag, std::int32_t subTag);
    void leaveEditMode(bool commit, bool releaseFocus);
    // Tab: the text is kept and the next field of the layer that can edit starts editing.
    void editNextField(int direction);
    void report(std::int64_t value);

    EditTextSetup setup_;
    EditTextEngine engine_;
    std::vector<char> display_;
    bool framed_ = false;
    bool editable_ = true;
    bool editing_ = false;
    int lastY_ = 0;
    std::uint32_t lastMoveTime_ = 0;
    double accumulated_ = 0.0;
    std::int32_t lastReported_ = 0;
};

} // namespace sorrel::toolkit
