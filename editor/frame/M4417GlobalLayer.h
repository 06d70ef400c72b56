// The Global panel (view 2): the instance's global settings, not a program's.
// Master tuning, the scale with its key and the twelve offsets of the user
// scales, the four controllers assignable as modulation sources with their
// polarity, and three on/off settings, on slide switches and LCD fields bound
// to global-setting numbers. The instrument supplies the images.
#pragma once

#include "editor/frame/M4417BackLayer.h"
#include "toolkit/platform/MoxPopupMenu.h"

#include <array>
#include <memory>
#include <string>

class CMoxCtrlCharEditText;
class CMoxCtrlSlideSwitch;

class CM4417GlobalLayer : public CM4417BackLayer {
public:
    static constexpr int kHandCursor = 10;
    static constexpr int kArrowCursor = 0;
    // Text fields by number.
    enum Field { kTuneLabel = 4, kTuning = 5, kHertzLabel = 6, kScale = 7, kScaleKey = 8, kFirstOffset = 9 };

    CM4417GlobalLayer();
    ~CM4417GlobalLayer() override;

    virtual int PanelImage() const = 0;
    virtual int SlideSwitchImage() const = 0;
    virtual int ActiveFont() const = 0;
    virtual int InactiveFont() const = 0;

    bool OnCreate() override;
    bool CanClose() override;
    void Idle(int elapsedMs) override;
    void DrawBackground() override;
    void SetControlFromGlobal(int index, float value, bool flag) override;
    int ParameterOfControl(const CMoxControl*) const override { return -1; }

    // Control listener.
    void OnValueChanged(CMoxControl* control, std::int32_t value) override;
    void OnTextChanged(CMoxControl* control, const char* text) override;
    bool OnPreLButtonDown(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    bool OnPreLButtonDblClk(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    bool OnPreMouseMove(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    bool OnMouseMove(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;

    CMoxCtrlSlideSwitch* Slide(int s) const { return slides_[static_cast<std::size_t>(s)].get(); }
    CMoxCtrlCharEditText* Field(int f) const { return fields_[static_cast<std::size_t>(f)].get(); }
    const CMoxPopupMenu& ScaleMenu() const { return scaleMenu_; }
    const CMoxPopupMenu& ScaleKeyMenu() const { return scaleKeyMenu_; }

private:
    bool CreateControls();
    bool CreateMenus();
    void DestroyControls();
    // Whether a user scale (with editable offsets) is selected.
    bool UserScale();
    void SetGlobal(int index, float value);
    std::string Format(int index);
    // Shows a menu over field f with one item marked; the chosen item or -1.
    int ChooseFrom(CMoxPopupMenu& menu, int marked, int f);

    std::array<std::unique_ptr<CMoxCtrlSlideSwitch>, 7> slides_;
    std::array<std::unique_ptr<CMoxCtrlCharEditText>, 21> fields_;
    CMoxPopupMenu scaleMenu_;
    CMoxPopupMenu scaleKeyMenu_;
};
