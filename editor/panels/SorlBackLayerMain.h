// The Main panel (view 0): the front panel picture with its knobs, wheels,
// selectors, slide switches, push switches, lamps, the playable keyboard and the
// controller-number displays, each bound to a parameter or a command by the
// layout table. A control never moves itself: the panel sets the parameter, and
// the control follows the stored value at the next idle tick.
#pragma once

#include "editor/frame/M4417CtrlCCDisplay.h"
#include "editor/layout/MainPanelLayout.h"
#include "editor/panels/SorlBackLayer.h"

#include <array>
#include <memory>

class CMoxCtrlKeyboard;
class CMoxCtrlKnob;
class CMoxCtrlLed;
class CMoxCtrlSelectKnob;
class CMoxCtrlSlideSwitch;
class CMoxCtrlSwitch;
class CMoxCtrlWheel;

class CSorlBackLayerMain : public CSorlBackLayer {
public:
    CSorlBackLayerMain();
    ~CSorlBackLayerMain() override;

    bool OnCreate() override;
    bool CanClose() override;
    void Idle(int elapsedMs) override;
    void DrawBackground() override;
    void SetControlFromParameter(int index, float value, bool fromPlugin) override;
    void OnProgramChanged(int program, bool flag) override;
    void OnNoteOn(int note, int velocity) override;
    void OnNoteOff(int note) override;
    void OnAllNotesReset() override;
    int ParameterOfControl(const CMoxControl* control) const override;


    // Control listener.
    void OnValueChanged(CMoxControl* control, std::int32_t value) override;
    bool OnPreLButtonDown(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    bool OnControlRButtonDown(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    bool OnPreMouseMove(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;

    int GetSelectedBank() const { return selectedBank_; }
    int GetLitProgram() const { return litProgram_; }
    CMoxCtrlKnob* Knob(int k) const { return knobs_[static_cast<std::size_t>(k)].get(); }
    CMoxCtrlWheel* Wheel(int w) const { return wheels_[static_cast<std::size_t>(w)].get(); }
    CMoxCtrlSelectKnob* SelectKnob(int s) const { return selects_[static_cast<std::size_t>(s)].get(); }
    CMoxCtrlSlideSwitch* Slide(int s) const { return slides_[static_cast<std::size_t>(s)].get(); }
    CMoxCtrlSwitch* Switch(int s) const { return switches_[static_cast<std::size_t>(s)].get(); }
    CMoxCtrlLed* Led(int l) const { return leds_[static_cast<std::size_t>(l)].get(); }
    CMoxCtrlKeyboard* Keyboard() const { return keyboard_.get(); }

private:
    bool CreateControls();
    void DestroyControls();
    Binding BindingOf(const CMoxControl* control) const;
    void SendMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void PressSwitch(int s);
    void SelectBank(int bank);
    void LightProgram(int program);

    std::array<std::unique_ptr<CMoxCtrlKnob>, 18> knobs_;
    std::array<std::unique_ptr<CMoxCtrlWheel>, 2> wheels_;
    std::array<std::unique_ptr<CMoxCtrlSelectKnob>, 4> selects_;
    std::array<std::unique_ptr<CMoxCtrlSlideSwitch>, 6> slides_;
    std::array<std::unique_ptr<CMoxCtrlSwitch>, 20> switches_;
    std::array<std::unique_ptr<CMoxCtrlLed>, 2> leds_;
    std::unique_ptr<CMoxCtrlKeyboard> keyboard_;
    int selectedBank_ = 0;
    int litProgram_ = 0;
};
