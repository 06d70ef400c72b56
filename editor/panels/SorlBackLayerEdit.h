// The Edit panel (view 1): every sound parameter, those of the Main panel and the
// ones it lacks (pan, spread, analog drift, transpose, unison, vibrato, tempo and
// key sync, base notes, the external modulation routes, the voice counts), on
// knobs, selectors, slides, switches and LCD fields bound by the layout table.
// As on the Main panel a control never moves itself: the stored value moves it
// at the next idle tick.
#pragma once

#include "editor/frame/M4417CtrlCCDisplay.h"
#include "editor/layout/EditPanelLayout.h"
#include "editor/panels/SorlBackLayer.h"
#include "toolkit/platform/MoxPopupMenu.h"

#include <array>
#include <memory>

class CMoxCtrlCharEditText;
class CMoxCtrlKnob;
class CMoxCtrlLed;
class CMoxCtrlSelectKnob;
class CMoxCtrlSlideSwitch;
class CMoxCtrlSwitch;

class CSorlBackLayerEdit : public CSorlBackLayer {
public:
    // Text fields by number.
    enum Field { kMgBaseNote, kArpBaseNote, kSource1, kSource2, kUnisonVoices, kTotalVoices };

    CSorlBackLayerEdit();
    ~CSorlBackLayerEdit() override;

    bool OnCreate() override;
    bool CanClose() override;
    void Idle(int elapsedMs) override;
    void DrawBackground() override;
    void SetControlFromParameter(int index, float value, bool fromPlugin) override;
    void SetControlFromGlobal(int index, float value, bool flag) override;
    int ParameterOfControl(const CMoxControl* control) const override;


    // Control listener.
    void OnValueChanged(CMoxControl* control, std::int32_t value) override;
    void OnTextChanged(CMoxControl* control, const char* text) override;
    bool OnPreLButtonDown(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    bool OnControlRButtonDown(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;
    bool OnPreMouseMove(CMoxControl* control, int x, int y, MoxModifiers modifiers) override;

    CMoxCtrlKnob* Knob(int k) const { return knobs_[static_cast<std::size_t>(k)].get(); }
    CMoxCtrlSelectKnob* SelectKnob(int s) const { return selects_[static_cast<std::size_t>(s)].get(); }
    CMoxCtrlSlideSwitch* Slide(int s) const { return slides_[static_cast<std::size_t>(s)].get(); }
    CMoxCtrlSwitch* Switch(int s) const { return switches_[static_cast<std::size_t>(s)].get(); }
    CMoxCtrlLed* Led(int l) const { return leds_[static_cast<std::size_t>(l)].get(); }
    CMoxCtrlCharEditText* Field(int f) const { return fields_[static_cast<std::size_t>(f)].get(); }
    const CMoxPopupMenu& BaseNoteMenu() const { return baseNoteMenu_; }
    const CMoxPopupMenu& SourceMenu() const { return sourceMenu_; }

private:
    bool CreateControls();
    bool CreateMenus();
    void DestroyControls();
    Binding BindingOf(const CMoxControl* control) const;
    void PressSwitch(int s);
    // A voice count field: the count it shows and the most it takes.
    static int CountOf(float value, int most);
    void SetCount(int field, int count);
    // Opens the base-note or source menu of field f over it.
    void OpenFieldMenu(int f);
    void ShowFieldText(int f, float value);
    std::string DisplayText(int parameter, float value);

    std::array<std::unique_ptr<CMoxCtrlKnob>, 33> knobs_;
    std::array<std::unique_ptr<CMoxCtrlSelectKnob>, 4> selects_;
    std::array<std::unique_ptr<CMoxCtrlSlideSwitch>, 6> slides_;
    std::array<std::unique_ptr<CMoxCtrlSwitch>, 11> switches_;
    std::array<std::unique_ptr<CMoxCtrlLed>, 2> leds_;
    std::array<std::unique_ptr<CMoxCtrlCharEditText>, 6> fields_;
    CMoxPopupMenu baseNoteMenu_;
    CMoxPopupMenu sourceMenu_;
};
