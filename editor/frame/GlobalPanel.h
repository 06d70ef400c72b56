// The Global panel (view 2): the instance's global settings, not a program's.
// Master tuning, the scale with its key and the twelve offsets of the user
// scales, the four controllers assignable as modulation sources with their
// polarity, and three on/off settings, on slide switches and LCD fields bound
// to global-setting numbers. The instrument supplies the images.
#pragma once

#include "editor/frame/Panel.h"
#include "editor/layout/GlobalPanelLayout.h"
#include "toolkit/platform/PopupMenu.h"

#include <array>
#include <memory>
#include <string>

namespace sorrel::toolkit { class EditText; }
namespace sorrel::toolkit { class SlideSwitch; }

namespace sorrel::editor {

class GlobalPanel : public Panel {
public:
    static constexpr int kHandCursor = 10;
    static constexpr int kArrowCursor = 0;
    // Text fields by number.
    enum Field { kTuneLabel = 4, kTuning = 5, kHertzLabel = 6, kScale = 7, kScaleKey = 8, kFirstOffset = 9 };

    GlobalPanel();
    ~GlobalPanel() override;

    virtual int panelImage() const = 0;
    virtual int slideSwitchImage() const = 0;
    virtual int activeFont() const = 0;
    virtual int inactiveFont() const = 0;

    bool onCreate() override;
    bool canClose() override;
    void idle(int elapsedMs) override;
    void drawBackground() override;
    void setControlFromGlobal(int index, float value) override;
    int parameterOfControl(const sorrel::toolkit::Control*) const override { return -1; }

    // Control listener.
    void onValueChanged(sorrel::toolkit::Control* control, std::int32_t value) override;
    void onTextChanged(sorrel::toolkit::Control* control, const char* text) override;
    bool onPreLButtonDown(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onPreLButtonDblClk(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onPreMouseMove(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onMouseMove(sorrel::toolkit::MouseRouter* mouse, int x, int y, sorrel::toolkit::Modifiers modifiers) override;

    sorrel::toolkit::SlideSwitch* slide(int s) const { return slides_[static_cast<std::size_t>(s)].get(); }
    sorrel::toolkit::EditText* Field(int f) const { return fields_[static_cast<std::size_t>(f)].get(); }
    const sorrel::toolkit::PopupMenu& scaleMenu() const { return scaleMenu_; }
    const sorrel::toolkit::PopupMenu& scaleKeyMenu() const { return scaleKeyMenu_; }

private:
    bool createControls();
    bool createMenus();
    void destroyControls();
    // Whether a user scale (with editable offsets) is selected.
    bool userScale();
    void setGlobal(int index, float value);
    std::string format(int index);
    // Shows a menu over field f with one item marked; the chosen item or -1.
    int chooseFrom(sorrel::toolkit::PopupMenu& menu, int marked, int f);

    std::array<std::unique_ptr<sorrel::toolkit::SlideSwitch>, layout::globalpanel::kSlideSwitches.size()> slides_;
    std::array<std::unique_ptr<sorrel::toolkit::EditText>, layout::globalpanel::kTextFields.size()> fields_;
    sorrel::toolkit::PopupMenu scaleMenu_;
    sorrel::toolkit::PopupMenu scaleKeyMenu_;
};

} // namespace sorrel::editor
