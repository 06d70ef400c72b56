// An LCD-style display of rows x characters from a font strip, on a background
// bitmap or colour. The plain variant changes its value by vertical drags; the
// framed one (focus frame, keyboard focus) drags at a speed-dependent rate,
// steps with the arrow keys, and after a double click edits its text.
#pragma once

#include "toolkit/controls/MoxControl.h"
#include "toolkit/controls/MoxEditTextEngine.h"
#include "toolkit/controls/MoxEditTextEngineListener.h"

#include <vector>

class CMoxCtrlCharEditText : public CMoxControl, public CMoxEditTextEngineListener {
public:
    static constexpr int kFramedMargin = 3;

    CMoxCtrlCharEditText();

    // False, logged, without a descriptor or font, or with fewer than one row or
    // character.
    bool Setup(const MoxEditTextSetup* setup, std::int32_t tag, std::int32_t subTag);
    bool SetupFramed(const MoxEditTextSetup* setup, std::int32_t tag, std::int32_t subTag);
    // Whether a double click may start editing the text (framed variant).
    void SetEditable(bool editable) { editable_ = editable; }
    // Editing: the engine takes the current text, all selected, and the keyboard.
    void EnterEditMode();
    bool IsEditing() const { return editing_; }
    // Leaves edit mode without committing the text (the value changed meanwhile).
    void CancelEditMode() { LeaveEditMode(false, true); }
    // Another font strip of the same glyph size (an inactive look, for example).
    void SetFont(const CMoxBmp* font);
    // The caret's blink; the owner calls it at its idle tick.
    void OnIdle();
    const char* GetText() const { return display_.data(); }
    CMoxEditTextEngine& GetEngine() { return engine_; }

    bool OnLButtonDown(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnLButtonDblClk(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnLButtonUp(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnRButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    bool OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    void OnCaptureLost(CMoxMouse*) override;
    void Draw(CMoxDrawContext& context) override;
    void Erase(CMoxDrawContext& context) override;
    void SetIndex(std::int32_t index, bool markDirty) override { ClampIndex(index, markDirty); }
    int GetTextLength() const override;
    void SetText(const char* text, bool markDirty) override;
    void OnFocusLostSelf() override;
    bool OnKeyDownSelf(std::uint32_t code, std::uint32_t data, MoxModifiers modifiers) override;
    bool OnKeyRepeatSelf(std::uint32_t code, std::uint32_t data, MoxModifiers modifiers) override
    {
        return OnKeyDownSelf(code, data, modifiers);
    }
    bool OnCharSelf(std::uint32_t character, std::uint32_t data) override;

    void OnEngineRedraw(CMoxEditTextEngine*) override { dirty_ = true; }
    void OnEngineEnter(CMoxEditTextEngine*, MoxModifiers) override;
    void OnEngineEscape(CMoxEditTextEngine*, MoxModifiers) override;

private:
    bool SetupCommon(const MoxEditTextSetup* setup, std::int32_t tag, std::int32_t subTag);
    void LeaveEditMode(bool commit, bool releaseFocus);
    void Report(std::int64_t value);

    MoxEditTextSetup setup_;
    CMoxEditTextEngine engine_;
    std::vector<char> display_;
    bool framed_ = false;
    bool editable_ = true;
    bool editing_ = false;
    int lastY_ = 0;
    std::uint32_t lastMoveTime_ = 0;
    double accumulated_ = 0.0;
    std::int32_t lastReported_ = 0;
};
