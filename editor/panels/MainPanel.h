// The Main panel (view 0): the front panel picture with its knobs, wheels,
// selectors, slide switches, push switches, lamps, the playable keyboard and the
// controller-number displays, each bound to a parameter or a command by the
// layout table. A control never moves itself: the panel sets the parameter, and
// the control follows the stored value at the next idle tick.
#pragma once

#include "editor/frame/ControllerNumberDisplay.h"
#include "editor/layout/MainPanelLayout.h"
#include "editor/panels/InstrumentPanel.h"

#include <array>
#include <memory>

namespace sorrel::toolkit { class Keyboard; }
namespace sorrel::toolkit { class Knob; }
namespace sorrel::toolkit { class Lamp; }
namespace sorrel::toolkit { class SelectKnob; }
namespace sorrel::toolkit { class SlideSwitch; }
namespace sorrel::toolkit { class Switch; }
namespace sorrel::toolkit { class Wheel; }

namespace sorrel::editor {

class MainPanel : public InstrumentPanel {
public:
    MainPanel();
    ~MainPanel() override;

    bool onCreate() override;
    bool canClose() override;
    void idle(int elapsedMs) override;
    void drawBackground() override;
    void setControlFromParameter(int index, float value, toolkit::Dirty markDirty) override;
    void onProgramChanged(int program) override;
    void onNoteOn(int note, int velocity) override;
    void onNoteOff(int note) override;
    void onAllNotesReset() override;

    // Control listener.
    bool onPreLButtonDown(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onPreMouseMove(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;

    int getSelectedBank() const { return selectedBank_; }
    int getLitProgram() const { return litProgram_; }
    sorrel::toolkit::Knob* knob(int k) const { return knobs_[static_cast<std::size_t>(k)].get(); }
    sorrel::toolkit::Wheel* wheel(int w) const { return wheels_[static_cast<std::size_t>(w)].get(); }
    sorrel::toolkit::SelectKnob* selector(int s) const { return selects_[static_cast<std::size_t>(s)].get(); }
    sorrel::toolkit::SlideSwitch* slide(int s) const { return slides_[static_cast<std::size_t>(s)].get(); }
    sorrel::toolkit::Switch* switchAt(int s) const { return switches_[static_cast<std::size_t>(s)].get(); }
    sorrel::toolkit::Lamp* led(int l) const { return leds_[static_cast<std::size_t>(l)].get(); }
    sorrel::toolkit::Keyboard* keyboard() const { return keyboard_.get(); }

private:
    bool createControls();
    void destroyControls();
    bool makeWheel(std::size_t w);
    bool makeKeyboard();
    void sendMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void pressSwitch(int s) override;
    void selectBank(int bank);
    void lightProgram(int program);

    std::array<std::unique_ptr<sorrel::toolkit::Knob>, layout::mainpanel::kKnobs.size()> knobs_;
    std::array<std::unique_ptr<sorrel::toolkit::Wheel>, layout::mainpanel::kWheels.size()> wheels_;
    std::array<std::unique_ptr<sorrel::toolkit::SelectKnob>, layout::mainpanel::kSelectKnobs.size()> selects_;
    std::array<std::unique_ptr<sorrel::toolkit::SlideSwitch>, layout::mainpanel::kSlideSwitches.size()> slides_;
    std::array<std::unique_ptr<sorrel::toolkit::Switch>, layout::mainpanel::kSwitches.size()> switches_;
    std::array<std::unique_ptr<sorrel::toolkit::Lamp>, layout::mainpanel::kLeds.size()> leds_;
    std::unique_ptr<sorrel::toolkit::Keyboard> keyboard_;
    int selectedBank_ = 0;
    int litProgram_ = 0;
};

} // namespace sorrel::editor
