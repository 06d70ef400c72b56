// The Edit panel (view 1): every sound parameter, those of the Main panel and the
// ones it lacks (pan, spread, analog drift, transpose, unison, vibrato, tempo and
// key sync, base notes, the external modulation routes, the voice counts), on
// knobs, selectors, slides, switches and LCD fields bound by the layout table.
// As on the Main panel a control never moves itself: the stored value moves it
// at the next idle tick.
#pragma once

#include "editor/frame/ControllerNumberDisplay.h"
#include "editor/layout/EditPanelLayout.h"
#include "editor/panels/InstrumentPanel.h"
#include "toolkit/platform/PopupMenu.h"

#include <array>
#include <memory>

namespace sorrel::toolkit { class EditText; }
namespace sorrel::toolkit { class Knob; }
namespace sorrel::toolkit { class Lamp; }
namespace sorrel::toolkit { class SelectKnob; }
namespace sorrel::toolkit { class SlideSwitch; }
namespace sorrel::toolkit { class Switch; }

namespace sorrel::editor {

class EditPanel : public InstrumentPanel {
public:
    // Text fields by number.
    enum Field { kMgBaseNote, kArpBaseNote, kSource1, kSource2, kUnisonVoices, kTotalVoices };

    EditPanel();
    ~EditPanel() override;

    bool onCreate() override;
    bool canClose() override;
    void idle(int elapsedMs) override;
    void drawBackground() override;
    void setControlFromParameter(int index, float value, toolkit::Dirty markDirty) override;
    void setControlFromGlobal(int index, float value) override;

    // Control listener.
    void onTextChanged(sorrel::toolkit::Control* control, const char* text) override;
    bool onPreLButtonDown(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;
    bool onPreMouseMove(sorrel::toolkit::Control* control, int x, int y, sorrel::toolkit::Modifiers modifiers) override;

    sorrel::toolkit::Knob* knob(int k) const { return knobs_[static_cast<std::size_t>(k)].get(); }
    sorrel::toolkit::SelectKnob* selector(int s) const { return selects_[static_cast<std::size_t>(s)].get(); }
    sorrel::toolkit::SlideSwitch* slide(int s) const { return slides_[static_cast<std::size_t>(s)].get(); }
    sorrel::toolkit::Switch* switchAt(int s) const { return switches_[static_cast<std::size_t>(s)].get(); }
    sorrel::toolkit::Lamp* led(int l) const { return leds_[static_cast<std::size_t>(l)].get(); }
    sorrel::toolkit::EditText* Field(int f) const { return fields_[static_cast<std::size_t>(f)].get(); }
    const sorrel::toolkit::PopupMenu& baseNoteMenu() const { return baseNoteMenu_; }
    const sorrel::toolkit::PopupMenu& sourceMenu() const { return sourceMenu_; }

private:
    bool createControls();
    bool createMenus();
    void destroyControls();
    bool makeField(std::size_t f);
    // The number of a text field of the panel, or -1 for another control.
    int fieldOf(const sorrel::toolkit::Control* control) const;
    void pressSwitch(int s) override;
    // A voice count field: the count it shows and the most it takes.
    static int countOf(float value, int most);
    void setCount(int field, int count);
    // Opens the base-note or source menu of field f over it.
    void openFieldMenu(int f);
    void showFieldText(int f, float value);
    std::string displayText(int parameter, float value);

    std::array<std::unique_ptr<sorrel::toolkit::Knob>, layout::editpanel::kKnobs.size()> knobs_;
    std::array<std::unique_ptr<sorrel::toolkit::SelectKnob>, layout::editpanel::kSelectKnobs.size()> selects_;
    std::array<std::unique_ptr<sorrel::toolkit::SlideSwitch>, layout::editpanel::kSlideSwitches.size()> slides_;
    std::array<std::unique_ptr<sorrel::toolkit::Switch>, layout::editpanel::kSwitches.size()> switches_;
    std::array<std::unique_ptr<sorrel::toolkit::Lamp>, layout::editpanel::kLeds.size()> leds_;
    std::array<std::unique_ptr<sorrel::toolkit::EditText>, layout::editpanel::kTextFields.size()> fields_;
    sorrel::toolkit::PopupMenu baseNoteMenu_;
    sorrel::toolkit::PopupMenu sourceMenu_;
};

} // namespace sorrel::editor
